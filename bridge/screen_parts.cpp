#include "bridge/screen_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace qv::bridge {

void AddBoxRow(QGridLayout* grid, int row, std::initializer_list<std::pair<QString, QWidget*>> boxes)
{
    int column = 0;
    for (const auto& [caption, box] : boxes) {
        grid->addWidget(new QLabel(caption), row, column++);
        grid->addWidget(box, row, column++);
    }
}

void SetBoxOpen(QLineEdit* box, bool open)
{
    box->setReadOnly(!open);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, open ? QColor(Qt::white) : box->palette().color(QPalette::Button));
    box->setPalette(palette);
}

} // namespace qv::bridge
