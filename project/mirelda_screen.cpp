/*
 * Builds the screen that drives the Mirelda exchange: a route-name field, a choice between the
 * intersection and element methods for the horizontal curve, four buttons, a note and a website
 * link. The buttons pass the work to the workbook module. One opens the workbook in the data root,
 * creating it if needed. One converts it using the typed route name and the chosen method, one
 * opens the data root, and one closes the screen. The output folder under the data root is made
 * while the screen is built, so it exists before any conversion. This widget's event filter
 * watches the link label and starts the website through the context's launcher.
 */
#include "project/mirelda_screen.h"

#include "project/app_context.h"
#include "project/mirelda_workbook.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qv::project {

MireldaScreen::MireldaScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    // The main screen finds each screen by its objectName, so this name must stay as it is for the
    // screen's button to find it.
    setObjectName(QStringLiteral("Mirelda参数"));
    setWindowTitle(QStringLiteral("道路Mirelda参数编辑电脑版V1.4"));

    m_route = new QLineEdit;
    m_route->setObjectName(QStringLiteral("XMXL"));
    // The route name becomes a folder name: no blanks.
    m_route->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]*")), m_route));
    auto* routeRow = new QHBoxLayout;
    routeRow->addWidget(new QLabel(QStringLiteral("路线名称:")));
    routeRow->addWidget(m_route, 1);

    auto* choice = new QGroupBox(QStringLiteral("平曲线选择"));
    m_intersections = new QRadioButton(QStringLiteral("交点法"));
    m_intersections->setObjectName(QStringLiteral("Option1"));
    auto* elements = new QRadioButton(QStringLiteral("线元法"));
    elements->setObjectName(QStringLiteral("Option2"));
    // Convert reads only this button's state, which is why the element button needs no member.
    m_intersections->setChecked(true);
    auto* choiceRow = new QHBoxLayout(choice);
    choiceRow->addWidget(m_intersections);
    choiceRow->addWidget(elements);

    QPushButton* edit = ui::NamedButton(QStringLiteral("输入Excel数据"), QStringLiteral("Excel参数录入"));
    QPushButton* convert = ui::NamedButton(QStringLiteral("生成文本"), QStringLiteral("生成参数文件"));
    QPushButton* view = ui::NamedButton(QStringLiteral("查看"), QStringLiteral("查看"));
    QPushButton* quit = ui::NamedButton(QStringLiteral("退出"), QStringLiteral("退出"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { edit, convert, view, quit })
        buttons->addWidget(button);

    auto* note = new QLabel(
        QStringLiteral("注:将Quorvane目录下生成的[参数文件]复制到手机SD卡,在Mirelda左侧项目下[一键导入参数]即可"));
    note->setObjectName(QStringLiteral("Label6"));
    note->setWordWrap(true);
    auto* website = new QLabel(QStringLiteral("<a href=\"%1\">Mirelda 网站</a>").arg(kMireldaWebsite));
    website->setObjectName(QStringLiteral("Label7"));
    website->setCursor(Qt::PointingHandCursor);
    // Clicks on the label are handled in eventFilter; the label's own link text only shows the
    // link.
    website->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(routeRow);
    layout->addWidget(choice);
    layout->addLayout(buttons);
    layout->addWidget(note);
    layout->addWidget(website, 0, Qt::AlignRight);
    setMinimumWidth(460);

    // The edit button's lambda captures this path by value, so it keeps the data root as it was at
    // construction, while Convert reads the data root again on each click.
    const std::filesystem::path dataRoot = ui::ToFsPath(m_context.workspace.DataRoot());
    // mkpath also succeeds when the folder already exists, so reopening the screen is harmless.
    QDir().mkpath(
        m_context.workspace.DataRoot() + QStringLiteral("/") + QString::fromUtf8(kMireldaOutputFolder.data()));
    connect(edit, &QPushButton::clicked, this,
        [this, dataRoot] { OpenMireldaWorkbook(dataRoot, m_context.services.user); });
    connect(convert, &QPushButton::clicked, this, &MireldaScreen::Convert);
    connect(view, &QPushButton::clicked, this,
        [this] { m_context.services.user.OpenFolder(m_context.workspace.Paths().DataRoot()); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

bool MireldaScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The label is matched by its objectName, so renaming Label7 would leave the link dead. The
    // site opens on release, and returning true keeps the event from reaching the label.
    if (watched->objectName() == QStringLiteral("Label7") && event->type() == QEvent::MouseButtonRelease) {
        m_context.services.launcher.StartCommand(QStringLiteral("xdg-open"), { kMireldaWebsite });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MireldaScreen::Convert()
{
    // The route name goes as typed, since the validator refuses only blanks;
    // ConvertMireldaWorkbook itself rejects an empty or unsafe name and reports it through the
    // user port.
    ConvertMireldaWorkbook(ui::ToFsPath(m_context.workspace.DataRoot()), m_route->text().toStdString(),
        m_intersections->isChecked() ? AlignmentSource::PointsOfIntersection : AlignmentSource::LineElements,
        m_context.mxk, m_context.services.user);
}

} // namespace qv::project
