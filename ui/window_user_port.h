#pragma once
// The user port of the window: messages and questions through the message service, files and
// folders handed to the desktop through the launcher. A hand-off that started nothing is told
// ("无法打开：<path>，请在文件管理器中打开。", title "提示"), so the user can go there himself.

#include "engine/user_port.h"
#include "ui/launcher.h"
#include "ui/message_service.h"

namespace qv::ui {

class WindowUserPort final : public engine::UserPort {
public:
    WindowUserPort(MessageService& messages, Launcher& launcher) : m_messages(messages), m_launcher(launcher) { }
    void Message(std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::None) override;
    bool AskOkCancel(
        std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::Question) override;
    bool AskYesNo(std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::Question) override;
    bool OpenFile(const std::filesystem::path& file) override;
    bool OpenFolder(const std::filesystem::path& folder) override;
    bool EditTextFile(const std::filesystem::path& file) override;

private:
    // Tells the user when `started` is false; gives `started`.
    bool Told(bool started, const std::filesystem::path& path);

    MessageService& m_messages;
    Launcher& m_launcher;
};

} // namespace qv::ui
