#include "engine/profile.h"

#include <cmath>

namespace qv::engine {

namespace {

// Radius added to every point's radius, so that a point without a curve (radius 0) is evaluated
// as a curve of no length: its elevation is then the tangent elevation.
constexpr double kRadiusGuard = 1e-7;

// The grade between two points, rounded half to even to 7 decimals. Two points at the same
// station have no grade between them; it counts as 0 rather than as a division by zero.
double Grade(const ProfilePoint& from, const ProfilePoint& to)
{
    const double run = to.station - from.station;
    if (run == 0)
        return 0;
    const double g = (to.elevation - from.elevation) / run;
    return std::nearbyint(g * 1e7) / 1e7;
}

} // namespace

double CurveElevation(
    double s, double pointStation, double pointElevation, double radius, double gradeIn, double gradeOut)
{
    const double t = radius * std::abs(gradeOut - gradeIn) / 2;
    const double sign = gradeOut >= gradeIn ? 1.0 : -1.0;
    const double x = std::abs(s - pointStation);
    const double g = s < pointStation ? -gradeIn : gradeOut;
    if (x > t)
        return pointElevation + x * g;
    return pointElevation + x * g + sign * (x - t) * (x - t) / radius / 2;
}

std::optional<double> ProfileElevation(std::span<const ProfilePoint> p, double s)
{
    const std::size_t n = p.size();
    if (n <= 1 || s < p.front().station || s > p.back().station)
        return std::nullopt;
    if (n == 2) {
        const double run = p[1].station - p[0].station;
        if (run == 0)
            return p[0].elevation;
        return p[0].elevation + (s - p[0].station) * (p[1].elevation - p[0].elevation) / run;
    }

    // Tangent length of the curve at each point (0-based); the first and the last point have none.
    const auto tangent = [&](std::size_t i) {
        if (i == 0 || i + 1 >= n)
            return 0.0;
        return p[i].radius * std::abs(Grade(p[i], p[i + 1]) - Grade(p[i - 1], p[i])) / 2;
    };
    // The first inner point whose next curve has not begun at s; the last inner point at the latest.
    std::size_t i = 1;
    while (i < n - 2 && s > p[i + 1].station - tangent(i + 1))
        ++i;
    return CurveElevation(
        s, p[i].station, p[i].elevation, p[i].radius + kRadiusGuard, Grade(p[i - 1], p[i]), Grade(p[i], p[i + 1]));
}

} // namespace qv::engine
