#pragma once
// One drawing at a time across the screens: while a screen draws into the CAD application (its
// progress lets every window handle clicks), the drawing buttons of the other screens refuse to
// start, so the active drawing is not closed or re-opened under a running drawing.

#include "drawing/cad_connection.h"
#include "ui/message_service.h"

namespace qv::route {

/// When another run holds the connection, tells the user so (`drawing::kDrawingBusyText`) and returns true: the caller then
/// does nothing.
bool RefuseWhileDrawing(const drawing::CadConnection& cad, ui::MessageService& messages);

} // namespace qv::route
