#pragma once
// Modal message boxes. Every screen shows its messages through this interface so tests can answer
// them from a script; the real implementation puts up a QMessageBox over the window whose action
// raised it.

#include <QString>

#include <memory>

namespace qv::ui {

/// The application's own title, shown on a message that has none.
inline const QString kApplicationTitle = QStringLiteral("Quorvane");

enum class MessageIcon { None, Information, Question, Warning, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageService {
public:
    virtual ~MessageService() = default;

    /// Shows `text` with the given buttons and icon and waits for the answer. An empty `title`
    /// shows the application's title.
    virtual MessageAnswer Ask(MessageButtons buttons, MessageIcon icon, const QString& title, const QString& text) = 0;

    /// A message with an OK button.
    void Info(const QString& text, const QString& title = {}, MessageIcon icon = MessageIcon::None)
    {
        Ask(MessageButtons::Ok, icon, title, text);
    }
    /// A question with OK and Cancel; true when the answer is OK.
    bool OkCancel(const QString& text, const QString& title = {}, MessageIcon icon = MessageIcon::Question)
    {
        return Ask(MessageButtons::OkCancel, icon, title, text) == MessageAnswer::Ok;
    }
    /// A question with Yes and No; true when the answer is Yes.
    bool YesNo(const QString& text, const QString& title = {}, MessageIcon icon = MessageIcon::Question)
    {
        return Ask(MessageButtons::YesNo, icon, title, text) == MessageAnswer::Yes;
    }
};

/// QMessageBox centred over the window whose action raised it: the window that last took a click
/// or a key (a popup, a dialog or a message box counts as the window it belongs to) while that is
/// on view, else the active window. Long work that shows other windows (the drawing viewer) or
/// closes a dialog first thus still answers over the screen it was started from. Needs the
/// QApplication.
class QtMessageService final : public MessageService {
public:
    QtMessageService();
    ~QtMessageService() override;
    MessageAnswer Ask(MessageButtons buttons, MessageIcon icon, const QString& title, const QString& text) override;

private:
    class ActionWindow;
    std::unique_ptr<ActionWindow> m_actionWindow;
};

} // namespace qv::ui
