/*
 * Builds three small tool windows. The shutdown screen plans its command with PlanShutdown or
 * CancelShutdownCommand and starts it through Start. The site browser passes typed or chosen
 * addresses to PlanSiteOpening, hands accepted ones to the desktop opener and reports the result
 * in its page label. The about box shows the version history and closes on a click. The first two
 * act through the Services reference given at construction, which has to outlive them.
 */
#include "tools/small_screens.h"

#include "tools/shutdown.h"
#include "tools/site_browser.h"
#include "ui/screen_widgets.h"
#include "ui/services.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace qv::tools {

namespace {

/// The desktop's opener of web addresses, started with the address as its one argument.
const QString kBrowserOpener = QStringLiteral("xdg-open");
const QString kBrowserCaption = QStringLiteral("Quorvane浏览器");
/// The smallest browser window: 15000 × 8000 twips.
constexpr int kBrowserMinWidth = 1000;
// 15000 × 8000 twips at 15 twips per pixel: 15000 / 15 = 1000 and 8000 / 15 ≈ 533.
constexpr int kBrowserMinHeight = 533;

/// Starts a system command. Its program usually lives in a system folder that a user's search
/// path leaves out (/usr/sbin/shutdown), so those folders are looked in too.
void Start(ui::Launcher& launcher, const Command& command)
{
    const QString name = QString::fromStdString(command.program);
    // The search path is tried first, then the system folders; when both fail, the bare name is
    // passed to the launcher as it is.
    QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(name, { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
    QStringList arguments;
    for (const std::string& argument : command.arguments)
        arguments << QString::fromStdString(argument);
    launcher.StartCommand(program.isEmpty() ? name : program, arguments);
}

const char* const kVersionHistory = R"(Quorvane 版本历史

%1
  · 项目工作区：数据文件夹、项目的新建与删除、桩号前缀、项目里程范围。
  · 线元法计算核心：平曲线（直线、圆曲线、缓和曲线）、竖曲线、横断面、断链与反算桩号。
  · 参数编辑器，线路参数工作簿的导出与导入，外部测量软件参数表的转换。
  · 三维计算与批量坐标表，反算桩号与测点展绘，平面图与批量成图；自带绘图窗口，图形存为 DXF。
  · 平交路叉口：四个路口圆弧的切点、圆心与交点，绘图与逐桩坐标表。
  · 测量小工具：圆角弧弦高、圆弧坐标与批量坐标表、五金建材重量。
  · 定时关机、测量网站导航（在系统浏览器中打开）。
  · 命令行工具 quorvane-cli：同一套计算，可供脚本与批处理调用。

（单击本文字关闭）)";

} // namespace

ShutdownScreen::ShutdownScreen(ui::Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("定时关机"));
    setWindowTitle(QStringLiteral("定时关机"));
    // The countdown box starts at 1800 seconds; its raw text goes to PlanShutdown, which does its
    // own checking.
    m_countdown = ui::NamedNumberBox(QStringLiteral("S"), ui::NumberBox::Sign::Signed, QStringLiteral("1800"));
    QPushButton* schedule = ui::NamedButton(QStringLiteral("倒计时关机"));
    QPushButton* cancel = ui::NamedButton(QStringLiteral("取消"), QStringLiteral("取消关机"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("倒计时时长(秒):")));
    row->addWidget(m_countdown);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(schedule);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(schedule, &QPushButton::clicked, this, [this] {
        // A refused countdown has already been reported by PlanShutdown, so nothing is started and
        // nothing more is said.
        if (const std::optional<Command> command = PlanShutdown(m_countdown->text().toStdString(), m_services.user))
            Start(m_services.launcher, *command);
    });
    // Cancel starts shutdown -c at once, whether or not a shutdown is pending.
    connect(cancel, &QPushButton::clicked, this, [this] { Start(m_services.launcher, CancelShutdownCommand()); });
}

