/*
 * Builds the cross-section editor as two like groups, one for widths and one for cross slopes,
 * each with a station box, three value boxes, a left/right choice and an add button. BuildTable
 * fills a Table member and connects its button to Append, which gets that Table by reference.
 * Append reads the four box texts, needs the station and the first value, picks the left or right
 * file from the left button, and appends the texts as one record through AppendRecord.
 */
#include "project/cross_section_editor_screen.h"

#include "project/app_context.h"
#include "project/editor_lines.h"
#include "project/vertical_curve_editor_screen.h"
#include "ui/screen_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::project {

CrossSectionEditorScreen::CrossSectionEditorScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("横断线"));
    setWindowTitle(QStringLiteral("横断面宽度横坡参数编辑"));

    // Each Table keeps both file names; Append picks one when the button is clicked, so the names
    // only need to be set before then.
    m_widths.leftFile = QStringLiteral("左宽.txt");
    m_widths.rightFile = QStringLiteral("右宽.txt");
    m_slopes.leftFile = QStringLiteral("左横.txt");
    m_slopes.rightFile = QStringLiteral("右横.txt");
    // The width values take Unsigned keys. The slopes below take Signed keys because a slope can
    // be negative, as the note explains. Both stations start empty, so Append refuses a record
    // until a station is typed.
    auto* widths = BuildTable(m_widths, QStringLiteral("左右线宽度"), QStringLiteral("PL"),
        { QStringLiteral("变化桩号"), QStringLiteral("宽度1"), QStringLiteral("宽度2"), QStringLiteral("宽度3") },
        { QString(), QStringLiteral("1"), QStringLiteral("11.25"), QStringLiteral("0.75") }, QStringLiteral("添加宽度"),
        QStringLiteral("左宽"), QStringLiteral("右宽"), QStringLiteral("左宽度"), QStringLiteral("右宽度"),
        ui::NumberBox::Sign::Unsigned);
    auto* slopes = BuildTable(m_slopes, QStringLiteral("左右线横坡"), QStringLiteral("PI"),
        { QStringLiteral("变化桩号"), QStringLiteral("横坡1"), QStringLiteral("横坡2"), QStringLiteral("横坡3") },
        { QString(), QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("-4") }, QStringLiteral("添加横坡"),
        QStringLiteral("左横"), QStringLiteral("右横"), QStringLiteral("左横坡"), QStringLiteral("右横坡"),
        ui::NumberBox::Sign::Signed);
    auto* view = new QPushButton(QStringLiteral("查看文件"));
    view->setObjectName(QStringLiteral("查看文件"));
    connect(view, &QPushButton::clicked, this,
        [this] { m_context.services.user.OpenFolder(m_context.workspace.Paths().ParameterFolder()); });
    auto* note = new QLabel(
        QStringLiteral("说明:横坡模块和宽度模块相对应,横坡值内高外低为负,即中桩向边桩为下坡方向。例如:-2表示标准横坡2%,"
                       "边桩比设计中桩低。内高外低5%横坡输入-5:内低外高4%输入4。"));
    note->setObjectName(QStringLiteral("Label9"));
    note->setWordWrap(true);

    auto* tables = new QHBoxLayout;
    tables->addWidget(widths);
    tables->addWidget(slopes);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(view);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tables);
    layout->addLayout(bottom);
}

QWidget* CrossSectionEditorScreen::BuildTable(Table& table, const QString& title, const QString& prefix,
    const QStringList& captions, const QStringList& defaults, const QString& addName, const QString& leftName,
    const QString& rightName, const QString& leftCaption, const QString& rightCaption, ui::NumberBox::Sign valueKeys)
{
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    // Both buttons become children of the group box, so they switch each other off within this
    // table only. Append reads only left->isChecked(), so the right button is not kept.
    table.left = new QRadioButton(leftCaption);
    table.left->setObjectName(leftName);
    table.left->setChecked(true);
    auto* right = new QRadioButton(rightCaption);
    right->setObjectName(rightName);
    grid->addWidget(table.left, 0, 0);
    grid->addWidget(right, 0, 1);
    // The box names are the prefix plus the index, e.g. PL0…PL3 for widths and PI0…PI3 for slopes;
    // rows 1–4 hold them under the caption labels.
    for (int i = 0; i < 4; ++i) {
        // The station may be negative; widths cannot (their boxes refuse the sign keys).
        table.boxes[i] = ui::NamedNumberBox(
            prefix + QString::number(i), i == 0 ? ui::NumberBox::Sign::Signed : valueKeys, defaults[i]);
        grid->addWidget(new QLabel(captions[i]), i + 1, 0);
        grid->addWidget(table.boxes[i], i + 1, 1);
    }
    auto* add = new QPushButton(addName);
    add->setObjectName(addName);
    // Row 5 spans both columns, below the four boxes.
    grid->addWidget(add, 5, 0, 1, 2);
    // `table` is m_widths or m_slopes, members of this screen, so the reference lives as long as
    // the button.
    connect(add, &QPushButton::clicked, this, [this, &table] { Append(table); });
    return group;
}

void CrossSectionEditorScreen::Append(const Table& table)
{
    auto& user = m_context.services.user;
    std::vector<std::string> texts;
    for (auto* box : table.boxes)
        texts.push_back(box->text().toStdString());
    // Only the station and the first value are required; an empty second or third value is passed
    // on as an empty text.
    if (texts[0].empty() || texts[1].empty()) {
        user.Message("错误提示", kSectionMissingText);
        return;
    }
    const QString file = m_context.workspace.ParameterFile(table.left->isChecked() ? table.leftFile : table.rightFile);
    // AppendRecord has already told the user why it failed, so only success is announced here.
    if (!AppendRecord(file, texts, user))
        return;
    user.Message("提示", kRecordAddedText);
}

} // namespace qv::project
