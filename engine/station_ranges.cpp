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
    if (mxk.alignmentStatus() == kAlignmentOutOfRange && mxk.alignmentRange() == StationRange{})
        return std::nullopt;
    return mxk.alignmentRange();
}

std::string CommonRangeLabel(const RangeFacts& facts, const std::string& prefix)
{
    if (!facts.common.Overlaps())
        return "【平：" + StationTextFixed(facts.alignment.first, "K") + "---"
            + StationTextFixed(facts.alignment.last, "K") + "】";
    return "【" + StationText(facts.common.first, prefix) + "～" + StationText(facts.common.last, prefix)
        + "】";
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
