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
    facts.alignmentFirst = mxk.alignmentRange().first;
    facts.alignmentLast = mxk.alignmentRange().last;
    facts.common.first = std::max(mxk.alignmentRange().first, mxk.profileRange().first);
    facts.common.last = std::min(mxk.alignmentRange().last, mxk.profileRange().last);
    return facts;
}

std::string CommonRangeLabel(const RangeFacts& facts, const std::string& prefix)
{
    if (!facts.common.Overlaps())
        return "【平：" + StationTextFixed(facts.alignmentFirst, "K") + "---"
            + StationTextFixed(facts.alignmentLast, "K") + "】";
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
