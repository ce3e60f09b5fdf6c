/*
 * Registers the route screens with the host under their screen names, each with a factory that
 * creates the widget when the host asks for it. Factories of screens that use the project capture
 * `context` by reference, so the context must outlive every call to them.
 */
#include "route/screens.h"

#include "project/app_context.h"
#include "route/coordinates_screen.h"
#include "route/element_calc_screen.h"
#include "route/inverse_screen.h"
#include "route/pi_elements_screen.h"
#include "route/plan_drawing_screen.h"
#include "route/spiral_params_screen.h"
#include "route/spiral_solve_screen.h"
#include "route/three_d_screen.h"
#include "ui/screen_host.h"

namespace qv::route {

void RegisterScreens(ui::ScreenHost& host, project::AppContext& context)
{
    host.Register(QStringLiteral("三维"), true, [&context] { return new ThreeDScreen(context); });
    host.Register(QStringLiteral("反算"), true, [&context] { return new InverseScreen(context); });
    host.Register(QStringLiteral("平面图"), true, [&context] { return new PlanDrawingScreen(context); });
    // The 正反 and 曲参 screens need no project, so their factories capture nothing.
    host.Register(QStringLiteral("正反"), false, [] { return new CoordinatesScreen; });
    host.Register(QStringLiteral("揪心"), false, [&context] { return new SpiralSolveScreen(context); });
    host.Register(QStringLiteral("曲参"), false, [] { return new SpiralParamsScreen; });
    host.Register(QStringLiteral("单线元"), false, [&context] { return new ElementCalcScreen(context); });
    host.Register(QStringLiteral("交点线元"), false, [&context] { return new PiElementsScreen(context); });
}

} // namespace qv::route
