#include "earthwork/screens.h"

#include "earthwork/crossing_screen.h"
#include "project/app_context.h"
#include "ui/screen_host.h"

namespace qv::earthwork {

void RegisterScreens(ui::ScreenHost& host, project::AppContext& context)
{
    host.Register(QStringLiteral("平交口"), false, [&context] { return new CrossingScreen(context); });
}

} // namespace qv::earthwork
