/*
 * Builds the route-data screen and routes each button to a workspace or exchange call. Every
 * action first passes NeedProject, which shows a hint and stops when no project is open. The
 * workbook buttons hand the project's parameter folder and station prefix to the export and import
 * functions; the LandXML buttons ask for a file through the file dialogs, then run the LandXML
 * exchange on the parameter folder.
 */
#include "project/route_data_screen.h"

#include "project/app_context.h"
#include "project/landxml_exchange.h"
#include "project/route_data_workbook.h"
#include "ui/fs_path.h"
#include "ui/screen_host.h"
#include "ui/screen_widgets.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::project {

RouteDataScreen::RouteDataScreen(AppContext& context, ui::ScreenHost& screens, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("参数"));
    setWindowTitle(QStringLiteral("线路设计参数数据录入"));

    auto* title = new QLabel(QStringLiteral("Quorvane--线路数据输入"));
    title->setObjectName(QStringLiteral("标题"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto* editors = new QGridLayout;
    // Each editor button: object name, caption, and the screen key opened through `screens`; the
    // third button opens 横断线 although its caption reads 超高加宽.
    const struct {
        const char* name;
        const char* caption;
        const char* screen;
    } openers[]
        = { { "平曲1", "平曲线", "平曲线" }, { "竖曲1", "竖曲线", "竖曲线" }, { "超高加宽1", "超高加宽", "横断线" } };
    int column = 0;
    for (const auto& opener : openers) {
        QPushButton* button = ui::NamedButton(QString::fromUtf8(opener.name), QString::fromUtf8(opener.caption));
        const QString screen = QString::fromUtf8(opener.screen);
        // Checked once here; an editor registered later does not enable its button.
        button->setEnabled(screens.IsRegistered(screen));
        // `screens` is captured by reference, so it must outlive this screen.
        connect(button, &QPushButton::clicked, this, [this, &screens, screen] {
            if (NeedProject())
                screens.Open(screen);
        });
        editors->addWidget(button, 0, column++);
    }
    QPushButton* folder = ui::NamedButton(QStringLiteral("参数1"), QStringLiteral("参数文件"));
    editors->addWidget(folder, 0, column);
    connect(folder, &QPushButton::clicked, this, [this] {
        if (NeedProject())
            m_context.services.user.OpenFolder(m_context.workspace.Paths().ParameterFolder());
    });

    QPushButton* exportButton
        = ui::NamedButton(QStringLiteral("生成参数"), QStringLiteral("平竖横宽数据生成Excel表格"));
    QPushButton* importButton
        = ui::NamedButton(QStringLiteral("生成文本"), QStringLiteral("Excel表格数据生成txt文本参数"));
    for (QPushButton* button : { exportButton, importButton })
        button->setMinimumHeight(button->sizeHint().height() * 3 / 2);
    connect(exportButton, &QPushButton::clicked, this, &RouteDataScreen::Export);
    connect(importButton, &QPushButton::clicked, this, &RouteDataScreen::Import);
    QPushButton* landXmlImport = ui::NamedButton(QStringLiteral("导入LandXML"));
    QPushButton* landXmlExport = ui::NamedButton(QStringLiteral("导出LandXML"));
    connect(landXmlImport, &QPushButton::clicked, this, &RouteDataScreen::ImportLandXml);
    connect(landXmlExport, &QPushButton::clicked, this, &RouteDataScreen::ExportLandXml);
    auto* landXml = new QHBoxLayout;
    landXml->addWidget(landXmlImport);
    landXml->addWidget(landXmlExport);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addLayout(editors);
    layout->addWidget(exportButton);
    layout->addWidget(importButton);
    layout->addLayout(landXml);
    setMinimumWidth(420);
}

// Shared guard for every button: true with an open project, otherwise an info message and false.
bool RouteDataScreen::NeedProject()
{
    if (m_context.workspace.HasProject())
        return true;
    m_context.services.messages.Info(QStringLiteral("请选择一个项目！"), QStringLiteral("提示"));
    return false;
}

void RouteDataScreen::Export()
{
    if (!NeedProject())
        return;
    // The place pairs the parameter folder with the station prefix used in the workbook's station
    // texts.
    ExportRouteData(
        { ui::ToFsPath(m_context.workspace.ParameterFolder()), m_context.workspace.StationPrefix().toStdString() },
        m_context.services.user);
}

void RouteDataScreen::Import()
{
    if (!NeedProject())
        return;
    ImportRouteData(
        { ui::ToFsPath(m_context.workspace.ParameterFolder()), m_context.workspace.StationPrefix().toStdString() },
        m_context.mxk, m_context.services.user);
}

void RouteDataScreen::ImportLandXml()
{
    if (!NeedProject())
        return;
    // Starts in the parameter folder; a cancelled dialog returns an empty name and ends the import
    // at the next check.
    const QString file = m_context.services.fileDialogs.OpenFileName(
        QStringLiteral("导入LandXML"), m_context.workspace.ParameterFolder(), QString::fromUtf8(kLandXmlFilter));
    if (file.isEmpty())
        return;
    const std::filesystem::path path = ui::ToFsPath(file);
    // The user picks one of the file's alignment names; an empty optional becomes an empty name in
    // the import request.
    const std::optional<std::string> alignment
        = AskLandXmlAlignment(LandXmlAlignmentNames(path), m_context.services.user);
    // A file whose alignments cannot be listed is read anyway, so its fault is told.
    RunLandXmlImport({ path, ui::ToFsPath(m_context.workspace.ParameterFolder()), alignment.value_or(std::string()) },
        m_context.services.user);
}

void RouteDataScreen::ExportLandXml()
{
    if (!NeedProject())
        return;
    const QString project = m_context.workspace.CurrentProject();
    // Suggests the parameter file named after the project plus .xml, e.g. project 东线 gives 东线.xml.
    const QString file = m_context.services.fileDialogs.SaveFileName(QStringLiteral("导出LandXML"),
        m_context.workspace.ParameterFile(project + QStringLiteral(".xml")), QString::fromUtf8(kLandXmlFilter));
    if (file.isEmpty())
        return;
    // Read once so the date and time texts come from the same instant and cannot straddle
    // midnight.
    const QDateTime now = m_context.services.clock.Now();
    RunLandXmlExport({ ui::ToFsPath(m_context.workspace.ParameterFolder()), ui::ToFsPath(file), project.toStdString(),
                         now.toString(QStringLiteral("yyyy-MM-dd")).toStdString(),
                         now.toString(QStringLiteral("HH:mm:ss")).toStdString() },
        m_context.services.user);
}

} // namespace qv::project
