// The main screen driven as a user would: projects created, chosen and deleted in a temporary
// data folder, with the fake services answering every message.
#include "files/gbk.h"
#include "project/main_screen.h"
#include "tests/support/screen_fixture.h"
#include "ui/window_user_port.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::project {
namespace {

using testsupport::ReadGbkLines;
using ui::MessageAnswer;
using ui::MessageButtons;

// Fixture that wires one set of fakes into a real main screen. Members are built in declaration
// order, so the temporary root, the fakes and the port must come before the engine, workspace and
// context that are handed them. The screen itself is made only by Start, so a test can first lay
// out folders and list files under the root.
class MainScreenTest : public ::testing::Test {
protected:
    testsupport::TempDataRoot root;
    testsupport::TestServices fakes;
    // The window port sends every message box and launch to the fakes, so tests read shown
    // messages from fakes.messages and queue answers with AnswerNext.
    ui::WindowUserPort sink { fakes.messages, fakes.launcher };
    engine::Mxk mxk { sink };
    Workspace workspace { root.Path(), mxk };
    AppContext context { workspace, mxk, fakes.services };
    // Stays empty until Start; a test that needs another data folder builds its own screen on the
    // stack instead.
    std::unique_ptr<MainScreen> screen;

    // Starts the main screen, with `userFile` as the user-name file.
    void Start(const QString& userFile = QStringLiteral("/nonexistent/qvne.ini"))
    {
        // Each call replaces any earlier screen. The default path names a file that cannot exist,
        // so the user-name file is never read unless a test passes a real one.
        screen = std::make_unique<MainScreen>(context, userFile);
    }
    template <typename T>
    T* Find(const char* name) const
    {
        // Looks the control up by its object name inside the screen, so Start must have run first.
        return testsupport::Find<T>(*screen, name);
    }
    QComboBox* Chooser() const { return Find<QComboBox>("Combo1"); }
    QString Label(const char* name) const { return Find<QLabel>(name)->text(); }
    QStringList ChooserItems() const
    {
        // Item texts in chooser order with duplicates kept, so they can be compared line for line
        // with the list file.
        QStringList items;
        for (int i = 0; i < Chooser()->count(); ++i)
            items << Chooser()->itemText(i);
        return items;
    }
    void Create(const QString& name)
    {
        // Types the name into the chooser's edit field and presses the create button as a user
        // would; the result is read back from the messages and the folder.
        Chooser()->setEditText(name);
        Find<QPushButton>("新建项目")->click();
    }
    void Choose(const QString& name)
    {
        const int index = Chooser()->findText(name);
        // A fatal assertion in a helper returns only from the helper, so the test goes on after a
        // missing name, but the failure is still recorded.
        ASSERT_GE(index, 0) << name.toStdString();
        Chooser()->setCurrentIndex(index);
        // Qt emits activated only for user interaction, not for setCurrentIndex, so it is emitted
        // by hand to act as a pick from the list.
        emit Chooser()->activated(index);
    }
    QString ListFile() const { return root.Path() + QStringLiteral("/项目名称.txt"); }
    QString LastText() const { return fakes.messages.Last().text; }
    QString LastTitle() const { return fakes.messages.Last().title; }
};

// With no list file yet, the screen is expected to create the data folder and an empty list, show
// no message, put the default prefix K in the box, hide the hint and start a one-second timer.
TEST_F(MainScreenTest, FirstStartMakesTheDataFolderAndAnEmptyList)
{
    Start();
    EXPECT_TRUE(QFileInfo(ListFile()).isFile());
    EXPECT_EQ(QFileInfo(ListFile()).size(), 0);
    EXPECT_EQ(Chooser()->count(), 0);
    EXPECT_TRUE(fakes.messages.messages.empty());
    EXPECT_TRUE(screen->windowTitle().startsWith("Quorvane "));
    EXPECT_EQ(Find<QLineEdit>("Text1")->text(), "K");
    EXPECT_FALSE(Find<QLabel>("Label3")->isVisibleTo(screen.get()));
    EXPECT_EQ(Label("Label1"), "用户名:");
    EXPECT_FALSE(Label("Label2").isEmpty()); // the banner
    // Compared with the fake clock's time, so the result does not depend on when the test runs.
    EXPECT_EQ(Label("Label4"), ClockText(fakes.clock.now));
    EXPECT_EQ(Find<QObject>("Timer1")->property("interval").toInt(), 1000);
}

TEST_F(MainScreenTest, ADataFolderWhoseParentIsMissingIsNotMadeAndSaysSo)
{
    // The data folder sits two levels under a folder that does not exist; neither level may be
    // made, and exactly one error is shown.
    const QString nested = root.Outside() + QStringLiteral("/未插入的盘/Quorvane");
    Workspace elsewhere(nested, mxk);
    AppContext nestedContext { elsewhere, mxk, fakes.services };
    MainScreen nestedScreen(nestedContext, QStringLiteral("/nonexistent/qvne.ini"));
    EXPECT_FALSE(QFileInfo::exists(root.Outside() + QStringLiteral("/未插入的盘")));
    ASSERT_EQ(fakes.messages.messages.size(), 1u);
    EXPECT_EQ(LastTitle(), "错误提示");
}

// Creating a project makes both subfolders, writes the list and makes the project current. The
// station labels stay empty because creating does not read any parameters.
TEST_F(MainScreenTest, NewProjectIsCreatedListedAndCurrentWithoutRefreshingRanges)
{
    Start();
    Create("一号线");
    EXPECT_EQ(LastText(), "新建项目成功！");
    EXPECT_EQ(LastTitle(), "提示");
    EXPECT_TRUE(QFileInfo(root.Path() + "/一号线/参数文件").isDir());
    EXPECT_TRUE(QFileInfo(root.Path() + "/一号线/计算结果").isDir());
    EXPECT_EQ(ReadGbkLines(ListFile()), QStringList { "一号线" });
    EXPECT_EQ(workspace.CurrentProject(), "一号线");
    EXPECT_EQ(Chooser()->currentText(), "一号线");
    EXPECT_EQ(ChooserItems(), QStringList { "一号线" });
    EXPECT_EQ(Label("PK"), "");
    EXPECT_EQ(fakes.messages.messages.size(), 1u); // no element message: ranges untouched
    // The file is GBK with CR LF.
    QFile list(ListFile());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Compared as raw bytes, so a change of encoding or line ending fails here even if decoding
    // still gives the same name.
    EXPECT_EQ(list.readAll(), QByteArray("\xD2\xBB\xBA\xC5\xCF\xDF\r\n"));
}

TEST_F(MainScreenTest, RefusedNamesChangeNothing)
{
    Start();
    Create("A1");
    // A plain file, not a folder; the duplicate check must count any entry in the data folder, and
    // the list file itself is caught the same way.
    QFile(root.Path() + "/笔记").open(QIODevice::WriteOnly);
    fakes.messages.Clear();
    const QString unsafe = "项目名称不能含有“/”、“\\”或控制字符，也不能是“.”或“..”，请重新输入！";
    struct Case {
        QString name;
        QString message;
    } const cases[] = {
        { "", "新建项目名称不能为空！" }, { "A1", "新建的项目名称与现有的重复，请重新输入！" },
        { "笔记", "新建的项目名称与现有的重复，请重新输入！" }, // a file of that name
        { "项目名称.txt", "新建的项目名称与现有的重复，请重新输入！" }, { "../外面", unsafe }, { "..", unsafe },
        { ".", unsafe }, { "a\\b", unsafe }, { "甲\n乙", unsafe },
        { "路😀", QString::fromStdString(files::UnencodableMessage("😀")) }, // not storable in the GBK list
    };
    // Each refused name must show its own text under the error title. After all cases the list
    // still holds only A1.
    for (const Case& c : cases) {
        Create(c.name);
        EXPECT_EQ(LastText(), c.message) << c.name.toStdString();
        EXPECT_EQ(LastTitle(), "错误提示") << c.name.toStdString();
    }
    EXPECT_EQ(ReadGbkLines(ListFile()), QStringList { "A1" });
    // The name with .. must not have created anything beside the data folder.
    EXPECT_FALSE(QFileInfo::exists(root.Outside() + "/外面"));
    EXPECT_EQ(QDir(root.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3); // A1, 笔记, list
}

TEST_F(MainScreenTest, ChooserRefusesTheSpaceKey)
{
    Start();
    // Typing "ab cd" leaves "abcd": the space key press is dropped and the other keys are kept.
    QTest::keyClicks(Chooser()->lineEdit(), "ab cd");
    EXPECT_EQ(Chooser()->currentText(), "abcd");
}

TEST_F(MainScreenTest, DeletingTheOnlyProjectLeavesAnEmptyListAndChooser)
{
    Start();
    Create("P1");
    // One file in each subfolder, so the deletion has to remove a folder tree that is not empty.
    testsupport::WriteGbkLines(root.Path() + "/P1/参数文件/平曲线参数.txt", { "0,100,0,0,0,0,0" });
    testsupport::WriteGbkLines(root.Path() + "/P1/计算结果/批量坐标1 [0--100].csv", { "a," });
    fakes.messages.Clear();

    // Only this first question is answered Cancel. The next click has no queued answer and is
    // expected to go ahead.
    fakes.messages.AnswerNext(MessageAnswer::Cancel);
    Find<QPushButton>("删除项目")->click();
    EXPECT_EQ(fakes.messages.Last().buttons, MessageButtons::OkCancel);
    EXPECT_EQ(fakes.messages.Last().icon, ui::MessageIcon::Question);
    EXPECT_EQ(LastTitle(), "保存提示");
    EXPECT_EQ(LastText(), "项目文件一旦删除，不可恢复，请先保存项目内的参数和计算结果文件！");
    EXPECT_TRUE(QFileInfo(root.Path() + "/P1").isDir());

    Find<QPushButton>("删除项目")->click();
    EXPECT_FALSE(QFileInfo::exists(root.Path() + "/P1"));
    // The list file is kept but emptied, not removed.
    EXPECT_TRUE(QFileInfo(ListFile()).isFile());
    EXPECT_EQ(QFileInfo(ListFile()).size(), 0);
    EXPECT_EQ(Chooser()->count(), 0);
    EXPECT_EQ(workspace.CurrentProject(), "");

    // With nothing current, the button shows a prompt instead of the delete question.
    Find<QPushButton>("删除项目")->click();
    EXPECT_EQ(LastText(), "请选择一个项目！");
    EXPECT_EQ(LastTitle(), "提示");
}

TEST_F(MainScreenTest, DeletingAProjectListedTwiceRemovesBothLinesAndKeepsTheOthers)
{
    // 丙 is listed but has no folder; its line must survive the deletion of 甲.
    testsupport::MakeProject(root.Path(), "甲");
    testsupport::MakeProject(root.Path(), "乙");
    testsupport::WriteGbkLines(ListFile(), { "甲", "乙", "甲", "丙" });
    Start();
    EXPECT_EQ(ChooserItems(), (QStringList { "甲", "乙", "甲", "丙" }));
    // Set on the workspace directly, without going through the chooser.
    workspace.SetCurrentProject("甲");
    Find<QPushButton>("删除项目")->click();
    // Both lines equal to 甲 are removed and the order of the others is kept.
    EXPECT_EQ(ReadGbkLines(ListFile()), (QStringList { "乙", "丙" }));
    EXPECT_EQ(ChooserItems(), (QStringList { "乙", "丙" }));
    EXPECT_TRUE(QFileInfo(root.Path() + "/乙").isDir());
}

TEST_F(MainScreenTest, DeletingNeverReachesThroughLinksOutOfTheProject)
{
    const QString outside = root.Outside() + "/keep";
    QDir().mkpath(outside);
    testsupport::WriteGbkLines(outside + "/a.txt", { "1" });
    const QString folder = testsupport::MakeProject(root.Path(), "P");
    // One file link and one folder link inside the project; deleting must remove the link entries
    // and leave the outside file alone.
    QFile::link(outside + "/a.txt", folder + "/计算结果/link.txt");
    QFile::link(outside, folder + "/参数文件/dir");
    // A project that is itself a link to an outside folder.
    QFile::link(outside, root.Path() + "/L");
    testsupport::WriteGbkLines(ListFile(), { "P", "L" });
    Start();

    workspace.SetCurrentProject("P");
    Find<QPushButton>("删除项目")->click();
    EXPECT_FALSE(QFileInfo::exists(folder));
    workspace.SetCurrentProject("L");
    Find<QPushButton>("删除项目")->click();
    // Deleting L removes the link entry. The check on a.txt covers both deletions, since that file
    // is reachable through links from P and from L.
    EXPECT_FALSE(QFileInfo(root.Path() + "/L").isSymLink());
    EXPECT_TRUE(QFileInfo(outside + "/a.txt").isFile());
}

// Clearing the box gives back K. Typed keys are filtered to letters and the point and appended
// after K, and each accepted value reaches both the workspace and the engine.
TEST_F(MainScreenTest, PrefixBoxTakesLettersAndPointAndFallsBackToK)
{
    Start();
    QLineEdit* prefix = Find<QLineEdit>("Text1");
    prefix->clear();
    EXPECT_EQ(prefix->text(), "K");
    QTest::keyClicks(prefix, "d1 -x.");
    // From "d1 -x.", the digit 1, the space and the minus are dropped, leaving "dx." after the K.
    EXPECT_EQ(prefix->text(), "Kdx.");
    EXPECT_EQ(workspace.StationPrefix(), "Kdx.");
    EXPECT_EQ(mxk.StationPrefix(), "Kdx.");
    prefix->selectAll();
    QTest::keyClick(prefix, Qt::Key_Backspace);
    EXPECT_EQ(prefix->text(), "K");
    EXPECT_EQ(workspace.StationPrefix(), "K");

    // A prefix no station text could be saved with is refused and the previous one kept.
    prefix->setText(QStringLiteral("DK"));
    // ² cannot be written to the GBK files, so the box goes back to DK and an error names the
    // character.
    prefix->setText(QStringLiteral("K²"));
    EXPECT_EQ(prefix->text(), "DK");
    EXPECT_EQ(workspace.StationPrefix(), "DK");
    EXPECT_EQ(LastText(), QStringLiteral("字符“²”不能保存到文本文件中，请改用其他字符！"));
}

TEST_F(MainScreenTest, PrefixHintShowsOverTheBoxOnly)
{
    Start();
    // isVisible, unlike the isVisibleTo used at first start, needs the window itself shown.
    screen->show();
    QLabel* hint = Find<QLabel>("Label3");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Find<QLineEdit>("Text1"), &enter);
    EXPECT_TRUE(hint->isVisible());
    // The point (2,2) of the central widget, taken to be off the prefix box, so the hint must hide
    // again.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(screen->centralWidget(), &move);
    EXPECT_FALSE(hint->isVisible());
}

// A project whose parameter files are missing: the element error comes first and the success
// message second, and both parameter files are created with zero length.
TEST_F(MainScreenTest, ChoosingANewEmptyProjectShowsTheElementMessageThenSuccess)
{
    testsupport::MakeProject(root.Path(), "空");
    Start();
    Choose("空");
    ASSERT_EQ(fakes.messages.messages.size(), 2u);
    EXPECT_EQ(fakes.messages.messages[0].text, "错误提示：请检查您的平曲线参数，坐标计算至少需要一条线元参数！");
    EXPECT_EQ(fakes.messages.messages[0].title, "提示");
    EXPECT_EQ(fakes.messages.messages[1].text, "【空】项目打开成功！");
    EXPECT_EQ(fakes.messages.messages[1].title, "提示");
    EXPECT_EQ(Label("PK"), "");
    EXPECT_EQ(Label("SK"), "");
    EXPECT_EQ(workspace.CurrentProject(), "空");
    for (const char* file : { "平曲线参数.txt", "竖曲线参数.txt" }) {
        const QFileInfo info(root.Path() + "/空/参数文件/" + file);
        EXPECT_TRUE(info.isFile()) << file;
        EXPECT_EQ(info.size(), 0) << file;
    }
}

TEST_F(MainScreenTest, AListedNameThatWouldLeaveTheDataFolderIsNotOpened)
{
    // Start has not run yet to make the data folder, so it is made by hand before the list is
    // written.
    QDir().mkpath(root.Path());
    testsupport::WriteGbkLines(ListFile(), { "../外面" });
    Start();
    // A listed name containing .. is refused when chosen: one error, no current project, and
    // nothing created outside.
    Choose("../外面");
    EXPECT_EQ(fakes.messages.messages.size(), 1u);
    EXPECT_EQ(LastTitle(), "错误提示");
    EXPECT_EQ(workspace.CurrentProject(), "");
    EXPECT_FALSE(QFileInfo::exists(root.Outside() + "/外面"));
}

// The plan range runs from the first element's start to the last element's end, and the profile
// range from the first to the last row. Both are drawn with the current prefix.
TEST_F(MainScreenTest, ChoosingAProjectShowsItsStationRanges)
{
    testsupport::MakeProject(root.Path(), "R",
        { { "平曲线参数.txt", { "0,500,1000,2000,45,0,0", "500,980.25,1353.553,2353.553,45,0,0" } },
            { "竖曲线参数.txt", { "100,50,0", "500,54,2000", "900,52,0" } } });
    testsupport::MakeProject(root.Path(), "S",
        { { "平曲线参数.txt", { "0,500,1000,2000,45,0,0" } }, { "竖曲线参数.txt", { "-50,50,0", "400,54,0" } } });
    Start();
    Choose("R");
    // The plan labels use three decimals (980.25 gives K0+980.250), while the profile labels show
    // whole metres (K0+100).
    EXPECT_EQ(Label("PK"), "平:K0+000～K0+980.250");
    EXPECT_EQ(Label("SK"), "竖:K0+100～K0+900");
    // With both parameter files filled, only the success message appears and there is no element
    // error.
    EXPECT_EQ(fakes.messages.Texts(), QStringList { "【R】项目打开成功！" });

    // The new prefix is used by the next project chosen.
    Find<QLineEdit>("Text1")->setText("DK");
    Choose("S");
    EXPECT_EQ(Label("PK"), "平:DK0+000～DK0+500");
    // The negative start -50 puts the sign before the prefix: -DK0+050.
    EXPECT_EQ(Label("SK"), "竖:-DK0+050～DK0+400");
}

// Openers stay disabled until screens are registered and UpdateOpeners is called. The screen
// registered with true refuses to open without a current project, while the one registered with
// false opens at once. Repeated clicks reuse the screen already built.
TEST_F(MainScreenTest, ButtonsOpenRegisteredScreensOnceAndCheckForAProject)
{
    Start();
    auto* route = Find<QPushButton>("三维计算");
    auto* tool = Find<QPushButton>("坐标正反1");
    auto* menu = Find<QAction>("坐标正反");
    EXPECT_FALSE(route->isEnabled());
    EXPECT_FALSE(tool->isEnabled());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(Find<QLabel>("Label8")->isEnabled());

    int made = 0;
    // made counts calls to the factory, which shows whether a click built a new screen or reused
    // the one it had.
    screen->Screens().Register("三维", true, [&] {
        ++made;
        return new QWidget;
    });
    screen->Screens().Register("正反", false, [] { return new QWidget; });
    // Registering alone does not enable anything; the buttons follow the registry only after this
    // call.
    screen->UpdateOpeners();
    EXPECT_TRUE(route->isEnabled());
    EXPECT_TRUE(tool->isEnabled());
    EXPECT_TRUE(menu->isEnabled());

    route->click();
    EXPECT_EQ(LastText(), "请选择一个项目！");
    EXPECT_EQ(made, 0);
    tool->click(); // a tool needs no project
    ASSERT_NE(screen->Screens().Existing("正反"), nullptr);
    EXPECT_TRUE(screen->Screens().Existing("正反")->isVisible());

    // Create makes P current, so the route button now opens its screen.
    Create("P");
    route->click();
    route->click();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(screen->Screens().Existing("三维")->isVisible());
    ASSERT_EQ(context.screens, &screen->Screens()); // how one screen opens another
    EXPECT_EQ(context.screens->Open("三维"), screen->Screens().Existing("三维"));

    screen->Screens().Register("浏览器", false, [] { return new QWidget; });
    screen->UpdateOpeners();
    // Label8 works as a click target, and after its screen is registered a click opens it.
    QTest::mouseClick(Find<QLabel>("Label8"), Qt::LeftButton);
    EXPECT_NE(screen->Screens().Existing("浏览器"), nullptr);

    // The folder button and the menu action both go to the launcher with the current project's
    // subfolders, in the order they were triggered.
    Find<QPushButton>("计算结果")->click();
    Find<QAction>("参数文件")->trigger();
    ASSERT_EQ(fakes.launcher.calls.size(), 2u);
    EXPECT_EQ(fakes.launcher.calls[0].kind, testsupport::FakeLauncher::Kind::OpenFolder);
    EXPECT_EQ(fakes.launcher.calls[0].target, root.Path() + "/P/计算结果");
    EXPECT_EQ(fakes.launcher.calls[1].target, root.Path() + "/P/参数文件");
}

// When another project is chosen, an open screen that needs a project is rebuilt with the same
// geometry. A tool screen is kept as it is, choosing the same project changes nothing, and
// deleting the last project hides the route screen.
TEST_F(MainScreenTest, ScreensOfTheRouteStartAgainForANewProjectAndLeaveWithTheLast)
{
    testsupport::MakeProject(root.Path(), "A");
    testsupport::MakeProject(root.Path(), "B");
    Start();
    int made = 0;
    screen->Screens().Register("三维", true, [&] {
        ++made;
        return new QWidget;
    });
    int tools = 0;
    screen->Screens().Register("正反", false, [&] {
        ++tools;
        return new QWidget;
    });
    screen->UpdateOpeners();
    Choose("A");
    Find<QPushButton>("三维计算")->click();
    Find<QPushButton>("坐标正反1")->click();
    QWidget* first = screen->Screens().Existing("三维");
    // A known geometry, so the rebuilt screen can be checked against it.
    first->setGeometry(120, 80, 400, 300);

    Choose("B"); // the open screen is made again where it was, for B
    EXPECT_EQ(made, 2);
    QWidget* second = screen->Screens().Existing("三维");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry(), QRect(120, 80, 400, 300));
    EXPECT_EQ(tools, 1); // a tool does not depend on the project
    Choose("B"); // the same project again: the screen stays as it is
    EXPECT_EQ(made, 2);
    EXPECT_EQ(screen->Screens().Existing("三维"), second);

