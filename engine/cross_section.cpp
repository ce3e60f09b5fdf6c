/*
 * Checks that sorted width and slope tables cover a station, stably orders a table by change
 * station, and interpolates the three band values linearly between the first enclosing pair.
 */
#include "engine/cross_section.h"

#include <algorithm>

namespace qv::engine {

SectionCover CoverOf(std::span<const SectionRecord> widths, std::span<const SectionRecord> slopes, double station)
{
    // The widths are fully checked before the slopes, so width problems are reported first.
    for (const std::span<const SectionRecord> table : { widths, slopes }) {
        if (table.size() < 2)
            return SectionCover::TableShort;
        if (station < table.front().station || station > table.back().station)
            return SectionCover::OutsideTables;
    }
    return SectionCover::Defined;
}

std::vector<SectionRecord> OrderedSectionTable(std::span<const SectionRecord> table)
{
    std::vector<SectionRecord> ordered(table.begin(), table.end());
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const SectionRecord& a, const SectionRecord& b) { return a.station < b.station; });
    return ordered;
}

std::array<double, 3> InterpolateSection(std::span<const SectionRecord> table, double station)
{
    for (std::size_t j = 0; j + 1 < table.size(); ++j) {
        const SectionRecord& a = table[j];
        const SectionRecord& b = table[j + 1];
        if (!(a.station <= station && station <= b.station))
            continue;
        const double run = b.station - a.station;
        // Records at one station return the first record's values and avoid dividing by zero.
        if (run == 0)
            return a.values;
        std::array<double, 3> v {};
        for (std::size_t k = 0; k < 3; ++k)
            v[k] = a.values[k] + (station - a.station) * (b.values[k] - a.values[k]) / run;
        return v;
    }
    return {};
}

} // namespace qv::engine
