#pragma once
// Band widths and cross slopes of one half of the road, interpolated along the route.

#include <array>
#include <span>
#include <vector>

namespace qv::engine {

/// One record of a width table (左宽.txt, 右宽.txt: widths in metres) or of a slope table
/// (左横.txt, 右横.txt: cross slopes in percent, negative falling outward): the change station and
/// the values of bands 1, 2, 3 counted from the centre line outward.
struct SectionRecord {
    double station = 0;
    std::array<double, 3> values {};

    bool operator==(const SectionRecord&) const = default;
};

/// Whether the tables of one half of the road give a cross-section at a station.
enum class SectionCover {
    Defined,
    OutsideTables, ///< the station lies before the first or after the last change station of a table
    TableShort, ///< a table has fewer than two records
};

/// The cover of the ordered `widths` and `slopes` tables at `station`, each table checked in that
/// order: fewer than two records, then the station outside its change stations.
SectionCover CoverOf(std::span<const SectionRecord> widths, std::span<const SectionRecord> slopes, double station);

/// `table` in ascending order of change stations, records at the same station kept in file order.
/// The editors only append, so a change station added later still takes its place along the route.
std::vector<SectionRecord> OrderedSectionTable(std::span<const SectionRecord> table);

/// The band values of the ordered `table` at `station`: linear between the first pair of records
/// that encloses it (a pair at one station gives the first record's values); zeros when no pair
/// encloses it.
std::array<double, 3> InterpolateSection(std::span<const SectionRecord> table, double station);

} // namespace qv::engine
