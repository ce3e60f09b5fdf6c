/*
 * Helpers that create unparented controls, name them and set their look; the caller puts them in a
 * layout, which then owns them. DisabledWhileBusy and PressOnEnter tie buttons to the state of a
 * running batch and to typing in boxes.
 */
#include "ui/screen_widgets.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace qv::ui {

NumberBox* NamedNumberBox(const QString& objectName, NumberBox::Sign sign, const QString& text)
{
    auto* box = new NumberBox(sign, text);
    box->setObjectName(objectName);
    return box;
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<double> FilledValue(const NumberBox* box)
{
    // Only the raw text is checked, so a box holding non-numeric text still yields 0 rather than
    // nullopt.
    if (box->text().isEmpty())
        return std::nullopt;
    return box->value();
}

QLineEdit* ResultBox(const QString& objectName)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setReadOnly(true);
    // The window's own colour behind the text, as a disabled box has, tells it is not for typing;
    // the text keeps its colour and can still be selected and copied.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
    return box;
}

QPushButton* NamedButton(const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption.isEmpty() ? objectName : caption);
    button->setObjectName(objectName);
    return button;
}

QLabel* HeadingLabel(const QString& text)
{
    constexpr double kHeadingScale = 1.3;
    auto* heading = new QLabel(text);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setBold(true);
    // Scales the inherited size; for example, 10 pt becomes 13 pt.
    font.setPointSizeF(font.pointSizeF() * kHeadingScale);
    heading->setFont(font);
    return heading;
}

QLabel* NamedLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    return label;
}

std::vector<QLabel*> AddLabelledRows(
    QGridLayout* grid, const std::vector<std::pair<QString, QWidget*>>& rows, int firstRow, int column)
{
    std::vector<QLabel*> labels;
    int row = firstRow;
    for (const auto& [caption, control] : rows) {
        labels.push_back(new QLabel(caption));
        grid->addWidget(labels.back(), row, column);
        // row++ advances after the control is placed, so with firstRow 2 and three rows the rows
        // used are 2, 3 and 4.
        grid->addWidget(control, row++, column + 1);
    }
    return labels;
}

DisabledWhileBusy::DisabledWhileBusy(const std::vector<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        // Only controls enabled now are disabled and remembered, so one that was already disabled
        // stays disabled afterwards.
        if (control->isEnabled()) {
            control->setEnabled(false);
            m_controls.emplace_back(control);
        }
    }
}

DisabledWhileBusy::~DisabledWhileBusy()
{
    // QPointer skips controls deleted while the guard lived.
    for (const auto& control : m_controls)
        if (control)
            control->setEnabled(true);
}

void PressOnEnter(QPushButton* button, const std::vector<QLineEdit*>& boxes)
{
    button->setDefault(true);
    for (QLineEdit* box : boxes) {
        QObject::connect(box, &QLineEdit::returnPressed, button, [button] {
            // A disabled button, as under DisabledWhileBusy, ignores Enter, so a running batch is
            // not started a second time.
            if (button->isEnabled())
                button->click();
        });
    }
}

void ReserveWidth(QLabel* label, const QString& widestText)
{
    // The width is the advance of widestText in the label's current font; a later change of font
    // does not update it.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widestText));
}

} // namespace qv::ui
