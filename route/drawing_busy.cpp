/*
 * Checks the connection's busy flag and, when set, shows the busy text and reports a refusal.
 */
#include "route/drawing_busy.h"

namespace qv::route {

bool RefuseWhileDrawing(const drawing::CadConnection& cad, ui::MessageService& messages)
{
    if (!cad.Busy())
        return false;
    messages.Info(QString::fromUtf8(drawing::kDrawingBusyText), QStringLiteral("提示"));
    return true;
}

} // namespace qv::route
