#include "earthwork/screens.h"

#include "earthwork/subgrade_screen.h"
#include "project/app_context.h"
#include "ui/screen_host.h"

namespace qv::earthwork {

void RegisterScreens(ui::ScreenHost& host, project::AppContext& context)
{
    host.Register(QStringLiteral("路基"), true, [&context] { return new SubgradeScreen(context); });
}

} // namespace qv::earthwork
