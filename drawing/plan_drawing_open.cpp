/*
 * Prepares the plan drawing for screens that add to it. It refuses while the connection is busy,
 * then connects, checks the file and re-opens it, mapping each outcome to a PlanOpening.
 */
#include "drawing/plan_drawing_open.h"

#include <exception>
#include <string>
#include <system_error>

namespace qv::drawing {

bool RefuseWhileDrawing(const CadConnection& cad, engine::UserPort& user)
{
    if (!cad.Busy())
        return false;
    user.Message("提示", kDrawingBusyText);
    return true;
}

PlanOpening OpenPlanDrawing(CadConnection& cad, const std::filesystem::path& planDrawing, engine::UserPort& user,
    std::string_view missingQuestion)
{
    cad.ConnectCad();
    if (cad.Failed())
        return PlanOpening::NotConnected;
    std::error_code error;
    // A file-system error counts as a missing file; answering OK to the question stops.
    if (!std::filesystem::exists(planDrawing, error))
        return user.AskOkCancel("提示", missingQuestion) ? PlanOpening::Stopped : PlanOpening::ActiveKept;
    try {
        cad.ReopenDrawing(planDrawing);
    } catch (const std::exception& e) {
        user.Message("错误提示", std::string("平面图无法打开：") + e.what());
        return PlanOpening::Stopped;
    }
    return PlanOpening::Opened;
}

} // namespace qv::drawing
