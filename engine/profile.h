#pragma once
// Design elevation of the centre line from the vertical profile: straight grades between
// grade-change points and a parabolic vertical curve around each inner point.

#include <optional>
#include <span>

namespace qv::engine {

/// One grade-change point as stored in 竖曲线参数.txt: station and elevation (m), radius of the
/// vertical curve (m, 0 = a plain kink).
struct ProfilePoint {
    double station = 0;
    double elevation = 0;
    double radius = 0;

    bool operator==(const ProfilePoint&) const = default;
};

/// Elevation at station `s` near the grade-change point (`pointStation`, `pointElevation`) with
/// vertical-curve radius `radius` (m, > 0) between the grades `gradeIn` and `gradeOut` (ratios,
/// positive rising with station): on the tangent of the side of s, or on the parabola within the
/// tangent length R·|gradeOut − gradeIn|/2 of the point.
double CurveElevation(
    double s, double pointStation, double pointElevation, double radius, double gradeIn, double gradeOut);

/// Elevation of the profile at station `s` (not rounded), or nothing when the profile has fewer
/// than two points or `s` lies outside the stations of its first and last point.
std::optional<double> ProfileElevation(std::span<const ProfilePoint> points, double s);

} // namespace qv::engine
