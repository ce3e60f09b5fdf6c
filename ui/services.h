#pragma once
// The desktop services every screen uses. app/ builds one set and hands it to every screen;
// tests build one from the fakes in tests/support.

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
};

} // namespace qv::ui