SiteBrowserScreen::SiteBrowserScreen(ui::Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("浏览器"));
    setWindowTitle(kBrowserCaption);
    setMinimumSize(kBrowserMinWidth, kBrowserMinHeight);

    QPushButton* home = ui::NamedButton(QStringLiteral("主页"), QStringLiteral("<主页>"));
    m_address = new QComboBox;
    m_address->setObjectName(QStringLiteral("Combo1"));
    m_address->setEditable(true);
    // NoInsert keeps typed addresses out of the list, so its indices keep matching SiteEntries(),
    // which the activated handler relies on.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    for (std::string_view entry : SiteEntries())
        m_address->addItem(ui::ToQString(entry));
    // No entry is selected at first, so the box shows the start address instead of the first site.
    m_address->setCurrentIndex(-1);
    m_address->setEditText(ui::ToQString(kStartAddress));
    QPushButton* go = ui::NamedButton(QStringLiteral("跳转"), QStringLiteral(">> 跳转"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(home);
    bar->addWidget(m_address, 1);
    bar->addWidget(go);

    m_page = ui::NamedLabel(QStringLiteral("页面"));
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setWordWrap(true);
    m_page->setFrameShape(QFrame::StyledPanel);
    m_page->setText(QStringLiteral("选择或输入网址后按“>> 跳转”，网页将在系统默认浏览器中打开。"));
    QLabel* author = ui::NamedLabel(QStringLiteral("Label1"));
    author->setText(QStringLiteral("Quorvane 测量网站导航"));
    QLabel* footer = ui::NamedLabel(QStringLiteral("Label2"));
    footer->setText(QStringLiteral("提供工程新闻及软件的下载。内容由网络搜集整理，既可供大家使用，又可帮作者宣传，"
                                   "共同促进测量事业的蓬勃发展！【如无法打开下载，请复制连接到默认浏览器运行】"));
    footer->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(author);
    bottom->addWidget(footer, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_page, 1);
    layout->addLayout(bottom);

    connect(home, &QPushButton::clicked, this, [this] { Open(ui::ToQString(kHomeAddress)); });
    connect(go, &QPushButton::clicked, this, [this] { Open(m_address->currentText()); });
    // Pressing Enter in the address box acts like clicking 跳转.
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, go, &QPushButton::click);
    connect(m_address, &QComboBox::activated, this, [this](int index) {
        // The entry's site name goes; its address stays in the box and opens.
        const QString address = ui::ToQString(EntryAddress(SiteEntries()[static_cast<std::size_t>(index)]));
        m_address->setEditText(address);
        Open(address);
    });
}

void SiteBrowserScreen::Open(const QString& typed)
{
    const std::optional<std::string> address = PlanSiteOpening(typed.toStdString(), m_services.user);
    if (!address)
        return;
    const QString page = QString::fromStdString(*address);
    m_address->setEditText(page);
    // The title changes whether or not the opener starts.
    setWindowTitle(page + QStringLiteral("   ——  ") + kBrowserCaption);
    if (m_services.launcher.StartCommand(kBrowserOpener, { page }))
        m_page->setText(QStringLiteral("已在系统默认浏览器中打开：\n%1").arg(page));
    else
        m_page->setText(QStringLiteral("无法启动系统默认浏览器，请复制网址到浏览器中打开：\n%1").arg(page));
}

AboutScreen::AboutScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("关于"));
    setWindowTitle(QStringLiteral("Quorvane-关于"));
    // The history is UTF-8 text; arg fills its %1 with the version.
    auto* text = new QPlainTextEdit(QString::fromUtf8(kVersionHistory).arg(QStringLiteral(QUORVANE_VERSION)));
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    // A plain text edit receives its mouse events on its viewport, not on the edit itself, so the
    // filter watches the viewport.
    text->viewport()->installEventFilter(this);
    text->viewport()->setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    resize(560, 360);
}

bool AboutScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // Any mouse release on the text closes the window; returning true keeps the edit from
        // handling the click.
        close();
        return true;
    }
    // All other events take their usual course.
    return QWidget::eventFilter(watched, event);
}

} // namespace qv::tools
