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
