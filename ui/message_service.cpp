/*
 * Shows QMessageBox dialogs over the window the user last clicked or typed in. ActionWindow is an
 * application-wide event filter created with the service. It records that window on each mouse or
 * key press and falls back to the active window once the recorded one is gone or hidden. Ask
 * builds the box with its buttons and captions, runs it modally and maps the pressed button to a
 * MessageAnswer.
 */
#include "ui/message_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

namespace qv::ui {

namespace {

QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window a widget's input belongs to: popups, dialogs and other transient windows count as
// the window that opened them.
QWidget* OwnerWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    // Climbs while the window is a dialog, popup or other non-plain type with a parent; for
    // example, a menu popped up in a dialog resolves through the dialog to the dialog's parent
    // window.
    while (window->windowType() != Qt::Window && window->parentWidget() != nullptr)
        window = window->parentWidget()->window();
    return window;
}

} // namespace

// Watches the application's input for the window the user acted in last.
class QtMessageService::ActionWindow final : public QObject {
public:
    ActionWindow() { QCoreApplication::instance()->installEventFilter(this); }

    QWidget* Current() const
    {
        // QPointer turns null when the remembered window is deleted, so a deleted or hidden window
        // gives way to the active one.
        return m_window != nullptr && m_window->isVisible() ? m_window.data() : QApplication::activeWindow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && watched->isWidgetType())
            m_window = OwnerWindow(static_cast<QWidget*>(watched));
        // Returning false lets every event go on to its target; the filter only watches.
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

QtMessageService::QtMessageService() : m_actionWindow(std::make_unique<ActionWindow>()) { }

QtMessageService::~QtMessageService() = default;

MessageAnswer QtMessageService::Ask(MessageButtons buttons, MessageIcon icon, const QString& title, const QString& text)
{
    QMessageBox box(ToQt(icon), title.isEmpty() ? kApplicationTitle : title, text, QMessageBox::NoButton,
        m_actionWindow->Current());
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Escape and the title bar's close button then count as Cancel, and as No below.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    // The interface is Chinese whether or not Qt's own translations are installed.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        { QMessageBox::Ok, "确定" },
        { QMessageBox::Cancel, "取消" },
        { QMessageBox::Yes, "是(&Y)" },
        { QMessageBox::No, "否(&N)" },
    };
    for (const auto& [button, caption] : captions) {
        // Buttons outside this box's set come back null and are skipped.
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromUtf8(caption));
    }
    const int pressed = box.exec();
    // With OK the only button, any way of dismissing the box answers Ok.
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return pressed == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        break;
    }
    // Reached only for YesNo, where anything but Yes, Escape included, is No.
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace qv::ui
