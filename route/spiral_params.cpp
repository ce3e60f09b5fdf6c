/*
 * Computes the texts of the spiral calculator's output boxes from the texts of its input boxes.
 * Each function parses its inputs with NumericValue, returns fixed message texts when a divisor
 * would be zero, and otherwise formats the result with PatternText. SpiralParamsResults maps all
 * 14 inputs to the 9 outputs.
 */
#include "route/spiral_params.h"

#include "engine/text.h"

#include <cmath>

namespace qv::route {

namespace {

using engine::NumericValue;

constexpr double kLargestRadius = 1000000;

// A near-zero denominator gives a huge radius, and any radius above 1,000,000 in magnitude prints
// as "1E+45" instead of a long number.
std::string EggRadiusText(double radius)
{
    return std::fabs(radius) > kLargestRadius ? "1E+45" : engine::PatternText(radius, "0.00000");
}

} // namespace

std::string CompleteSpiralParameter(std::string_view radius, std::string_view fullLength)
{
    // With the default R 9000 and Lo 160, sqrt(1,440,000) gives "1200.000000".
    return engine::PatternText(std::sqrt(NumericValue(radius) * NumericValue(fullLength)), "0.000000");
}

std::string CompleteSpiralRadius(std::string_view parameterA, std::string_view fullLength)
{
    const double lo = NumericValue(fullLength);
    // A box that is empty, or whose value is zero, gives the message; with A 1200 and Lo 160 the
    // result is 1,440,000 / 160 = "9000.00000".
    if (lo == 0 || fullLength.empty())
        return "Lo不能为0";
    const double a = NumericValue(parameterA);
    return engine::PatternText(a * a / lo, "0.00000");
}

std::string CompleteSpiralLength(std::string_view parameterA, std::string_view radius)
{
    const double r = NumericValue(radius);
    if (r == 0 || radius.empty())
        return "半径R不能为0";
    const double a = NumericValue(parameterA);
    return engine::PatternText(a * a / r, "0.0000");
}

TextPair IncompleteSpiral(std::string_view radius1, std::string_view radius2, std::string_view length)
{
    const double r1 = NumericValue(radius1);
    const double r2 = NumericValue(radius2);
    const double ls = NumericValue(length);
    const bool filled = !radius1.empty() && !radius2.empty() && !length.empty();
    if (!filled || r1 == 0 || r2 == 0 || r1 == r2 || ls == 0)
        return { "半径R1≠R2≠0 ", "曲线长Lo≠0" };
    // With the defaults R1 1800, R2 5400 and Ls 80: aa = 80·1800·5400 / 3600 = 216000, so A =
    // "464.7580" and Lo = 216000 / 1800 = "120.0000".
    const double aa = ls * r1 * r2 / std::fabs(r2 - r1);
    // The full spiral runs from the straight to the smaller radius, whichever box holds it.
    return { engine::PatternText(std::sqrt(aa), "0.0000"), engine::PatternText(aa / std::min(r1, r2), "0.0000") };
}

TextPair EggSpiralRadii(std::string_view arcRadius, std::string_view parameterA, std::string_view length)
{
    const double r = NumericValue(arcRadius);
    const double a = NumericValue(parameterA);
    const double l = NumericValue(length);
    const double aa = a * a;
    // The test is for exact equality; with R 1800, A 464.758 and L 80, aa is about 216000 and L·R
    // is 144000, giving radii of about 1080 and 5400.
    if (aa - l * r == 0)
        return { "需A*A≠R*Ls", "完整缓和曲线" };
    return { EggRadiusText(aa * r / (aa + l * r)), EggRadiusText(aa * r / (aa - l * r)) };
}

std::array<std::string, 9> SpiralParamsResults(const std::array<std::string, 14>& in)
{
    // in[6] to in[8] are Text10 to Text12; in[9] is Text15, the arc radius that both egg spirals
    // share.
    const TextPair incomplete = IncompleteSpiral(in[6], in[7], in[8]);
    const TextPair first = EggSpiralRadii(in[9], in[10], in[11]);
    const TextPair second = EggSpiralRadii(in[9], in[12], in[13]);
    return { CompleteSpiralParameter(in[0], in[1]), CompleteSpiralRadius(in[2], in[3]),
        CompleteSpiralLength(in[4], in[5]), incomplete.first, incomplete.second, first.first, first.second,
        second.first, second.second };
}

} // namespace qv::route
