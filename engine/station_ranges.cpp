#include "engine/station_ranges.h"

#include "engine/mxk.h"
#include "engine/text.h"

#include <algorithm>
#include <cmath>

namespace qv::engine {

RangeFacts LearnRanges(Mxk& mxk)
{
    mxk.PointAtStation(0, 0, 0);
    mxk.ElevationAt(0);
    RangeFacts facts;
    facts.alignment = mxk.alignmentRange();
    facts.profile = mxk.profileRange();
    facts.common.first = std::max(facts.alignment.first, facts.profile.first);
    facts.common.last = std::min(facts.alignment.last, facts.profile.last);
    return facts;
}

std::optional<StationRange> LearnAlignmentRange(Mxk& mxk)
{
    mxk.PointAtStation(0, 0, 0);
    // An empty table leaves the range {0, 0} with station 0 out of it, while a table whose range is
    // {0, 0} holds station 0: no copy of the table is needed to tell them apart.
    if (mxk.alignmentStatus() == kAlignmentOutOfRange && mxk.alignmentRange() == StationRange {})
        return std::nullopt;
    return mxk.alignmentRange();
}

namespace {

std::string RangeLabel(double first, double last, const std::string& prefix)
{
    return "【" + StationText(first, prefix) + "～" + StationText(last, prefix) + "】";
}

} // namespace

std::string CommonRangeLabel(const RangeFacts& facts, const std::string& prefix)
{
    if (!facts.common.Overlaps())
        return "【平：" + StationTextFixed(facts.alignment.first, "K") + "---"
            + StationTextFixed(facts.alignment.last, "K") + "】";
    return RangeLabel(facts.common.first, facts.common.last, prefix);
}

std::string StartOutsideRangeText(const StationRange& range, const std::string& prefix)
{
    return "起点桩号超出线路范围" + RangeLabel(range.first, range.last, prefix) + "，请重新输入！";
}

bool WalkStartsInRange(Mxk& mxk, double first, WalkTable table, const std::string& prefix, UserPort& user)
{
    StationRange range;
    if (table == WalkTable::Alignment) {
        mxk.PointAtStation(first, 0, 90);
        if (mxk.alignmentStatus() != kAlignmentOutOfRange)
            return true;
        range = mxk.alignmentRange();
        // An empty range: the project has no line element, and the engine has shown its message.
        if (range == StationRange {})
            return false;
    } else {
        mxk.ElevationAt(first);
        if (mxk.profileStatus() != kProfileOutOfRange)
            return true;
        range = mxk.profileRange();
    }
    user.Message("错误提示", StartOutsideRangeText(range, prefix));
    return false;
}

ProposedRange ProposeBatchRange(const CommonRange& range)
{
    ProposedRange proposed;
    const double firstTens = std::floor(range.first / 10) * 10;
    proposed.first = firstTens == range.first ? range.first : firstTens + 10;
    proposed.last = std::floor(range.last / 10) * 10;
    return proposed;
}

} // namespace qv::engine
