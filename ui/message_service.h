#pragma once
// Modal message boxes. Every screen shows its messages through this interface so tests can answer
// them from a script; the real implementation puts up a QMessageBox over the active window.

#include <QString>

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

/// QMessageBox over the application's active window.
class QtMessageService final : public MessageService {
public:
    MessageAnswer Ask(MessageButtons buttons, MessageIcon icon, const QString& title, const QString& text) override;
};

} // namespace qv::ui
