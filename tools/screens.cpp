/*
 * Registers each tool screen with the host under its name, with a factory that builds a new screen
 * on demand; the names match the object names that the shown screens set on themselves.
 */
#include "tools/screens.h"

#include "project/app_context.h"
#include "tools/arc_screen.h"
#include "tools/chord_height_screen.h"
#include "tools/small_screens.h"
#include "tools/steel_screen.h"
#include "ui/screen_host.h"

namespace qv::tools {

void RegisterScreens(ui::ScreenHost& host, project::AppContext& context)
{
    host.Register(QStringLiteral("弧弦高"), false, [] { return new ChordHeightScreen; });
    // The context is captured by reference, so it has to outlive every later call of these
    // factories.
    host.Register(QStringLiteral("圆弧"), false, [&context] { return new ArcScreen(context); });
    host.Register(QStringLiteral("五金"), false, [] { return new SteelScreen; });
    host.Register(QStringLiteral("定时关机"), false, [&context] { return new ShutdownScreen(context.services); });
    host.Register(QStringLiteral("浏览器"), false, [&context] { return new SiteBrowserScreen(context.services); });
    host.Register(QStringLiteral("关于"), false, [] { return new AboutScreen; });
}

} // namespace qv::tools
