/*
 * Keeps a drop-down of a parameter file's lines in step with a position label and the 输入 check
 * box, and hands the chosen line, split into fields, to the screen's fill callback. Open and
 * Reload both go through List, which replaces the entries, and then Select, which updates the
 * label and calls the fill unless 输入 is ticked.
 */
#include "project/parameter_list.h"

#include "files/text_file.h"
#include "project/editor_lines.h"
#include "ui/fs_path.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace qv::project {

ParameterList::ParameterList(int fieldCount, int minimumContents, const QString& positionName,
    std::function<void(const QStringList&)> fill, QObject* parent)
    : QObject(parent), m_combo(new QComboBox), m_position(new QLabel),
      m_inputMode(new QCheckBox(QStringLiteral("输入"))), m_row(new QHBoxLayout), m_fieldCount(fieldCount),
      m_fill(std::move(fill))
{
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setMinimumContentsLength(minimumContents);
    m_position->setObjectName(positionName);
    m_inputMode->setObjectName(QStringLiteral("Check1"));
    m_row->addWidget(m_combo, 1);
    m_row->addWidget(m_position);
    m_row->addWidget(m_inputMode);
    // Only a pick made by the user arrives here; while 输入 is ticked the typed boxes are kept and
    // the position label is not updated either.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (!m_inputMode->isChecked())
            Select(index);
    });
}

bool ParameterList::List(const QString& file)
{
    const auto lines = files::ReadLines(ui::ToFsPath(file));
    if (lines.status == files::FileStatus::Missing)
        return false;
    m_combo->clear();
    for (const auto& line : lines.lines)
        m_combo->addItem(QString::fromStdString(line));
    return true;
}

void ParameterList::Open(const QString& file)
{
    // Cleared before List because List returns before clearing when the file is missing, and the
    // previous file's lines must not stay listed.
    m_combo->clear();
    if (!List(file)) {
        m_inputMode->setChecked(true);
        m_position->clear();
        return;
    }
    m_inputMode->setChecked(false);
    Select(0);
}

void ParameterList::Reload(const QString& file)
{
    if (List(file))
        Select(0);
}

void ParameterList::Select(int index)
{
    // An empty list or an index out of range shows 0/count, e.g. 0/0, and fills nothing.
    if (index < 0 || index >= m_combo->count()) {
        m_position->setText(QStringLiteral("0/%1").arg(m_combo->count()));
        return;
    }
    m_combo->setCurrentIndex(index);
    m_position->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_combo->count()));
    // The label is updated even in input mode; only the fill callback is held back.
    if (m_inputMode->isChecked())
        return;
    QStringList fields;
    for (const auto& field : SplitListLine(m_combo->itemText(index).toStdString(), m_fieldCount))
        fields << QString::fromStdString(field);
    m_fill(fields);
}

} // namespace qv::project
