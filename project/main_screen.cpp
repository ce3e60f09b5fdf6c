/*
 * Builds the program's main window: a project box with the chooser, new and delete buttons, the
 * station prefix and the current project's station ranges; two grids of buttons that open route
 * and tool screens; menus; and a footer with the user name and a clock refreshed each second.
 * Every button and menu action is recorded as an Opener keyed by screen name, and UpdateOpeners
 * enables each one only when m_screens has that screen registered. Project changes go through the
 * workspace and then TellProjectScreens, which moves each project-bound screen to the new project
 * or dismisses it when none is left. The context points at this window's screen set from
 * construction until the destructor clears it.
 */
#include "project/main_screen.h"

#include "engine/mxk.h"
#include "engine/station_ranges.h"
#include "files/gbk.h"
#include "files/text_file.h"
#include "ui/fs_path.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <QFileInfo>

namespace qv::project {

namespace {

const QString kNoticeTitle = QStringLiteral("提示");
const QString kErrorTitle = QStringLiteral("错误提示");
const QString kChooseProject = QStringLiteral("请选择一个项目！");
const QString kBanner = QStringLiteral("测量员，欢迎使用！");
const QString kClosingTitle = QStringLiteral("退出");
const QString kClosingNote = QStringLiteral("确定要退出吗？\n打开的计算窗口会一并关闭，请先保存好数据。");

// Characters 5 to 34 (1-based) of the second field make the user name.
constexpr qsizetype kUserNameStart = 4;
// Thirty characters at most are taken from the fifth character on; a shorter field gives what is
// there.
constexpr qsizetype kUserNameLength = 30;

constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 34;

// Trims first, then drops one pair of surrounding quotes: ` "AB" ` gives AB. A lone quote (size 1)
// is kept as it is.
QString Unquoted(QString field)
{
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2);
    return field;
}

} // namespace

// Returns a null QString when the file is missing or unreadable, but an empty non-null one when it
// is read and holds no name; the constructor shows the banner only for null. Example: the text
// X,"ABCD李四" splits into X and "ABCD李四", unquotes to ABCD李四, and mid(4, 30) gives 李四.
QString UserNameFromFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    const files::BytesResult read = files::ReadBytes(ui::ToFsPath(path));
    if (read.status != files::FileStatus::Ok)
        return {};
    QString text = QString::fromStdString(files::GbkToUtf8(read.bytes).utf8);
    // \r\n is replaced first so a Windows line end becomes one newline rather than two; any lone
    // \r left is then turned into a newline.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Commas and newlines split alike, so the second field is the second value whether it follows
    // a comma or starts the second line.
    const QStringList fields = text.split(QRegularExpression(QStringLiteral("[,\n]")));
    if (fields.size() < 2)
        return QStringLiteral("");
    const QString second = Unquoted(fields[1]);
    // A second field of four characters or fewer has nothing from the fifth on, so the name is
    // empty.
    if (second.size() <= kUserNameStart)
        return QStringLiteral("");
    return second.mid(kUserNameStart, kUserNameLength);
}

// Gives the Chinese short date, two spaces, and the long weekday name; no time of day is shown
// although Tick calls this every second.
QString ClockText(const QDateTime& now)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    return chinese.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ")
        + chinese.dayName(now.date().dayOfWeek(), QLocale::LongFormat);
}

