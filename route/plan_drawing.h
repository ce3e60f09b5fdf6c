#pragma once
// The plan drawing of a project's route: the centre line element by element with both carriageway
// edges, labels at the element ends and arc middles, ten-metre ticks, hundred-metre digits,
// kilometre markers and the table of all line elements, drawn through the CAD module into the
// active drawing. The screen 平面图 and `quorvane-cli plan` share it; they ask and save.

#include "drawing/cad_connection.h"
#include "engine/mxk.h"

#include <functional>
#include <string>
#include <vector>

namespace qv::route {

/// Names of the two blocks the plan drawing defines.
inline constexpr std::string_view kKilometreBlockName = "公里标";
/// The element table is the block `CadConnection::AddTableText` fills.
inline constexpr std::string_view kElementTableBlockName = drawing::kTableBlockName;

/// What to draw, as the screen's boxes hold it.
struct PlanDrawingOptions {
    double width = 0;           ///< W: centre line to each drawn edge (m); 0 draws the centre line only
    bool ticks = true;          ///< ten-metre ticks
    bool labels = true;         ///< element-end and arc-middle labels
    bool table = true;          ///< insert the element table
    double labelHeight = 4;     ///< l: text height of the element-end labels (m)
    double kilometreHeight = 5; ///< t: text height of the kilometre labels (m)
    double hundredHeight = 3;   ///< text height of the hundred-metre digits (m)
    std::string prefix = "K";   ///< station prefix
};

/// Progress of the two passes (elements, then station marks): `start` with the number of items,
/// `step` after each item with its number (1-based) and the text of the current-item label.
struct PlanDrawingProgress {
    std::function<void(int total)> start;
    std::function<void(int done, const std::string& current)> step;
};

enum class PlanDrawingStatus {
    Drawn,
    NoElements,   ///< the project has no line element (message shown)
    NotConnected, ///< the CAD application could not be reached (ConnectCad showed its message)
    Failed,       ///< a drawing call failed (message shown); what was drawn before stays
};

/// The message of a project without line elements (title "错误提示").
inline constexpr std::string_view kNoElementsMessage = "请检查项目的平曲线参数！";

/// The vertices of the centre line of a spiral element in drawing order (x1, y1, x2, y2, …): the
/// stored start point, the point at every whole station after KS up to KZ, and the point at KZ.
/// With `offset` ≠ 0 the first vertex is the alignment's offset point at KS instead.
std::vector<double> SpiralVertices(engine::Mxk& mxk, const engine::ElementRecord& element, double offset);

/// The kilometre text at a multiple of 1000 ("K1", "-K1"), and the hundred digit at a multiple of
/// 100 ("9" at 900, "3" at −300).
std::string KilometreText(double station, const std::string& prefix);
std::string HundredDigit(double station);

/// Draws the whole plan into the active drawing of `cad`: `ConnectCad` first (stops when it
/// failed). `messages` shows the failures of this drawing. Elements are the project's
/// 平曲线参数.txt as `mxk` reads it.
PlanDrawingStatus DrawPlan(engine::Mxk& mxk, drawing::CadConnection& cad, const PlanDrawingOptions& options,
    engine::UserPort& messages, const PlanDrawingProgress& progress = {});

} // namespace qv::route
