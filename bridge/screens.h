#pragma once
// The screens of this layer, registered with the program's screen host by their objectName.

namespace qv::ui {
class ScreenHost;
}
namespace qv::project {
struct AppContext;
}

namespace qv::bridge {

/// Registers the bridge screens 桥梁 and 支座桩基 (opened from 桥梁); both need a project.
void RegisterScreens(ui::ScreenHost& host, project::AppContext& context);

} // namespace qv::bridge