MainScreen::MainScreen(AppContext& context, const QString& userNameFile, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_screens(context.services.busy)
{
    setObjectName(QStringLiteral("Quorvane"));
    setWindowTitle(QStringLiteral("Quorvane ") + QStringLiteral(QUORVANE_VERSION));
    // Set before any screen can be opened, and cleared again in the destructor.
    m_context.screens = &m_screens;
    BuildWindow();

    // Start: prefix K, the data folder and its project list, the chooser, the user name.
    m_context.workspace.SetStationPrefix(kDefaultStationPrefix);
    // A failed Prepare is reported as critical, but the window still loads whatever project list
    // the workspace gives.
    if (!m_context.workspace.Prepare())
        m_context.services.messages.Info(
            QStringLiteral("无法创建数据文件夹或项目列表：") + m_context.workspace.ProjectListFile(), kErrorTitle,
            ui::MessageIcon::Critical);
    ReloadProjects();
    const QString user = UserNameFromFile(userNameFile);
    // Only a null name falls back to the banner; an empty one leaves the label blank.
    m_userName->setText(user.isNull() ? kBanner : user);
    m_prefixHint->hide();
    // One tick before the timer starts, so the clock is not blank for its first second.
    Tick();
    m_timer->start();
    // Runs after BuildWindow because the openers are collected while the buttons and menus are
    // built.
    UpdateOpeners();
}

MainScreen::~MainScreen()
{
    m_context.screens = nullptr;
}

// A project-bound screen opens only with a project chosen; otherwise NeedProject shows its notice
// and nullptr is returned. Other screens go straight to m_screens.Open.
QWidget* MainScreen::OpenScreen(const QString& objectName)
{
    if (m_screens.NeedsProject(objectName) && !NeedProject())
        return nullptr;
    return m_screens.Open(objectName);
}

void MainScreen::BuildWindow()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    // Mouse tracking delivers MouseMove without a pressed button, which eventFilter uses to hide
    // the prefix hint when the pointer moves over the background.
    central->setMouseTracking(true);
    central->installEventFilter(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->setSpacing(10);
    layout->addWidget(BuildProjectBox());
    layout->addWidget(BuildRouteBox());
    layout->addWidget(BuildToolBox());

    auto* footer = new QHBoxLayout;
    auto* userCaption = new QLabel(QStringLiteral("用户名:"), central);
    userCaption->setObjectName(QStringLiteral("Label1"));
    m_userName = new QLabel(central);
    m_userName->setObjectName(QStringLiteral("Label2"));
    m_clock = new QLabel(central);
    m_clock->setObjectName(QStringLiteral("Label4"));
    footer->addWidget(userCaption);
    footer->addWidget(m_userName);
    footer->addStretch();
    footer->addWidget(m_clock);
    layout->addLayout(footer);

    m_siteLink = new QLabel(QStringLiteral("→<<工程测量专业网站及软件集中营平台浏览器>>←"), central);
    m_siteLink->setObjectName(QStringLiteral("Label8"));
    m_siteLink->setAlignment(Qt::AlignCenter);
    m_siteLink->setCursor(Qt::PointingHandCursor);
    // The link is a QLabel, so its click is caught in eventFilter on MouseButtonRelease.
    m_siteLink->installEventFilter(this);
    // The link takes the widget slot of an Opener, so UpdateOpeners enables it only when the
    // browser screen is registered.
    m_openers.push_back({ QStringLiteral("浏览器"), m_siteLink, nullptr });
    layout->addWidget(m_siteLink);
    setCentralWidget(central);
    setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &MainScreen::Tick);

    BuildMenus();
}

