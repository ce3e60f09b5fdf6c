#pragma once
// What every screen works with: the workspace (data folder, current project, station prefix),
// the engine and the desktop services. app/ makes one and hands it to every screen; tests make
// their own.

#include "engine/mxk.h"
#include "project/workspace.h"
#include "ui/screen_host.h"
#include "ui/services.h"

namespace qv::drawing {
class CadConnection;
}

namespace qv::project {

struct AppContext {
    Workspace& workspace;
    engine::Mxk& mxk;
    ui::Services& services;
    /// The program's screens, for a screen that opens another (the main screen sets it); null in
    /// tests that run a screen alone.
    ui::ScreenHost* screens = nullptr;
    /// The CAD application every drawing screen draws through (app/ sets it); null in tests that
    /// do not draw.
    drawing::CadConnection* cad = nullptr;
};

} // namespace qv::project
