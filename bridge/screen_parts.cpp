/*
 * Builds the window pieces the bridge screens share: rows of captioned boxes, boxes switched
 * between editable and read-only, and a pier counter. The counter writes each pier's station and
 * number text into two boxes and steps a batch progress.
 */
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
    // A closed box takes its own button colour as its base, so it follows the current palette.
    palette.setColor(QPalette::Base, open ? QColor(Qt::white) : box->palette().color(QPalette::Button));
    box->setPalette(palette);
}

PierCounter::PierCounter(QLineEdit* station, QLineEdit* number, ui::Services& services, NumberText numberText)
    : m_station(station), m_number(number), m_numberText(std::move(numberText)),
      m_batch({}, services.clock, services.busy)
{
}

void PierCounter::StartPass(std::int64_t total)
{
    // A new pass zeroes Done, so Done counts only that pass.
    m_total = total;
    m_done = 0;
    m_batch.Start(0);
}

void PierCounter::Step(std::int64_t done, std::string_view current)
{
    m_done = done;
    m_station->setText(QString::fromUtf8(current.data(), static_cast<qsizetype>(current.size())));
    m_number->setText(m_numberText(done, m_total));
    m_batch.Step(0);
}

} // namespace qv::bridge