QWidget* MainScreen::BuildProjectBox()
{
    auto* box = new QGroupBox(QStringLiteral("项目"));
    box->setObjectName(QStringLiteral("项目框"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);

    m_projects = new QComboBox(box);
    m_projects->setObjectName(QStringLiteral("Combo1"));
    // Editable so a new project name can be typed for the 新建 button; NoInsert keeps typed text out
    // of the list, which only ReloadProjects fills.
    m_projects->setEditable(true);
    m_projects->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: a new name must not silently grow into an existing one.
    m_projects->setCompleter(nullptr);
    m_projects->lineEdit()->setPlaceholderText(QStringLiteral("请选择项目！"));
    // Project names never hold a space: typed or pasted, it is refused.
    m_projects->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]*")), m_projects));
    m_projects->setMinimumWidth(220);
    m_projects->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // activated fires only on a user's choice, not on the setCurrentIndex in ReloadProjects, so
    // reloading the list never opens a project.
    connect(m_projects, &QComboBox::activated, this, &MainScreen::ChooseProject);

    auto* create = new QPushButton(QStringLiteral("新建"), box);
    create->setObjectName(QStringLiteral("新建项目"));
    connect(create, &QPushButton::clicked, this, &MainScreen::CreateProject);
    auto* remove = new QPushButton(QStringLiteral("删除"), box);
    remove->setObjectName(QStringLiteral("删除项目"));
    connect(remove, &QPushButton::clicked, this, &MainScreen::DeleteProject);

    // textChanged also fires on programmatic setText, so PrefixChanged re-enters itself: clearing
    // the box sets the default prefix, which arrives again as a non-empty text and is stored.
    m_prefix = new QLineEdit(kDefaultStationPrefix, box);
    m_prefix->setObjectName(QStringLiteral("Text1"));
    m_prefix->setToolTip(QStringLiteral("桩号前缀"));
    m_prefix->setMaximumWidth(60);
    m_prefix->setMouseTracking(true);
    // Letters and "." only; typing and pasting alike.
    m_prefix->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z.]*")), m_prefix));
    m_prefix->installEventFilter(this);
    connect(m_prefix, &QLineEdit::textChanged, this, &MainScreen::PrefixChanged);

    m_prefixHint = new QLabel(QStringLiteral("桩号前缀"), box);
    m_prefixHint->setObjectName(QStringLiteral("Label3"));
    QSizePolicy keepPlace = m_prefixHint->sizePolicy();
    // The hidden hint keeps its size, so showing and hiding it never shifts the range frame beside
    // it.
    keepPlace.setRetainSizeWhenHidden(true);
    m_prefixHint->setSizePolicy(keepPlace);

    m_alignmentRange = new QLabel(box);
    m_alignmentRange->setObjectName(QStringLiteral("PK"));
    m_profileRange = new QLabel(box);
    m_profileRange->setObjectName(QStringLiteral("SK"));
    auto* rangeFrame = new QFrame(box);
    rangeFrame->setObjectName(QStringLiteral("里程范围"));
    rangeFrame->setFrameShape(QFrame::StyledPanel);
    rangeFrame->setToolTip(QStringLiteral("项目的平曲线与竖曲线里程范围"));
    auto* ranges = new QVBoxLayout(rangeFrame);
    ranges->setContentsMargins(8, 4, 8, 4);
    ranges->setSpacing(2);
    for (QLabel* range : { m_alignmentRange, m_profileRange }) {
        range->setTextInteractionFlags(Qt::TextSelectableByMouse);
        range->setMinimumWidth(220);
        // At least one line of text tall, so an empty range label still keeps its row.
        range->setMinimumHeight(range->fontMetrics().height());
        range->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
        ranges->addWidget(range);
    }

    // Row 0 holds the chooser over three columns and the two buttons; row 1 holds the prefix, its
    // hint and the range frame over columns 2 to 4; only column 2 stretches.
    grid->addWidget(m_projects, 0, 0, 1, 3);
    grid->addWidget(create, 0, 3);
    grid->addWidget(remove, 0, 4);
    grid->addWidget(m_prefix, 1, 0, Qt::AlignTop);
    grid->addWidget(m_prefixHint, 1, 1, Qt::AlignTop);
    grid->addWidget(rangeFrame, 1, 2, 1, 3);
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* MainScreen::BuildRouteBox()
{
    auto* box = new QGroupBox(QStringLiteral("线路计算"));
    box->setObjectName(QStringLiteral("线路计算框"));
    auto* grid = new QGridLayout(box);
    struct Button {
        const char* name;
        const char* screen;
    } const buttons[] = {
        { "线路参数", "参数" },
        { "平面成图", "平面图" },
        { "三维计算", "三维" },
        { "反算桩号", "反算" },
        { "桥梁计算", "桥梁" },
        { "结构计算", "结构" },
        { "路基路面", "路基" },
    };
    // Four buttons to a row: index i goes to row i / 4, column i % 4, so the seven openers take
    // row 0 and three cells of row 1.
    int i = 0;
    for (const Button& b : buttons) {
        const QString name = QString::fromUtf8(b.name);
        grid->addWidget(AddOpenerButton(name, name, QString::fromUtf8(b.screen)), i / 4, i % 4);
        ++i;
    }
    // Index 7 after the loop, so this button lands at row 1, column 3.
    auto* results = new QPushButton(QStringLiteral("计算结果"), box);
    results->setObjectName(QStringLiteral("计算结果"));
    results->setMinimumSize(kButtonWidth, kButtonHeight);
    // Opens a folder, not a screen, so it is no Opener and stays enabled; OpenProjectFolder still
    // requires a project.
    connect(results, &QPushButton::clicked, this, [this] { OpenProjectFolder(m_context.workspace.ResultFolder()); });
    grid->addWidget(results, i / 4, i % 4);
    return box;
}

