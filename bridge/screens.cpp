/*
 * Registers the two bridge screens with the host, each created on demand from the project context,
 * which the lambdas capture by reference.
 */
#include "bridge/screens.h"

#include "bridge/pad_pile_screen.h"
#include "bridge/pier_screen.h"
#include "project/app_context.h"
#include "ui/screen_host.h"

namespace qv::bridge {

void RegisterScreens(ui::ScreenHost& host, project::AppContext& context)
{
    host.Register(QStringLiteral("桥梁"), true, [&context] { return new PierScreen(context); });
    host.Register(QStringLiteral("支座桩基"), true, [&context] { return new PadPileScreen(context); });
}

} // namespace qv::bridge
