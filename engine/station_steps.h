#pragma once
// The stations of a batch that walks a range: a, a + h, a + 2h, … up to b.

#include <cstdint>
#include <string>
#include <variant>

namespace qv::engine {

/// A checked station range. Station i (0-based) is first + i·step, computed from the index rather
/// than by adding the step to a running value, so a last station that lies on the grid is never
/// lost to the rounding of repeated additions (0.1 + 0.1 + 0.1 > 0.3).
struct StationSteps {
    double first = 0;
    double step = 0;
    std::int64_t count = 0;

    /// Station number i, 0 ≤ i < count (any i gives first + i·step).
    double At(std::int64_t i) const { return first + static_cast<double>(i) * step; }
};

/// Why a range cannot be walked; each carries the message text shown to the user.
struct StationStepsRefusal {
    std::string text;
};

/// Most stations one batch may walk; a finer step over a long range is refused rather than run
/// for hours and fill the disk.
inline constexpr std::int64_t kMaxBatchStations = 10'000'000;

/// Distance within which the last station counts as reaching b (metres).
inline constexpr double kStationReachTolerance = 1e-9;

/// The stations from a towards b in steps of h: a while a ≤ b for h > 0 (a ≥ b for h < 0), the
/// last one being b when b lies on the grid within kStationReachTolerance. Refuses a step of 0,
/// a step whose sign runs against the range, values that are not finite and ranges with more
/// than kMaxBatchStations stations. a = b gives the single station a.
std::variant<StationSteps, StationStepsRefusal> MakeStationSteps(double a, double b, double h);

/// Title of the refusal messages.
inline constexpr const char* kStationStepsTitle = "错误提示";

} // namespace qv::engine
