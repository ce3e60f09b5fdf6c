/*
 * Registers the layer's four screens with the screen host under their objectName.
 */
#include "earthwork/screens.h"

#include "earthwork/crossing_screen.h"
#include "earthwork/structure_calculator_screen.h"
#include "earthwork/structure_screen.h"
#include "earthwork/subgrade_screen.h"
#include "project/app_context.h"
#include "ui/screen_host.h"

namespace qv::earthwork {

void RegisterScreens(ui::ScreenHost& host, project::AppContext& context)
{
    // Each factory captures `context` by reference, so the context must outlive every screen the
    // host makes later.
    host.Register(QStringLiteral("结构"), true, [&context] { return new StructureScreen(context); });
    host.Register(QStringLiteral("结构构"), false, [&context] { return new StructureCalculatorScreen(context); });
    host.Register(QStringLiteral("路基"), true, [&context] { return new SubgradeScreen(context); });
    host.Register(QStringLiteral("平交口"), false, [&context] { return new CrossingScreen(context); });
}

} // namespace qv::earthwork
