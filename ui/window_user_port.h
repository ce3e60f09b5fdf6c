#pragma once
// The user port of the window: messages and questions through the message service, files and
// folders handed to the desktop through the launcher.

#include "engine/user_port.h"
#include "ui/launcher.h"
#include "ui/message_service.h"

namespace qv::ui {

class WindowUserPort final : public engine::UserPort {
public:
    WindowUserPort(MessageService& messages, Launcher& launcher) : m_messages(messages), m_launcher(launcher) { }
    void Message(std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::None) override;
    bool AskOkCancel(std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::Question) override;
    bool AskYesNo(std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::Question) override;
    bool OpenFile(const std::filesystem::path& file) override;
    bool OpenFolder(const std::filesystem::path& folder) override;
    bool EditTextFile(const std::filesystem::path& file) override;

private:
    MessageService& m_messages;
    Launcher& m_launcher;
};

} // namespace qv::ui
