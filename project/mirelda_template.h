#pragma once
// The blank workbook "Mirelda参数表1.4" of the outside surveying app's exchange: its sheets, where
// the conversion finds each table, and the headers and notes that tell the user what to type where.

#include "workbook/workbook.h"

#include <memory>
#include <string_view>

namespace qv::project {

inline constexpr std::string_view kBreakSheet = "断链参数";
inline constexpr std::string_view kIntersectionSheet = "交点法参数";
inline constexpr std::string_view kElementSheet = "线元法参数";
inline constexpr std::string_view kProfileSheetName = "竖曲线参数";
inline constexpr std::string_view kStandardSectionSheet = "标准横断面设置";
inline constexpr std::string_view kLeftSectionSheet = "左幅超高加宽";
inline constexpr std::string_view kRightSectionSheet = "右幅超高加宽";
inline constexpr std::string_view kLeftSlopeSheet = "左幅边坡";
inline constexpr std::string_view kRightSlopeSheet = "右幅边坡";
inline constexpr std::string_view kPointSheet = "点数据";

/// Groups side by side on each side sheet, from column 2, each this many columns wide.
inline constexpr int kGroups = 10;
inline constexpr int kSectionGroupWidth = 12;
inline constexpr int kSlopeGroupWidth = 7;

/// The blank workbook with every sheet the conversion reads, its headers and notes.
std::unique_ptr<workbook::Workbook> BuildMireldaTemplate();

} // namespace qv::project
