#pragma once
// The work of the spiral parameter calculator 曲参 without its window: A, R and Lo of a complete
// spiral from the other two, A and Lo of an incomplete spiral between two radii, and the far radii
// of the two spirals of an egg-shaped curve. Each function takes the texts of its group's input
// boxes and gives the texts of its output boxes.

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace qv::route {

/// Text3: A = sqrt(R·Lo) with six decimals.
std::string CompleteSpiralParameter(std::string_view radius, std::string_view fullLength);
/// Text6: R = A²/Lo with five decimals, or "Lo不能为0".
std::string CompleteSpiralRadius(std::string_view parameterA, std::string_view fullLength);
/// Text9: Lo = A²/R with four decimals, or "半径R不能为0".
std::string CompleteSpiralLength(std::string_view parameterA, std::string_view radius);

/// Two output boxes of one group.
struct TextPair {
    std::string first;
    std::string second;
    bool operator==(const TextPair&) const = default;
};

/// Text13, Text14: A = sqrt(Ls·R1·R2/|R2 − R1|) and the full length Lo = A²/R up to the smaller
/// radius, four decimals each; "半径R1≠R2≠0 " and "曲线长Lo≠0" unless all three boxes are filled
/// and R1, R2, Ls are non-zero with R1 ≠ R2.
TextPair IncompleteSpiral(std::string_view radius1, std::string_view radius2, std::string_view length);

/// Text18, Text19 (first spiral) or Text22, Text23 (second): the two candidate radii at the far
/// end of a spiral of parameter A and `length` from the arc of `arcRadius`, A²·R/(A² + L·R) and
/// A²·R/(A² − L·R), five decimals ("1E+45" beyond 1,000,000); "需A*A≠R*Ls" and "完整缓和曲线"
/// when A² = L·R.
TextPair EggSpiralRadii(std::string_view arcRadius, std::string_view parameterA, std::string_view length);

/// The input boxes in the order 默认数据 fills them.
inline constexpr std::array<const char*, 14> kSpiralParamsInputs = { "Text1", "Text2", "Text4", "Text5", "Text7",
    "Text8", "Text10", "Text11", "Text12", "Text15", "Text16", "Text17", "Text20", "Text21" };
/// 默认数据's texts, box by box as above.
inline constexpr std::array<const char*, 14> kSpiralParamsDefaults = { "9000", "160", "1200", "160", "1200", "9000",
    "1800", "5400", "80", "1800", "464.758", "80", "481.9316", "100" };

/// Every output box (Text3, Text6, Text9, Text13, Text14, Text18, Text19, Text22, Text23) from all
/// the input boxes (in the order of kSpiralParamsInputs).
std::array<std::string, 9> SpiralParamsResults(const std::array<std::string, 14>& inputs);

} // namespace qv::route
