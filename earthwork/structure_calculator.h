#pragma once
// The work of the stand-alone structure calculator 结构构 without its window: the four corners of a
// skewed barrel from a typed centre point and road tangent, and their table 结构物坐标.csv in the
// data folder. No project is needed.

#include "engine/user_port.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv::earthwork {

inline constexpr std::string_view kCornersCalculatedText = "结构坐标计算完毕，请自行保存！";
inline constexpr std::string_view kCornersSavedText = "结构坐标保存完毕，请自行查看表格！";
/// The table's name in the data folder.
inline constexpr std::string_view kCornerTableName = "结构物坐标.csv";

/// The boxes as typed.
struct CornerInputs {
    std::string x; ///< X0: the centre's X (north)
    std::string y; ///< Y0: its Y (east)
    std::string tangent; ///< TX: the road's tangent azimuth t, D.MMSS
    std::string skew; ///< PJ: α from the road's forward direction to the axis, D.MMSS
    std::string left; ///< A1: a, axis length to the left end (m)
    std::string right; ///< B1: b, to the right end (m)
    std::string front; ///< c1: c, width from the axis to the front side, square to the axis (m)
    std::string back; ///< d1: d, to the back side (m)
    bool squareEnds = false; ///< ZZ (斜交正做) rather than XZ (斜交斜做)
};

/// What 计算 shows: X1, Y1 (左前), X2, Y2 (左后), X3, Y3 (右前), X4, Y4 (右后) with four decimals,
/// all empty when refused.
struct CornerCalculation {
    std::optional<std::string> refusal; ///< the message that stopped it (already told)
    std::array<std::string, 8> texts;
};

/// 计算: all eight boxes must be filled, and ends parallel to the road need sin α ≠ 0; then the
/// corners and the completion message.
CornerCalculation RunCornerCalculation(const CornerInputs& inputs, engine::UserPort& user);

/// 保存: the table of the eight texts as they stand into dataRoot/结构物坐标.csv (replaced). The
/// path, or nullopt when the write failed (told).
std::optional<std::filesystem::path> RunSaveCornerTable(
    const std::array<std::string, 8>& texts, const std::filesystem::path& dataRoot, engine::UserPort& user);

} // namespace qv::earthwork
