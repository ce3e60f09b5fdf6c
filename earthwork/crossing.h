#pragma once
// The at-grade crossing of two straight roads: from the crossing point, the main road's azimuth,
// the side road's angle, both full widths and the four corner radii come the edge lines, the
// corner arcs with their tangent points, centres and vertices. They are drawn on the layers 8, 9
// and 10, and the points along each corner arc at a fixed spacing are listed in a workbook.

#include "drawing/cad_connection.h"
#include "drawing/survey_lines.h"
#include "engine/mxk.h"
#include "engine/user_port.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::earthwork {

using drawing::SurveyPoint;

/// The boxes of the screen; nullopt for an empty box.
struct CrossingRequest {
    std::optional<double> crossX; ///< Text1: X of the crossing point C (m)
    std::optional<double> crossY; ///< Text2: Y of C (m)
    std::optional<double> mainAzimuthDms; ///< Text3: azimuth A of the main road, D.MMSS
    std::optional<double> sideAngleDms; ///< Text4: angle B clockwise from the main road to the side road, D.MMSS
    std::array<std::optional<double>, 4> radiiM; ///< Text5–Text8: R1 left ahead … R4 left behind
    std::optional<double> spacingM; ///< Text9: spacing d of the listed points
    std::optional<double> mainWidthM; ///< Text10: full width L1 of the main road
    std::optional<double> sideWidthM; ///< Text11: full width L2 of the side road
    bool listStations = true; ///< Check1: also write the station table
};

/// The numbers of a crossing, angles in radians.
struct CrossingInput {
    SurveyPoint cross;
    double mainAzimuthRad = 0; ///< A
    double sideAngleRad = 0; ///< B, strictly between 0 and π
    std::array<double, 4> radiiM {};
    double mainWidthM = 0;
    double sideWidthM = 0;
};

/// Every point of the crossing, numbered as on the layout sketch.
struct CrossingPoints {
    SurveyPoint mainAhead, mainBehind, sideAhead, sideBehind; ///< M+ M− S+ S−: the axis ends 200 m out
    SurveyPoint p5, p9, p20, p16; ///< main road edges, left and right, at the ahead and behind ends
    SurveyPoint p8, p17, p12, p13; ///< side road edges at its behind and ahead ends
    std::array<SurveyPoint, 4> centres; ///< O1 … O4
    SurveyPoint p6, p7, p10, p11, p14, p15, p18, p19; ///< tangent points of corners 1 to 4
    std::array<SurveyPoint, 4> vertices; ///< V1 … V4: where the two edges of a corner meet
};

/// The points for the numbers of `input`.
CrossingPoints ComputeCrossing(const CrossingInput& input);

/// The 28 points with their names in listing order: M+ M- S+ S- 5 9 20 16 8 17 12 13 O1 … O4
/// 6 7 10 11 14 15 18 19 V1 … V4.
std::vector<std::pair<std::string_view, SurveyPoint>> NamedPoints(const CrossingPoints& points);

/// One row of the station table: k, the arc length as station text of the block's prefix, X and Y
/// with 4 decimals, at its sheet row.
struct CrossingRow {
    int sheetRow = 0;
    int k = 0;
    std::string stationText;
    std::string xText;
    std::string yText;
};

inline constexpr std::string_view kCrossingWorkbookName = "平交口逐桩坐标.xlsx";
inline constexpr std::string_view kMissingCrossingDataText = "请输入全部数据后再计算！";
inline constexpr std::string_view kSideAngleText = "副线右夹角必须大于0度且小于180度！";
inline constexpr std::string_view kSpacingText = "逐桩间距必须大于0！";
inline constexpr std::string_view kTooManyStationRowsText = "逐桩间距过小，表格行数超过上限！";
inline constexpr std::string_view kCrossingDoneText = "计算绘图完毕，请自行查看！";
inline constexpr std::string_view kCrossingDoneTitle = "Quorvane提示";
inline constexpr std::string_view kNoCrossingWorkbookText
    = "无法找到在Quorvane目录下的<平交口逐桩坐标>表格，请计算后再打开！";

/// Most rows the station table lists.
inline constexpr long kMaxStationRows = 1000000;

struct CrossingOutcome {
    std::optional<CrossingPoints> points; ///< set once the input passed its checks
    bool drawn = false;
    std::vector<CrossingRow> rows; ///< the station table (empty without Check1)
    std::filesystem::path workbook; ///< the table written; empty when none was
};

/// 计算绘图. Checks, in order and before anything is drawn: every box filled, B strictly between
/// 0° and 180°, and with the table a spacing above 0 that lists at most kMaxStationRows rows
/// (each refusal "错误提示"). Then ConnectCad (stops when it failed); draws the vertex outline on
/// layer 8, the axes and the arrowhead on layer 9, the edges and corner arcs on layer 10 (a corner
/// of radius 0 has no arc), zooms to extents; with the table writes `dataRoot`/平交口逐桩坐标.xlsx
/// (replacing it) and shows it; ends with the closing message.
CrossingOutcome RunCrossing(const CrossingRequest& request, const std::filesystem::path& dataRoot, engine::Mxk& mxk,
    drawing::CadConnection& cad, engine::UserPort& user);

/// 查看数据: shows the station table, or tells that there is none yet.
void ShowCrossingWorkbook(const std::filesystem::path& dataRoot, engine::UserPort& user);

} // namespace qv::earthwork
