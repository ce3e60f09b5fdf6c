/*
 * A Qt form for the vertical-curve parameter file: three signed number boxes for station,
 * elevation and radius, a ParameterList of the stored records, and two buttons. Picking a stored
 * record fills the boxes with its first three fields. 添加数据 appends the typed triple to the current
 * project's 竖曲线参数.txt and rereads the list. 查看线元 opens that file through the user service. File()
 * asks the workspace for the path on each use, so every action uses the project that is current at
 * that moment.
 */
#include "project/vertical_curve_editor_screen.h"

#include "project/app_context.h"
#include "project/editor_lines.h"
#include "project/parameter_list.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::project {

namespace {
const QString kFileName = QStringLiteral("竖曲线参数.txt");
} // namespace

VerticalCurveEditorScreen::VerticalCurveEditorScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("竖曲线"));
    setWindowTitle(QStringLiteral("竖曲线参数编辑"));

    m_station = ui::NamedNumberBox(QStringLiteral("K"), ui::NumberBox::Sign::Signed);
    m_elevation = ui::NamedNumberBox(QStringLiteral("H"), ui::NumberBox::Sign::Signed);
    m_radius = ui::NamedNumberBox(QStringLiteral("R"), ui::NumberBox::Sign::Signed);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("变坡点桩号"), m_station);
    form->addRow(QStringLiteral("变坡点高程"), m_elevation);
    form->addRow(QStringLiteral("变坡点半径"), m_radius);

    m_records = new ParameterList(
        3, 24, QStringLiteral("Label4"),
        [this](const QStringList& fields) {
            // QStringList::value gives an empty string past the end, so a record with fewer than
            // three fields clears the boxes it lacks.
            m_station->setText(fields.value(0));
            m_elevation->setText(fields.value(1));
            m_radius->setText(fields.value(2));
        },
        this);

    auto* add = new QPushButton(QStringLiteral("添加数据(&A)"));
    add->setObjectName(QStringLiteral("添加数据"));
    ui::PressOnEnter(add, { m_station, m_elevation, m_radius });
    auto* view = new QPushButton(QStringLiteral("查看线元(&Z)"));
    view->setObjectName(QStringLiteral("查看线元"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(view);

    auto* note = new QLabel(QStringLiteral(
        "说明：起点和终点必须在直线上并且变坡点半径输入0，折点的变坡点半径输入0，竖曲线数据库至少需要2条数据。"));
    note->setObjectName(QStringLiteral("Label5"));
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_records->Row());
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(note);
    setMinimumWidth(380);

    connect(add, &QPushButton::clicked, this, &VerticalCurveEditorScreen::AddPoint);
    // The path is taken at the click, so the file shown belongs to the project current then, not
    // at construction.
    connect(view, &QPushButton::clicked, this, [this] { m_context.services.user.EditTextFile(ui::ToFsPath(File())); });

    // The list is loaded once here; AddPoint reloads it after each attempt.
    m_records->Open(File());
}

QString VerticalCurveEditorScreen::File() const
{
    return m_context.workspace.ParameterFile(kFileName);
}

void VerticalCurveEditorScreen::AddPoint()
{
    auto& user = m_context.services.user;
    const std::vector<std::string> texts { m_station->text().toStdString(), m_elevation->text().toStdString(),
        m_radius->text().toStdString() };
    // All three texts must be non-empty. Otherwise the user is told, and the code below still
    // clears the boxes and rereads the list.
    if (texts[0].empty() || texts[1].empty() || texts[2].empty()) {
        user.Message("错误提示", kProfileMissingText);
    } else {
        // When nothing was stored, the typed point stays in the boxes for another try.
        if (!AppendRecord(File(), texts, user))
            return;
        user.Message("提示", kRecordAddedText);
    }
    // Both the missing-field path and a stored point end here. The list is reread from the file so
    // it shows the newly appended point.
    m_station->clear();
    m_elevation->clear();
    m_radius->clear();
    m_records->Reload(File());
}

} // namespace qv::project
