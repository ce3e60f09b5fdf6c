#pragma once
// The workbook of the arc tool's batch: one sheet "圆弧批量计算" with the title, a two-row header
// and a row per arc length (left edge, centre line, right edge, tangent azimuth).

#include "tools/arc.h"
#include "workbook/workbook.h"

#include <memory>
#include <vector>

namespace qv::tools {

inline constexpr std::string_view kArcTableSheet = "圆弧批量计算";

/// The workbook of `rows` (each at its sheet row) with the edge offset `edgeM` in the header.
std::unique_ptr<workbook::Workbook> BuildArcTableWorkbook(const std::vector<ArcTableRow>& rows, double edgeM);

} // namespace qv::tools
