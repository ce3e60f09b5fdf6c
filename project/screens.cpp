/*
 * Registers the five project screens with the host under their captions, each with a lambda that
 * builds a new screen when asked for. The flag passed is true for every screen except the Mirelda
 * one.
 */
#include "project/screens.h"

#include "project/app_context.h"
#include "project/cross_section_editor_screen.h"
#include "project/horizontal_curve_editor_screen.h"
#include "project/mirelda_screen.h"
#include "project/route_data_screen.h"
#include "project/vertical_curve_editor_screen.h"
#include "ui/screen_host.h"

namespace qv::project {

// The lambdas capture context and host by reference, so both must outlive any use of the
// registered factories.
void RegisterScreens(ui::ScreenHost& host, AppContext& context)
{
    host.Register(QStringLiteral("平曲线"), true, [&context] { return new HorizontalCurveEditorScreen(context); });
    host.Register(QStringLiteral("竖曲线"), true, [&context] { return new VerticalCurveEditorScreen(context); });
    host.Register(QStringLiteral("横断线"), true, [&context] { return new CrossSectionEditorScreen(context); });
    host.Register(QStringLiteral("参数"), true, [&context, &host] { return new RouteDataScreen(context, host); });
    host.Register(QStringLiteral("Mirelda参数"), false, [&context] { return new MireldaScreen(context); });
}

} // namespace qv::project