    Find<QPushButton>("删除项目")->click(); // OK to the question; no project left: the screen goes
    // The registry still holds the route screen, but it is hidden.
    EXPECT_FALSE(screen->Screens().Existing("三维")->isVisible());
    EXPECT_TRUE(screen->Screens().Existing("正反")->isVisible());
}

TEST_F(MainScreenTest, ClosingAsksAndNoKeepsTheWindow)
{
    Start();
    screen->show();
    fakes.messages.AnswerNext(MessageAnswer::No);
    // close returns false when the Yes/No question is answered No; the second close has no queued
    // answer and is expected to go through.
    EXPECT_FALSE(screen->close());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(fakes.messages.Last().buttons, MessageButtons::YesNo);
    EXPECT_TRUE(screen->close());
    EXPECT_FALSE(screen->isVisible());
}

// Judging from the cases, the fields are split on commas and on line breaks alike. The name is
// taken from the fifth to the thirty-fourth character of the second field.
TEST(UserNameFile, NameIsCharactersFiveToThirtyFourOfTheSecondField)
{
    testsupport::TempDataRoot dir;
    const QString path = dir.Outside() + "/qvne.ini";
    struct Case {
        QStringList lines;
        QString name;
    } const cases[] = {
        { { "x,1234张工程师,z" }, "张工程师" },
        { { "x", "abcd" }, "" }, // four characters: nothing left
        { { "x", "abcdefghijklmnopqrstuvwxyz0123456789" }, "efghijklmnopqrstuvwxyz01234567" },
        { { "only" }, "" },
    };
    for (const Case& c : cases) {
        testsupport::WriteGbkLines(path, c.lines);
        EXPECT_EQ(UserNameFromFile(path), c.name) << c.lines.join('|').toStdString();
    }
    // A missing file gives a null string, which is not the same as the empty string of a file that
    // holds no name.
    EXPECT_TRUE(UserNameFromFile(dir.Outside() + "/missing.ini").isNull());
}

TEST(ClockText, ShortDateTwoSpacesAndWeekdayInChinese)
{
    // A Monday gives the date without leading zeros, two spaces, and then the weekday name.
    EXPECT_EQ(ClockText(QDateTime(QDate(2024, 5, 6), QTime(8, 0))), "2024/5/6  星期一");
}

} // namespace
} // namespace qv::project
