#pragma once
// The station ranges of a project: where the alignment and the profile are defined, their common
// range, its label, and the batch range proposed from it. Every screen that walks or checks
// stations learns them here.

#include "engine/mxk.h"
#include "engine/user_port.h"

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

/// What a batch walk computes at its stations: points of the alignment, or elevations of the profile.
enum class WalkTable { Alignment, Profile };

/// The refusal of a walk whose first station lies outside `range`:
/// "起点桩号超出线路范围【first～last】，请重新输入！", the range written as the range label writes it.
std::string StartOutsideRangeText(const StationRange& range, const std::string& prefix);

/// True when the engine computes the first station of a walk within the range of `table`
/// (PointAtStation square to the route, or ElevationAt), so the walk yields at least one result.
/// Otherwise the walk must not start: tells the user StartOutsideRangeText (title "错误提示"),
/// unless the project has no line element, which the engine has told already.
bool WalkStartsInRange(Mxk& mxk, double first, WalkTable table, const std::string& prefix, UserPort& user);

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
