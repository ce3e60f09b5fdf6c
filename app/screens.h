#pragma once
// The program's screens: every layer's registrations with the main screen's host, in one place
// that the program and its tests share.

namespace qv::ui {
class ScreenHost;
}
namespace qv::project {
struct AppContext;
}

namespace qv::app {

/// Registers the screens of every screen layer with `host`.
void RegisterAllScreens(ui::ScreenHost& host, project::AppContext& context);

} // namespace qv::app
