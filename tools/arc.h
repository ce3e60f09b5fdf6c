#pragma once
// One circular arc given by its start point, end point and signed radius: its length, centre and
// the point at any arc length and offset; the arc drawn with its construction lines, or one point
// of it; and a workbook of centre-line and edge points over a range of arc lengths.

#include "drawing/cad_connection.h"
#include "drawing/survey_lines.h"
#include "engine/mxk.h"
#include "engine/user_port.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::tools {

/// The boxes of the arc screen; nullopt for an empty box.
struct ArcRequest {
    std::optional<double> startX; ///< X1 (m)
    std::optional<double> startY; ///< Y1 (m)
    std::optional<double> endX; ///< X2 (m)
    std::optional<double> endY; ///< Y2 (m)
    std::optional<double> radiusM; ///< R: negative turning left, positive right; 0 counts as 10,000 km
    std::optional<double> lengthM; ///< L: arc length from the start to the wanted point
    std::optional<double> offsetM; ///< D: offset of the wanted point, positive right
    bool major = false; ///< the longer of the two arcs through both points (多半圆)
};

/// What the calculation finds, and the texts of the result boxes.
struct ArcSolution {
    drawing::SurveyPoint start; ///< P1
    drawing::SurveyPoint end; ///< P2
    drawing::SurveyPoint centre; ///< C
    drawing::SurveyPoint tangentsMeet; ///< T, where the tangents at both ends meet
    drawing::SurveyPoint point; ///< Q, the wanted point
    double radiusM = 0; ///< R as used
    double angleRad = 0; ///< central angle θ
    double lengthM = 0; ///< arc length S
    double startAzimuthRad = 0; ///< a0, the tangent azimuth at P1

    std::string lengthText; ///< A1
    std::string centreXText; ///< A2
    std::string centreYText; ///< A3
    std::string pointXText; ///< A4
    std::string pointYText; ///< A5
    std::string azimuthText; ///< A6
    std::string endStationText; ///< K2: the arc length with 3 decimals
};

inline constexpr std::string_view kMissingArcDataText = "缺少数据，请输入完整数据！";
inline constexpr std::string_view kChordTooLongText = "数据必须真是存在，且起终点距离≤圆直径！";
inline constexpr std::string_view kMissingTableDataText = "缺少批量计算数据，请输入起点桩号、终点桩号、偏距、桩间距！";
inline constexpr std::string_view kZeroStepText = "桩间距不能为0！";
inline constexpr std::string_view kTooManyRowsText = "桩间距过小，表格行数超过上限！";

/// 计算. Refuses (message, nullopt) an empty box ("提示") and a chord longer than the diameter
/// ("错误提示"). The wanted point comes from `ElementPoint` on the arc element, so `mxk`'s point
/// records hold it afterwards.
std::optional<ArcSolution> CalculateArc(const ArcRequest& request, engine::Mxk& mxk, engine::UserPort& user);

/// 绘制圆弧: the calculation, then on layer 6 the radii P1–C and P2–C and the tangents P1–T and
/// P2–T, on layer 2 the chord and T–C, on layer 1 the arc in colour 1, layer 3 current at the end,
/// zoomed to extents. The tangents of a half circle are parallel: then the three lines through T
/// are left out. Gives the calculation (nullopt when it refused).
std::optional<ArcSolution> RunArcDrawing(
    const ArcRequest& request, engine::Mxk& mxk, drawing::CadConnection& cad, engine::UserPort& user);

/// 单点绘制: the calculation, then the wanted point on layer 4 with PDMODE 2 and PDSIZE 2, layer 3
/// current at the end, zoomed to extents.
std::optional<ArcSolution> RunArcPointDrawing(
    const ArcRequest& request, engine::Mxk& mxk, drawing::CadConnection& cad, engine::UserPort& user);

/// The batch boxes besides K2, which every calculation sets to the arc length.
struct ArcTableRequest {
    std::optional<double> firstM; ///< K1: the first arc length
    std::optional<double> edgeM; ///< K3: the edge offset e (its size counts)
    std::optional<double> stepM; ///< K4: the step, negative to run downwards
};

/// One row of the table: the arc length l, the points at offsets −e, 0 and +e and the tangent
/// azimuth, coordinates rounded to 3 decimals.
struct ArcTableRow {
    int sheetRow = 0;
    double lengthM = 0;
    std::string stationText; ///< l as "K0+005.000"
    drawing::SurveyPoint left;
    drawing::SurveyPoint centre;
    drawing::SurveyPoint right;
    std::string azimuthText;
};

struct ArcTableOutcome {
    std::optional<ArcSolution> solution; ///< the calculation, for the boxes
    std::vector<ArcTableRow> rows;
    std::filesystem::path file; ///< the workbook written; empty when the table stopped
};

/// 批量计算: the calculation, the checks of the batch boxes ("提示": empty boxes, a step of 0, a
/// table longer than the sheet), then the workbook saved as `dataRoot`/圆弧批量计算k.xlsx (first
/// free k) and shown.
ArcTableOutcome RunArcTable(const ArcRequest& request, const ArcTableRequest& table,
    const std::filesystem::path& dataRoot, engine::Mxk& mxk, engine::UserPort& user);

} // namespace qv::tools
