#include "ui/screen_widgets.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::ui {

NumberBox* NamedNumberBox(const QString& objectName, NumberBox::Sign sign, const QString& text)
{
    auto* box = new NumberBox(sign, text);
    box->setObjectName(objectName);
    return box;
}

QLineEdit* ResultBox(const QString& objectName)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setReadOnly(true);
    return box;
}

QPushButton* NamedButton(const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption.isEmpty() ? objectName : caption);
    button->setObjectName(objectName);
    return button;
}

QLabel* NamedLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    return label;
}

QLabel* HeadingLabel(const QString& text)
{
    auto* heading = new QLabel(text);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

std::vector<QLabel*> AddLabelledRows(QGridLayout* grid, const std::vector<std::pair<QString, QWidget*>>& rows,
                                     int firstRow, int column)
{
    std::vector<QLabel*> labels;
    int row = firstRow;
    for (const auto& [caption, control] : rows) {
        labels.push_back(new QLabel(caption));
        grid->addWidget(labels.back(), row, column);
        grid->addWidget(control, row++, column + 1);
    }
    return labels;
}

DisabledWhileBusy::DisabledWhileBusy(const std::vector<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        if (control->isEnabled()) {
            control->setEnabled(false);
            m_controls.emplace_back(control);
        }
    }
}

DisabledWhileBusy::~DisabledWhileBusy()
{
    for (const auto& control : m_controls)
        if (control)
            control->setEnabled(true);
}

void PressOnEnter(QPushButton* button, const std::vector<QLineEdit*>& boxes)
{
    button->setDefault(true);
    for (QLineEdit* box : boxes) {
        QObject::connect(box, &QLineEdit::returnPressed, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
}

void ReserveWidth(QLabel* label, const QString& widestText)
{
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widestText));
}

} // namespace qv::ui
