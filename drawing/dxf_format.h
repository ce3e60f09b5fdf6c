#pragma once
// Inside the drawing layer: what the DXF writer and reader agree on beyond the text: the
// application name of our extended data, angles in degrees, and the text justification codes.

#include "drawing/document.h"

#include <algorithm>
#include <numbers>
#include <string_view>
#include <utility>

namespace qv::drawing {

/// Registered application name of the values the DXF format has no group code for.
inline constexpr std::string_view kAppName = "QUORVANE";

inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
inline double Degrees(double radians)
{
    return radians * kDegreesPerRadian;
}
inline double Radians(double degrees)
{
    return degrees / kDegreesPerRadian;
}

/// DXF horizontal (72) and vertical (73) justification of an alignment code.
inline std::pair<int, int> Justification(TextAlignment alignment)
{
    const int code = static_cast<int>(alignment);
    if (code <= static_cast<int>(TextAlignment::Fit))
        return { code, 0 };
    // TopLeft … BottomRight: three rows (top 3, middle 2, bottom 1) of left, centre, right.
    const int row = (code - static_cast<int>(TextAlignment::TopLeft)) / 3;
    const int column = (code - static_cast<int>(TextAlignment::TopLeft)) % 3;
    return { column, 3 - row };
}

inline TextAlignment AlignmentOf(int horizontal, int vertical)
{
    if (vertical <= 0 || vertical > 3)
        return static_cast<TextAlignment>(std::clamp(horizontal, 0, 5));
    const int column = std::clamp(horizontal, 0, 2);
    return static_cast<TextAlignment>(static_cast<int>(TextAlignment::TopLeft) + (3 - vertical) * 3 + column);
}

} // namespace qv::drawing
