#pragma once
// The desktop services every screen uses. app/ builds one set and hands it to every screen;
// tests build one from the fakes in tests/support.

#include "engine/user_port.h"
#include "ui/busy_state.h"
#include "ui/clock.h"
#include "ui/file_dialog_service.h"
#include "ui/launcher.h"
#include "ui/message_service.h"

namespace qv::ui {

struct Services {
    MessageService& messages;
    Launcher& launcher;
    FileDialogService& fileDialogs;
    Clock& clock;
    /// The user port of the window over `messages` and `launcher`: what logic talks to the user through.
    engine::UserPort& user;
    /// Whether a screen's long work is running (see BatchProgress); the screen host asks it.
    BusyState busy {};
};

} // namespace qv::ui
