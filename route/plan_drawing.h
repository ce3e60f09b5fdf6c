#pragma once
// The plan drawing of a project's route: the centre line element by element with both carriageway
// edges, labels at the element ends and arc middles, ten-metre ticks, hundred-metre digits,
// kilometre markers and the table of all line elements, drawn through the CAD module into a new
// drawing and saved as the project's plan drawing. The screen 平面图 and `quorvane-cli plan`
// share it.

#include "drawing/cad_connection.h"
#include "engine/mxk.h"
#include "engine/progress.h"
#include "engine/user_port.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv::route {

/// Names of the two blocks the plan drawing defines.
inline constexpr std::string_view kKilometreBlockName = "公里标";
/// The element table is the block `CadConnection::AddTableText` fills.
inline constexpr std::string_view kElementTableBlockName = drawing::kTableBlockName;

/// What to draw, as the screen's boxes hold it.
struct PlanDrawingOptions {
    double width = 0; ///< W: centre line to each drawn edge (m); 0 draws the centre line only
    bool ticks = true; ///< ten-metre ticks
    bool labels = true; ///< element-end and arc-middle labels
    bool table = true; ///< insert the element table
    double labelHeight = 4; ///< l: text height of the element-end labels (m)
    double kilometreHeight = 5; ///< t: text height of the kilometre labels (m)
    double hundredHeight = 3; ///< text height of the hundred-metre digits (m)
    std::string prefix = "K"; ///< station prefix
};

enum class PlanDrawingStatus {
    Drawn,
    Refused, ///< another drawing runs (told)
    NoElements, ///< the project has no line element (message shown)
    Oversized, ///< a station beyond what can be drawn, as a mistyped one (message shown); nothing drawn
    NotConnected, ///< the CAD application could not be reached (ConnectCad showed its message)
    Failed, ///< a drawing call failed (message shown); what was drawn before stays
    NotSaved, ///< drawn, but not saved: the user kept the existing file, or saving failed (told)
};

/// The message of a project without line elements (title "错误提示").
inline constexpr std::string_view kNoElementsMessage = "请检查项目的平曲线参数！";
/// The questions before and after saving (titles "覆盖提示" and "提示").
inline constexpr std::string_view kReplacePlanQuestion = "平面图已经存在，是否覆盖保存？";
inline constexpr std::string_view kPlanSavedQuestion = "平面图已保存，请自己查看！";
/// The question of 查看平面图 without a plan drawing (title "提示").
inline constexpr std::string_view kNoPlanToViewQuestion = "平面图不存在，请点击<平面图绘制>！";

/// The most ten-metre station marks a plan drawing takes (a route of 1000 km) and the most
/// vertices of one spiral (10 km at a vertex per metre). A route beyond them holds a mistyped
/// station: drawing it would take minutes and more memory than the machine has.
inline constexpr double kMaxStationMarks = 100000;
inline constexpr double kMaxSpiralVertices = 10000;
/// How a drawing that failed unexpectedly ends (title "错误提示"), and the reason when memory ran out.
inline constexpr std::string_view kPlanInterruptedText = "平面图绘制中断：";
inline constexpr std::string_view kOutOfMemoryText = "内存不足";

/// The refusal of a route beyond kMaxStationMarks or kMaxSpiralVertices, naming the first element
/// that takes it there; nullopt for a route that can be drawn.
std::optional<std::string> OversizedRouteMessage(
    const std::vector<engine::ElementRecord>& elements, const std::string& prefix);

/// The range label of the screen, "【平:first～last】" of the alignment; when the project has no
/// line element, tells the user so (kNoElementsMessage, after the engine's own message) and gives
/// nothing.
std::optional<std::string> PlanRangeLabel(engine::Mxk& mxk, const std::string& prefix, engine::UserPort& user);

/// The vertices of the centre line of a spiral element in drawing order (x1, y1, x2, y2, …): the
/// stored start point, the point at every whole station after KS up to KZ, and the point at KZ.
/// With `offset` ≠ 0 the first vertex is the alignment's offset point at KS instead. For a spiral
/// within kMaxSpiralVertices.
std::vector<double> SpiralVertices(engine::Mxk& mxk, const engine::ElementRecord& element, double offset);

/// The kilometre text at a multiple of 1000 ("K1", "-K1"), and the hundred digit at a multiple of
/// 100 ("9" at 900, "3" at −300).
std::string KilometreText(double station, const std::string& prefix);
std::string HundredDigit(double station);

/// Draws the whole plan into a new drawing of `cad` (it replaces the active one): refuses an
/// oversized route (OversizedRouteMessage) first, then `ConnectCad` (stops when it failed). `user`
/// is told the failures of this drawing. Elements are the project's
/// 平曲线参数.txt as `mxk` reads it. `progress` starts with the elements, starts a pass again with
/// the station marks, and steps after each item with the text of the current-item label.
PlanDrawingStatus DrawPlan(const PlanDrawingOptions& options, engine::Mxk& mxk, drawing::CadConnection& cad,
    engine::UserPort& user, engine::Progress& progress);

/// The button 平面图绘制: refused while another drawing runs (drawing::RefuseWhileDrawing); draws the
/// plan (DrawPlan), finishes `progress`, and saves it as `planDrawing`: an existing file only when
/// the user agrees to replace it (kReplacePlanQuestion), a new one followed by kPlanSavedQuestion.
PlanDrawingStatus RunPlanDrawing(const PlanDrawingOptions& options, const std::filesystem::path& planDrawing,
    engine::Mxk& mxk, drawing::CadConnection& cad, engine::UserPort& user, engine::Progress& progress);

/// The button 查看平面图: refused while another drawing runs; re-opens `planDrawing` in the CAD
/// application (asking kNoPlanToViewQuestion when it does not exist).
void ViewPlanDrawing(const std::filesystem::path& planDrawing, drawing::CadConnection& cad, engine::UserPort& user);

} // namespace qv::route
