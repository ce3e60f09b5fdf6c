/*
 * Computes plane points on straight, circular and spiral elements from the tangent angle θ(l) = a
 * + k0·l + c·l², and supports that with panel counts, spiral end radii, azimuth wrapping and
 * element lookup. ComputeElementPoint uses closed forms for straights and arcs and Simpson's rule
 * for spirals, sized by SpiralPanels; its final tangent goes through AzimuthDegrees.
 */
#include "engine/alignment.h"

#include <algorithm>
#include <cmath>

namespace qv::engine {

namespace {

constexpr long kMinPanels = 20;
constexpr long kMaxPanels = 1000000;

double Curvature(double radius)
{
    // Radius 0 stands for an infinite radius, so its curvature is 0.
    return radius == 0 ? 0.0 : 1.0 / radius;
}

} // namespace

long SpiralPanels(double length)
{
    // Example: length 37 gives 10·3 + 10 = 40 panels; length 5 gives 10, which the clamp raises to
    // 20.
    const double n = 10 * std::floor(length / 10) + 10;
    return static_cast<long>(std::clamp(n, double(kMinPanels), double(kMaxPanels)));
}

double SpiralRadiusFromParameter(double parameterA, double radius, double length, double limit)
{
    if (parameterA == 0)
        return 0;
    const double aa = parameterA * parameterA;
    // Example: A = 100, R = 200, length 20 gives 200·10000 / (10000 − 4000) ≈ 333.33; when A²
    // equals |R|·length the result is infinite and the check below returns 0.
    const double r = std::abs(radius) * aa / (aa - std::abs(radius) * length);
    if (!std::isfinite(r) || std::abs(r) > limit)
        return 0;
    return r * SignOf(radius);
}

double AzimuthDegrees(double tangentRad)
{
    // Subtracts whole turns. Example: 7 rad ≈ 401.07°, floor(1.11) = 1, giving 41.07°; −1 rad
    // gives floor(−0.16) = −1, so −57.30 + 360 = 302.70°.
    const double d = 180 * tangentRad / kPi - 360 * std::floor(tangentRad / kPi / 2);
    return SnapWholeDegree(d);
}

ElementGeometry ComputeElementPoint(
    double station, double offset, double skewRad, const ElementRecord& e, double startAzimuthRad)
{
    const double a = startAzimuthRad;
    const double k0 = Curvature(e.startRadius);
    const double k1 = Curvature(e.endRadius);
    const double h = std::abs(station - e.startStation);
    const double length = std::abs(e.endStation - e.startStation);
    // The curvature rate of a zero-length element is undefined; it keeps its start curvature.
    const double c = length == 0 ? 0.0 : (k1 - k0) / length / 2;
    const auto theta = [&](double l) { return a + k0 * l + c * l * l; };
    const double thetaH = theta(h);

    double x = 0;
    double y = 0;
    if (e.startRadius == 0 && e.endRadius == 0) {
        x = e.startX + h * std::cos(a);
        y = e.startY + h * std::sin(a);
    } else if (e.startRadius == e.endRadius) {
        const double r = e.startRadius;
        x = e.startX + r * std::cos(a + kHalfPi) + r * std::cos(a - kHalfPi + h / r);
        y = e.startY + r * std::sin(a + kHalfPi) + r * std::sin(a - kHalfPi + h / r);
    } else {
        // Composite Simpson's rule over [0, h] with 2n equal parts.
        const long n = SpiralPanels(h);
        // Each sum runs over its nodes in ascending order; the sine and cosine of one node come from
        // one sincos evaluation.
        double oddCos = 0, oddSin = 0, evenCos = 0, evenSin = 0;
        // Odd nodes take weight 4 and even nodes weight 2. The step is h/(2n), so Simpson's factor
        // step/3 becomes h/n/6 below.
        for (long i = 1; i <= 2 * n - 1; i += 2) {
            const double t = theta(i * h / n / 2);
            oddCos += std::cos(t);
            oddSin += std::sin(t);
        }
        for (long i = 2; i <= 2 * n - 2; i += 2) {
            const double t = theta(i * h / n / 2);
            evenCos += std::cos(t);
            evenSin += std::sin(t);
        }
        x = e.startX + h / n / 6 * (std::cos(a) + 4 * oddCos + 2 * evenCos + std::cos(thetaH));
        y = e.startY + h / n / 6 * (std::sin(a) + 4 * oddSin + 2 * evenSin + std::sin(thetaH));
    }

    ElementGeometry g;
    g.centreX = x;
    g.centreY = y;
    // The offset direction follows the unsnapped tangent.
    g.x = x + offset * std::cos(skewRad + thetaH);
    g.y = y + offset * std::sin(skewRad + thetaH);
    g.tangentRad = thetaH;
    g.degrees = AzimuthDegrees(thetaH);
    return g;
}

const ElementRecord* FindElement(std::span<const ElementRecord> elements, double station)
{
    // Linear scan in table order, so the first matching element wins where elements overlap or
    // share an end.
    for (const ElementRecord& e : elements) {
        if (e.startStation <= station && station <= e.endStation)
            return &e;
    }
    return nullptr;
}

} // namespace qv::engine
