#include "ui/message_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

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

} // namespace

MessageAnswer QtMessageService::Ask(MessageButtons buttons, MessageIcon icon, const QString& title, const QString& text)
{
    QMessageBox box(ToQt(icon), title.isEmpty() ? kApplicationTitle : title, text, QMessageBox::NoButton,
        QApplication::activeWindow());
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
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
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromUtf8(caption));
    }
    const int pressed = box.exec();
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return pressed == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        break;
    }
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace qv::ui
