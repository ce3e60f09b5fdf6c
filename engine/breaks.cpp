#include "engine/breaks.h"

namespace qv::engine {

double ContinuousStation(
    std::span<const BreakRecord> breaks, double p, double windowStart, double windowEnd, bool leadingZeroLabel)
{
    const BreakRecord* brk = nullptr;
    for (const BreakRecord& b : breaks) {
        if (windowStart <= b.before && b.before < windowEnd) {
            brk = &b;
            break;
        }
    }
    if (brk == nullptr || (brk->before == 0 && brk->after == 0))
        return p;
    const double b0 = brk->before;
    const double b1 = brk->after;
    if (b0 < b1) { // forward jump: the labels between b0 and b1 do not exist
        if (p < b0)
            return p;
        if (p > b1)
            return p + b0 - b1;
        return b0;
    }
    // step back: the labels between b1 and b0 exist twice
    if (p < b1)
        return p;
    if (p > b0)
        return p + b0 - b1;
    return leadingZeroLabel ? p : p + b0 - b1;
}

} // namespace qv::engine
