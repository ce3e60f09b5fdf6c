#include "route/screens.h"

#include "project/app_context.h"
#include "route/inverse_screen.h"
#include "route/plan_drawing_screen.h"
#include "route/three_d_screen.h"
#include "ui/screen_host.h"

namespace qv::route {

void RegisterScreens(ui::ScreenHost& host, project::AppContext& context)
{
    host.Register(QStringLiteral("三维"), true, [&context] { return new ThreeDScreen(context); });
    host.Register(QStringLiteral("反算"), true, [&context] { return new InverseScreen(context); });
    host.Register(QStringLiteral("平面图"), true, [&context] { return new PlanDrawingScreen(context); });
}

} // namespace qv::route