QWidget* MainScreen::BuildToolBox()
{
    auto* box = new QGroupBox(QStringLiteral("测量小工具"));
    box->setObjectName(QStringLiteral("测量小工具"));
    auto* grid = new QGridLayout(box);
    struct Button {
        const char* name;
        const char* caption;
        const char* screen;
    } const buttons[] = {
        { "坐标正反1", "坐标正反", "正反" },
        { "揪心曲线1", "揪心曲线", "揪心" },
        { "曲线参数1", "缓和曲线A", "曲参" },
        { "计算线元1", "计算线元", "单线元" },
        { "计算结构1", "计算结构", "结构构" },
        { "交点转线元1", "交点转线元", "交点线元" },
        { "圆角弧弦高1", "圆角弧弦高", "弧弦高" },
        { "圆弧坐标1", "圆弧坐标", "圆弧" },
        { "五金建材", "五金建材", "五金" },
        { "Mirelda参数1", "Mirelda参数", "Mirelda参数" },
        { "平交口1", "平交路叉口", "平交口" },
    };
    // The same four-wide grid: eleven buttons fill rows 0 and 1 and three cells of row 2. Object
    // names differ from captions here.
    int i = 0;
    for (const Button& b : buttons) {
        grid->addWidget(
            AddOpenerButton(QString::fromUtf8(b.name), QString::fromUtf8(b.caption), QString::fromUtf8(b.screen)),
            i / 4, i % 4);
        ++i;
    }
    return box;
}

void MainScreen::BuildMenus()
{
    QMenu* main = menuBar()->addMenu(QStringLiteral("菜单(&C)"));
    main->setObjectName(QStringLiteral("菜单"));
    AddOpenerAction(main, QStringLiteral("平曲线参数"), QStringLiteral("平曲线参数"), QStringLiteral("平曲线"));
    AddOpenerAction(main, QStringLiteral("竖曲线参数"), QStringLiteral("竖曲线参数"), QStringLiteral("竖曲线"));
    AddOpenerAction(main, QStringLiteral("横断线参数"), QStringLiteral("横断线参数"), QStringLiteral("横断线"));
    main->addSeparator();
    // Opens the parameter folder directly rather than a screen, so it is no Opener either.
    QAction* parameters = main->addAction(QStringLiteral("参数文件"));
    parameters->setObjectName(QStringLiteral("参数文件"));
    connect(
        parameters, &QAction::triggered, this, [this] { OpenProjectFolder(m_context.workspace.ParameterFolder()); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&G)"));
    tools->setObjectName(QStringLiteral("工具"));
    struct Entry {
        const char* name;
        const char* screen;
    } const entries[] = {
        { "坐标正反", "正反" },
        { "揪心曲线", "揪心" },
        { "曲线参数", "曲参" },
        { "计算结构", "结构构" },
        { "计算线元", "单线元" },
        { "交点转线元", "交点线元" },
        { "圆角弧弦高", "弧弦高" },
        { "圆弧坐标", "圆弧" },
    };
    for (const Entry& e : entries) {
        const QString name = QString::fromUtf8(e.name);
        AddOpenerAction(tools, name, name, QString::fromUtf8(e.screen));
    }

    // A null menu puts the action straight on the menu bar; 网站 opens the same browser screen as
    // the link.
    AddOpenerAction(nullptr, QStringLiteral("网站"), QStringLiteral("网站(&Z)"), QStringLiteral("浏览器"));
    AddOpenerAction(nullptr, QStringLiteral("定时关机1"), QStringLiteral("关机(&D)"), QStringLiteral("定时关机"));
    AddOpenerAction(nullptr, QStringLiteral("关于1"), QStringLiteral("关于(&B)"), QStringLiteral("关于"));
}

QWidget* MainScreen::AddOpenerButton(const QString& name, const QString& caption, const QString& screen)
{
    // Created without a parent; the grid's addWidget places it into the box.
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    // The screen name is captured by value, so each button keeps its own name after this call
    // returns.
    connect(button, &QPushButton::clicked, this, [this, screen] { OpenScreen(screen); });
    m_openers.push_back({ screen, button, nullptr });
    return button;
}

QAction* MainScreen::AddOpenerAction(QMenu* menu, const QString& name, const QString& caption, const QString& screen)
{
    QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, screen] { OpenScreen(screen); });
    m_openers.push_back({ screen, nullptr, action });
    return action;
}

