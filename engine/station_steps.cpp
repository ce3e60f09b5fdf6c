#include "engine/station_steps.h"

#include <cmath>

namespace qv::engine {

std::variant<StationSteps, StationStepsRefusal> MakeStationSteps(double a, double b, double h)
{
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(h))
        return StationStepsRefusal { "起点桩号、终点桩号或桩号间距不是有效的数字，请检查！" };
    if (h == 0)
        return StationStepsRefusal { "桩号间距不能为0，请输入桩号间距！" };
    const double span = b - a;
    if ((span > 0 && h < 0) || (span < 0 && h > 0))
        return StationStepsRefusal { "桩号间距的正负与起点桩号到终点桩号的方向相反，请检查桩号间距！" };

    const double quotient = span / h; // ≥ 0 here
    if (!(quotient < static_cast<double>(kMaxBatchStations)))
        return StationStepsRefusal { "桩号个数超过" + std::to_string(kMaxBatchStations) + "个，请加大桩号间距！" };

    // Start from the floor of the quotient and settle the last index against b itself, so that a
    // quotient like 2.9999999999999996 still reaches a b that lies on the grid.
    auto reaches = [&](std::int64_t i) {
        const double s = a + static_cast<double>(i) * h;
        return h > 0 ? s <= b + kStationReachTolerance : s >= b - kStationReachTolerance;
    };
    std::int64_t last = static_cast<std::int64_t>(std::floor(quotient));
    if (reaches(last + 1))
        ++last;
    while (last > 0 && !reaches(last))
        --last;
    return StationSteps { a, h, last + 1 };
}

} // namespace qv::engine
