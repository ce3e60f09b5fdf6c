/*
 * Registers the screens of the project, route, bridge, earthwork and tools layers with one host,
 * in that order, all sharing one context.
 */
#include "app/screens.h"

#include "bridge/screens.h"
#include "earthwork/screens.h"
#include "project/screens.h"
#include "route/screens.h"
#include "tools/screens.h"

namespace qv::app {

void RegisterAllScreens(ui::ScreenHost& host, project::AppContext& context)
{
    project::RegisterScreens(host, context);
    route::RegisterScreens(host, context);
    bridge::RegisterScreens(host, context);
    earthwork::RegisterScreens(host, context);
    tools::RegisterScreens(host, context);
}

} // namespace qv::app
