#pragma once
// What every screen that adds to the project's plan drawing does first: one drawing at a time
// across the screens, and opening the plan drawing (or, when it is missing, asking whether to go
// on with the drawing that is open).

#include "drawing/cad_connection.h"
#include "engine/user_port.h"

#include <filesystem>
#include <string_view>

namespace qv::drawing {

/// When another run holds the connection, tells the user so (kDrawingBusyText, 提示) and returns
/// true: the caller then does nothing.
bool RefuseWhileDrawing(const CadConnection& cad, engine::UserPort& user);

enum class PlanOpening {
    Opened, ///< the plan drawing is the active drawing
    ActiveKept, ///< there is no plan drawing; the user chose to draw into the active drawing
    Stopped, ///< there is no plan drawing and the user chose to stop, or it could not be read (told)
    NotConnected, ///< the CAD application could not be reached (its message was shown)
};

/// Connects and re-opens `planDrawing`. When it does not exist, asks `missingQuestion` (OK/Cancel,
/// 提示): OK stops, Cancel goes on with the active drawing. A drawing that cannot be read is told
/// ("平面图无法打开：" and the reason, 错误提示) and stops.
PlanOpening OpenPlanDrawing(CadConnection& cad, const std::filesystem::path& planDrawing, engine::UserPort& user,
    std::string_view missingQuestion);

/// True when drawing may go on after `opening`.
inline bool CanDraw(PlanOpening opening)
{
    return opening == PlanOpening::Opened || opening == PlanOpening::ActiveKept;
}

} // namespace qv::drawing
