#pragma once
// Chainage breaks: turning a labelled station into the continuous station along the alignment.

#include <span>

namespace qv::engine {

/// One record of 断链参数.txt: the station label reached before the break and the label that
/// continues after it (m). Both 0: no break.
struct BreakRecord {
    double before = 0;
    double after = 0;

    bool operator==(const BreakRecord&) const = default;
};

/// The continuous station of the label `station`, using the first break (in file order) whose
/// `before` lies in [windowStart, windowEnd). `leadingZeroLabel` tells whether the label's decimal
/// text begins with the digit 0 while the label is not 0: such a label inside a stepped-back stretch
/// keeps its value instead of taking the occurrence after the break.
double ContinuousStation(
    std::span<const BreakRecord> breaks, double station, double windowStart, double windowEnd, bool leadingZeroLabel);

} // namespace qv::engine