void MainScreen::UpdateOpeners()
{
    // Buttons, the site link and menu actions share one list, so each is enabled from the same
    // registration check.
    for (const Opener& opener : m_openers) {
        const bool available = m_screens.IsRegistered(opener.screen);
        if (opener.button)
            opener.button->setEnabled(available);
        if (opener.action)
            opener.action->setEnabled(available);
    }
    // The site link looks like a link only when it leads somewhere.
    m_siteLink->setStyleSheet(
        m_siteLink->isEnabled() ? QStringLiteral("color: #1a5fb4; text-decoration: underline;") : QString());
}

void MainScreen::ReloadProjects()
{
    // The index and edit text are cleared after filling, so no project appears chosen even when
    // the workspace has a current one; CreateProject puts the name back afterwards.
    m_projects->clear();
    m_projects->addItems(m_context.workspace.ProjectNames());
    m_projects->setCurrentIndex(-1);
    m_projects->setEditText(QString());
}

// A negative index means no item and is ignored.
void MainScreen::ChooseProject(int index)
{
    if (index < 0)
        return;
    const QString name = m_projects->itemText(index);
    // Worked out before SetCurrentProject, after which the current project would always equal the
    // name.
    const bool changed = name != m_context.workspace.CurrentProject();
    // A name refused as a folder name leaves the ranges and the screens as they were.
    if (!m_context.workspace.SetCurrentProject(name)) {
        m_context.services.messages.Info(QStringLiteral("项目名称“") + name
                + QStringLiteral("”不能作为文件夹名称（含有“/”、“\\”或控制字符，或为“.”、“..”），请修改项目名称.txt！"),
            kErrorTitle);
        return;
    }
    RefreshRanges();
    m_context.services.messages.Info(QStringLiteral("【") + name + QStringLiteral("】项目打开成功！"), kNoticeTitle);
    // The same project chosen again leaves the screens as they are: the user's lists and boxes stay.
    if (changed)
        TellProjectScreens();
}

void MainScreen::CreateProject()
{
    // The name is the typed edit text, not a list item; CreateProject in the workspace judges its
    // validity and reports one status.
    const QString name = m_projects->currentText();
    const CreateResult result = m_context.workspace.CreateProject(name);
    ui::MessageService& messages = m_context.services.messages;
    switch (result.status) {
    case CreateStatus::EmptyName:
        messages.Info(QStringLiteral("新建项目名称不能为空！"), kErrorTitle);
        return;
    case CreateStatus::UnsafeName:
        messages.Info(
            QStringLiteral("项目名称不能含有“/”、“\\”或控制字符，也不能是“.”或“..”，请重新输入！"), kErrorTitle);
        return;
    case CreateStatus::Unencodable:
        messages.Info(QString::fromStdString(files::UnencodableMessage(result.detail.toStdString())), kErrorTitle);
        return;
    case CreateStatus::Duplicate:
        messages.Info(QStringLiteral("新建的项目名称与现有的重复，请重新输入！"), kErrorTitle);
        return;
    case CreateStatus::Failed:
        messages.Info(QStringLiteral("新建项目失败：") + result.detail, kErrorTitle, ui::MessageIcon::Critical);
        return;
    case CreateStatus::Created:
        break;
    }
    messages.Info(QStringLiteral("新建项目成功！"), kNoticeTitle);
    // Made current before ReloadProjects, which clears the edit text, so the name is written back
    // after the reload. The ranges are not refreshed here.
    m_context.workspace.SetCurrentProject(name);
    ReloadProjects();
    m_projects->setEditText(name);
    TellProjectScreens();
}

void MainScreen::DeleteProject()
{
    if (!NeedProject())
        return;
    // Cancel leaves the project and every screen untouched.
    if (!m_context.services.messages.OkCancel(
            QStringLiteral("项目文件一旦删除，不可恢复，请先保存项目内的参数和计算结果文件！"),
            QStringLiteral("保存提示"), ui::MessageIcon::Question))
        return;
    m_context.workspace.DeleteCurrentProject();
    ReloadProjects();
    // The ranges of a project that is gone would mislead.
    m_alignmentRange->clear();
    m_profileRange->clear();
    // With no current project left, TellProjectScreens dismisses each project-bound screen.
    TellProjectScreens();
}

