#pragma once
// What every screen works with: the workspace (data folder, current project, station prefix),
// the engine and the desktop services. app/ makes one and hands it to every screen; tests make
// their own.

#include "engine/mxk.h"
#include "project/workspace.h"
#include "ui/services.h"

namespace qv::project {

struct AppContext {
    Workspace& workspace;
    engine::Mxk& mxk;
    ui::Services& services;
};

} // namespace qv::project
