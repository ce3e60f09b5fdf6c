#pragma once
// What every screen works with: the workspace (data folder, current project, station prefix),
// the engine and the desktop services. app/ makes one and hands it to every screen; tests make
// their own.

#include "engine/mxk.h"
#include "project/workspace.h"
#include "ui/screen_host.h"
#include "ui/services.h"

namespace qv::project {

struct AppContext {
    Workspace& workspace;
    engine::Mxk& mxk;
    ui::Services& services;
    /// The program's screens, for a screen that opens another (the main screen sets it); null in
    /// tests that run a screen alone.
    ui::ScreenHost* screens = nullptr;
};

} // namespace qv::project
