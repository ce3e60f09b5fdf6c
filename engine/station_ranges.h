#pragma once
// The station ranges of a project: where the alignment and the profile are defined, their common
// range, its label, and the batch range proposed from it. Every screen that walks or checks
// stations learns them here.

#include "engine/mxk.h"

#include <optional>
#include <string>

namespace qv::engine {

/// Stations where both the alignment and the profile are defined.
struct CommonRange {
    double first = 0;
    double last = 0;
    bool Overlaps() const { return first <= last; }
};

/// Calls PointAtStation(0, 0, 0) and ElevationAt(0) to learn the alignment's and the profile's
/// ranges (each {0, 0} while its table is empty) and their overlap.
struct RangeFacts {
    CommonRange common;
    StationRange alignment;
    StationRange profile;
};
RangeFacts LearnRanges(Mxk& mxk);

/// Calls PointAtStation(0, 0, 0) to learn the alignment's range alone (the profile's records stay
/// as they are). Without a line element the engine tells the user so and nothing is returned.
std::optional<StationRange> LearnAlignmentRange(Mxk& mxk);

/// The text of the range label: "【first～last】" with the project prefix, or, when the ranges do
/// not overlap, "【平：first---last】" of the alignment with prefix K.
std::string CommonRangeLabel(const RangeFacts& facts, const std::string& prefix);

/// The message shown when alignment and profile have no station in common.
inline constexpr const char* kNoOverlapText = "错误提示：请检查项目的平竖曲线参数，它们的桩号没有交集！";

/// The batch range proposed from the common range: the first multiple of 10 at or after `first`
/// and the last multiple of 10 at or before `last`.
struct ProposedRange {
    double first = 0;
    double last = 0;
};
ProposedRange ProposeBatchRange(const CommonRange& range);

} // namespace qv::engine
