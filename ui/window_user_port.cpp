/*
 * Carries the engine's user-port calls to the window's services. Each message or question converts
 * its UTF-8 title and text to QString and maps the engine icon before calling Info, OkCancel or
 * YesNo. Each desktop hand-off converts the path with FromFsPath, asks the launcher, and goes
 * through Told. Told shows one notice naming the path when the launcher reports that nothing
 * started, and hands the launcher's result back unchanged.
 */
#include "ui/window_user_port.h"

#include "ui/fs_path.h"

namespace qv::ui {
namespace {

QString Text(std::string_view text)
{
    // The size is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

MessageIcon IconOf(engine::Icon icon)
{
    switch (icon) {
    case engine::Icon::Information:
        return MessageIcon::Information;
    case engine::Icon::Question:
        return MessageIcon::Question;
    case engine::Icon::Warning:
        return MessageIcon::Warning;
    case engine::Icon::Critical:
        return MessageIcon::Critical;
    case engine::Icon::None:
        // None, and any value not listed above, falls out of the switch to MessageIcon::None.
        break;
    }
    return MessageIcon::None;
}

} // namespace

void WindowUserPort::Message(std::string_view title, std::string_view text, engine::Icon icon)
{
    // The message service takes the text before the title, the reverse of the port's order.
    m_messages.Info(Text(text), Text(title), IconOf(icon));
}

bool WindowUserPort::AskOkCancel(std::string_view title, std::string_view text, engine::Icon icon)
{
    return m_messages.OkCancel(Text(text), Text(title), IconOf(icon));
}

bool WindowUserPort::AskYesNo(std::string_view title, std::string_view text, engine::Icon icon)
{
    return m_messages.YesNo(Text(text), Text(title), IconOf(icon));
}

bool WindowUserPort::OpenFile(const std::filesystem::path& file)
{
    return Told(m_launcher.OpenFile(FromFsPath(file)), file);
}

bool WindowUserPort::OpenFolder(const std::filesystem::path& folder)
{
    return Told(m_launcher.OpenFolder(FromFsPath(folder)), folder);
}

bool WindowUserPort::EditTextFile(const std::filesystem::path& file)
{
    return Told(m_launcher.EditTextFile(FromFsPath(file)), file);
}

bool WindowUserPort::Told(bool started, const std::filesystem::path& path)
{
    // Only a failed start is told; a successful one stays silent.
    if (!started)
        m_messages.Info(QStringLiteral("无法打开：") + FromFsPath(path) + QStringLiteral("，请在文件管理器中打开。"),
            QStringLiteral("提示"));
    return started;
}

} // namespace qv::ui
