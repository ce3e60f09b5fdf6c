#pragma once
// The station table of the crossing: one sheet "平交口逐桩坐标 " with the title, the header and a
// block of rows per corner arc, framed, the figures in blue.

#include "earthwork/crossing.h"
#include "workbook/workbook.h"

#include <memory>
#include <vector>

namespace qv::earthwork {

/// The sheet's name: seven characters and one blank.
inline constexpr std::string_view kCrossingSheet = "平交口逐桩坐标 ";

/// The workbook of `rows` (each at its sheet row; at least one, the last being the last closing row).
std::unique_ptr<workbook::Workbook> BuildCrossingWorkbook(const std::vector<CrossingRow>& rows);

} // namespace qv::earthwork
