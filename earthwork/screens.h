#pragma once
// The screens of this layer, registered with the program's screen host by their objectName.

namespace qv::ui {
class ScreenHost;
}
namespace qv::project {
struct AppContext;
}

namespace qv::earthwork {

/// Registers every screen of the layer; each factory makes its screen over `context`.
void RegisterScreens(ui::ScreenHost& host, project::AppContext& context);

} // namespace qv::earthwork
