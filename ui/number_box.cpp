#include "ui/number_box.h"

#include "engine/text.h"
#include "ui/key_filter.h"

#include <QKeyEvent>

namespace qv::ui {

NumberBox::NumberBox(Sign sign, QWidget* parent) : NumberBox(sign, QString(), parent) { }

NumberBox::NumberBox(Sign sign, const QString& text, QWidget* parent) : QLineEdit(text, parent), m_sign(sign)
{
    // Digits only: an input method would bypass the key filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Text pasted from the context menu or dropped on the box passes the key filter character by
    // character, as if typed (a comma must never reach a record line).
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        const auto filter = m_sign == Sign::Signed ? engine::FilterSignedNumberKey : engine::FilterNumberKey;
        QString kept;
        int cursor = cursorPosition();
        for (qsizetype i = 0; i < edited.size(); ++i) {
            if (filter(edited.at(i).unicode()) != 0)
                kept += edited.at(i);
            else if (i < cursorPosition())
                --cursor;
        }
        if (kept != edited) {
            setText(kept);
            setCursorPosition(cursor);
        }
    });
}

double NumberBox::value() const
{
    return engine::NumericValue(text().toStdString());
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    const bool accepted = m_sign == Sign::Signed ? AcceptsKey(*event, engine::FilterSignedNumberKey)
                                                 : AcceptsKey(*event, engine::FilterNumberKey);
    if (!accepted) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace qv::ui