void MainScreen::TellProjectScreens()
{
    // A screen of the route shows the project it was opened for and writes into the current one:
    // after a change of project it takes the new one, or leaves when there is none.
    const bool haveProject = !m_context.workspace.CurrentProject().isEmpty();
    for (const QString& screen : m_screens.Names()) {
        if (!m_screens.NeedsProject(screen))
            continue;
        // Screens that do not need a project are skipped and stay open in either case.
        if (haveProject)
            m_screens.ProjectChanged(screen);
        else
            m_screens.Dismiss(screen);
    }
}

void MainScreen::PrefixChanged(const QString& text)
{
    // An empty prefix is never stored: the default is put back and arrives again through
    // textChanged.
    if (text.isEmpty()) {
        m_prefix->setText(kDefaultStationPrefix);
        return;
    }
    // Every station text is written into GBK files: a prefix GBK cannot hold would lose each row.
    if (const files::GbkEncoding encoded = files::Utf8ToGbk(text.toStdString()); !encoded.ok) {
        m_context.services.user.Message("错误提示", files::UnencodableMessage(encoded.badCharacter));
        // Restores the stored prefix, which re-enters this method, passes the check and is stored
        // again unchanged.
        m_prefix->setText(m_context.workspace.StationPrefix());
        return;
    }
    m_context.workspace.SetStationPrefix(text);
}

// Each range that is 0 to 0 counts as absent and clears its label; otherwise the label reads the
// caption, the first station, "～", and the last station, each written with the current prefix.
void MainScreen::RefreshRanges()
{
    // An empty element table shows its message from inside the engine.
    engine::Mxk& mxk = m_context.mxk;
    const std::string prefix = m_context.workspace.StationPrefix().toStdString();
    const auto rangeText = [&prefix](const char* caption, const engine::StationRange& range) {
        if (range.first == 0 && range.last == 0)
            return QString();
        return QString::fromUtf8(caption) + QString::fromStdString(engine::StationText(range.first, prefix))
            + QStringLiteral("～") + QString::fromStdString(engine::StationText(range.last, prefix));
    };
    // LearnRanges reads the ranges from the engine state held in m_context.mxk.
    const engine::RangeFacts ranges = engine::LearnRanges(mxk);
    m_alignmentRange->setText(rangeText("平:", ranges.alignment));
    m_profileRange->setText(rangeText("竖:", ranges.profile));
}

void MainScreen::OpenProjectFolder(const QString& folder)
{
    if (!NeedProject())
        return;
    m_context.services.user.OpenFolder(ui::ToFsPath(folder));
}

void MainScreen::Tick()
{
    m_clock->setText(ClockText(m_context.services.clock.Now()));
}

bool MainScreen::NeedProject()
{
    if (m_context.workspace.HasProject())
        return true;
    m_context.services.messages.Info(kChooseProject, kNoticeTitle);
    return false;
}

// The window is hidden while the question is open; a No shows it again and ignores the close. On
// Yes every screen is closed before the window accepts.
void MainScreen::closeEvent(QCloseEvent* event)
{
    hide();
    if (m_context.services.messages.YesNo(kClosingNote, kClosingTitle, ui::MessageIcon::Question)) {
        m_screens.CloseAll();
        event->accept();
        return;
    }
    show();
    event->ignore();
}

bool MainScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and MouseMove over the prefix box show the hint, a MouseMove over the background hides
    // it, and Leave from the box hides it too.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (watched == m_prefix)
            m_prefixHint->show();
        else if (watched == centralWidget() && event->type() == QEvent::MouseMove)
            m_prefixHint->hide();
        break;
    case QEvent::Leave:
        if (watched == m_prefix)
            m_prefixHint->hide();
        break;
    case QEvent::MouseButtonRelease:
        // A disabled link ignores clicks, matching the plain style UpdateOpeners gives it.
        if (watched == m_siteLink && m_siteLink->isEnabled())
            OpenScreen(QStringLiteral("浏览器"));
        break;
    default:
        break;
    }
    // Every event is passed on to the base filter, so none is consumed here.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace qv::project
