// The route tools' windows: what their buttons and options do to the boxes and files, and that they
// open without a project.

#include "route/coordinates_screen.h"
#include "route/element_calc_screen.h"
#include "route/pi_elements_screen.h"
#include "route/screens.h"
#include "route/spiral_params_screen.h"
#include "route/spiral_solve_screen.h"

#include "files/text_file.h"
#include "tests/support/screen_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace qv::route {
namespace {

using namespace testsupport;

// Reads back the current text of the line edit that has this object name, so assertions compare
// exactly what the screen shows.
QString Box(QWidget& screen, const char* name)
{
    return Find<QLineEdit>(screen, name)->text();
}
// Clears the box, then types key by key so the screen's key filters and text-changed handlers run
// as they would for a user. Clearing first makes the new text replace the old one instead of
// adding to it.
void Type(QWidget& screen, const char* name, const char* text)
{
    QLineEdit* box = Find<QLineEdit>(screen, name);
    box->clear();
    QTest::keyClicks(box, QString::fromUtf8(text));
}

// Each of the five tool names must be registered, must not need an open project, and must open a
// widget whose object name is that same registered name.
TEST(RouteToolScreens, OpenWithoutAProject)
{
    ScreenFixture fixture;
    ui::ScreenHost host(fixture.services.services.busy);
    // Registration has to happen before the host is asked about a name or told to open it.
    RegisterScreens(host, fixture.context);
    for (const char* name : { "正反", "揪心", "曲参", "单线元", "交点线元" }) {
        const QString screen = QString::fromUtf8(name);
        ASSERT_TRUE(host.IsRegistered(screen)) << name;
        EXPECT_FALSE(host.NeedsProject(screen)) << name;
        EXPECT_EQ(host.Open(screen)->objectName(), screen);
    }
}

// This screen is built without a fixture context, so it needs no services.
TEST(RouteToolScreens, CoordinatesForwardAndInverse)
{
    CoordinatesScreen screen;
    // Forward case: from the start, 100 m at azimuth 90 lands on x 0 and y 100. x runs along the
    // cosine of the azimuth and y along its sine.
    Type(screen, "Text3", "100");
    Type(screen, "Text4", "90");
    Click(screen, "Command1");
    EXPECT_EQ(Box(screen, "Text5"), QStringLiteral("0.0000"));
    EXPECT_EQ(Box(screen, "Text6"), QStringLiteral("100.0000"));
    // Only the end y is typed for the inverse, and the other boxes keep what they held. The
    // bearing then points to negative y, which gives 270° at 100 m.
    Type(screen, "Text10", "-100");
    Click(screen, "Command3");
    EXPECT_EQ(Box(screen, "Text11"), QStringLiteral("100.0000m"));
    EXPECT_EQ(Box(screen, "Text12"), QStringLiteral("270°00′00.00″"));
}

TEST(RouteToolScreens, ElementCalcChainsElements)
{
    ScreenFixture fixture;
    ElementCalcScreen screen(fixture.context);
    EXPECT_EQ(Box(screen, "PD"), QStringLiteral("0"));
    // The seven boxes follow the element order used by the tools test. BBB "0100" has a leading
    // zero, so it is read as parameter A = 100. With CCC at −300 and a 30 m element, the start
    // radius is 300·100²/(100² − 300·30) = 3000, signed like R, which gives −3000 after the press.
    const std::pair<const char*, const char*> element[] = { { "KK1", "0" }, { "KK2", "30" }, { "XXX", "1000" },
        { "YYY", "2000" }, { "MMM", "90" }, { "BBB", "0100" }, { "CCC", "-300" } };
    for (const auto& [name, text] : element)
        Type(screen, name, text);
    EXPECT_EQ(Box(screen, "PK"), QStringLiteral("30")); // the end station is copied
    Click(screen, "计算");
    EXPECT_EQ(Box(screen, "BBB"), QStringLiteral("-3000"));
    EXPECT_EQ(fixture.services.messages.Last().text, QStringLiteral("计算完毕！"));
    const QString x = Box(screen, "Text2");
    const QString azimuth = Box(screen, "Text4");

    // Moving to the next group carries over the previous end station, the computed point and the
    // end azimuth, converted to degree-minute-second text. It also empties the boxes that belong
    // only to the old element.
    Click(screen, "下一组");
    EXPECT_EQ(Box(screen, "KK1"), QStringLiteral("30"));
    EXPECT_EQ(Box(screen, "XXX"), x);
    EXPECT_EQ(Box(screen, "MMM"), QString::fromStdString(engine::AngleTextToDmsText(azimuth.toStdString())));
    for (const char* cleared : { "KK2", "BBB", "CCC", "PK" })
        EXPECT_TRUE(Box(screen, cleared).isEmpty()) << cleared;

    // Clearing empties the inputs but leaves the last results in place.
    Click(screen, "清空");
    EXPECT_TRUE(Box(screen, "KK1").isEmpty());
    EXPECT_EQ(Box(screen, "Text2"), x);
}

TEST(RouteToolScreens, PiElementsOptionsConversionAndSavedFile)
{
    ScreenFixture fixture;
    PiElementsScreen screen(fixture.context);
    // The screen has to be shown, because isVisible stays false for every child of an unshown
    // widget. Without this, the visibility checks on the option-driven boxes would prove nothing.
    screen.show();
    EXPECT_TRUE(Find<QRadioButton>(screen, "Option1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(screen, "Option3")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(screen, "Option5")->isChecked());
    EXPECT_FALSE(Find<QLineEdit>(screen, "Text9")->isVisible());
    // Each option pair is switched away and then back to its default before typing. This leaves
    // the screen in its starting layout with the visibility effects already checked.
    Find<QRadioButton>(screen, "Option6")->click();
    EXPECT_TRUE(Find<QLineEdit>(screen, "Text11")->isVisible());
    Find<QRadioButton>(screen, "Option5")->click();
    Find<QRadioButton>(screen, "Option2")->click();
    EXPECT_FALSE(Find<QLineEdit>(screen, "Text5")->isVisible());
    Find<QRadioButton>(screen, "Option1")->click();

    // Saving before any conversion is refused with the data-missing message.
    Click(screen, "保存");
    EXPECT_EQ(fixture.services.messages.Last().text, QStringLiteral("您输入的数据有空缺，检查数据的完整性！"));
    // These are the values of the circular curve in the tools test: station 1000, T1 100, no
    // spirals, L 150, radius 500. The ZY point therefore falls at 1000 − 100 = K0+900.
    const std::pair<const char*, const char*> inputs[]
        = { { "Text1", "1000" }, { "Text2", "5000" }, { "Text3", "3000" }, { "Text4", "0" }, { "Text5", "100" },
              { "Text6", "0" }, { "Text7", "150" }, { "Text8", "0" }, { "Text10", "500" } };
    for (const auto& [name, text] : inputs)
        Type(screen, name, text);
    Click(screen, "计算转换");
    EXPECT_EQ(Find<QLabel>(screen, "Label21")->text(), QStringLiteral("ZY点线元要素"));
    EXPECT_EQ(Box(screen, "Text19"), QStringLiteral("K0+900.000"));
    EXPECT_TRUE(Find<QLineEdit>(screen, "Text19")->isReadOnly());
    EXPECT_EQ(Find<QLabel>(screen, "Label22")->text(), QStringLiteral("YZ点线元要素"));
    // The save writes one line per filled column, ZY and YZ, into a fixed file name in the
    // fixture's root.
    Click(screen, "保存");
    const QString file = fixture.root.Path() + QStringLiteral("/交点转线元.txt");
    EXPECT_EQ(files::ReadLines(ui::ToFsPath(file)).lines.size(), 2u);
    // Viewing hands that same file path to the launcher as a text file to edit.
    Click(screen, "查看");
    ASSERT_FALSE(fixture.services.launcher.calls.empty());
    EXPECT_EQ(fixture.services.launcher.calls.back().kind, FakeLauncher::Kind::EditTextFile);
    EXPECT_EQ(fixture.services.launcher.calls.back().target, file);
    Click(screen, "清空");
    EXPECT_TRUE(Box(screen, "Text19").isEmpty());
}

TEST(RouteToolScreens, SpiralParamsRecomputeTheirGroupWhileTyping)
{
    SpiralParamsScreen screen;
    // With only the radius typed, parameter A shows zero. The boxes of other groups are left
    // alone.
    Type(screen, "Text1", "9000");
    EXPECT_EQ(Box(screen, "Text3"), QStringLiteral("0.000000"));
    EXPECT_TRUE(Box(screen, "Text6").isEmpty()); // another group stays as it was
    // A = √(R·Ls) = √(9000·160) = √1,440,000 = 1200.
    Type(screen, "Text2", "160");
    EXPECT_EQ(Box(screen, "Text3"), QStringLiteral("1200.000000"));
    Type(screen, "Text2", "-");
    EXPECT_EQ(Box(screen, "Text2"), QString()); // the key filter keeps the sign out

    // This button fills the default data. Its results are the ones the tools test expects from the
    // defaults array.
    Click(screen, "Command7");
    EXPECT_EQ(Box(screen, "Text21"), QStringLiteral("100"));
    EXPECT_EQ(Box(screen, "Text14"), QStringLiteral("120.0000"));
    EXPECT_EQ(Box(screen, "Text19"), QStringLiteral("5400.00007"));
    EXPECT_EQ(Box(screen, "Text23"), QStringLiteral("7999.99970"));
    Type(screen, "Text15", "900"); // the arc radius recomputes both spirals
    EXPECT_NE(Box(screen, "Text19"), QStringLiteral("5400.00007"));
    EXPECT_NE(Box(screen, "Text23"), QStringLiteral("7999.99970"));
}

TEST(RouteToolScreens, SpiralSolveExampleFilesAndHelp)
{
    ScreenFixture fixture;
    // A fixed clock makes the timestamp written into both files and into the help text
    // predictable.
    fixture.services.clock.now = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9));
    SpiralSolveScreen screen(fixture.context);
    // This loads the worked example, whose results match the first case of the solver test.
    Click(screen, "数据举例");
    Click(screen, "计算结果");
    EXPECT_EQ(Box(screen, "A"), QStringLiteral("464.758002"));
    EXPECT_EQ(Box(screen, "O"), QStringLiteral("+001°41′51.55″"));
    EXPECT_EQ(Box(screen, "Q1"), QStringLiteral("359°10′04.89″"));
    EXPECT_EQ(Box(screen, "Q2"), QStringLiteral("000°51′56.44″"));

    Click(screen, "保存数据");
    Click(screen, "保存结果");
    const auto lines = [&](const char* name) {
        return files::ReadLines(ui::ToFsPath(fixture.root.Path() + QStringLiteral("/") + QString::fromUtf8(name)))
            .lines;
    };
    // The fifth line of a data record is the timestamp, indented by 30 spaces.
    EXPECT_EQ(lines("揪心曲线参数.txt").at(4), std::string(30, ' ') + "2026/12/13 14:05:09星期日");
    EXPECT_EQ(lines("揪心曲线结果.txt").at(1), "2026/12/13 14:05:09星期日");

    Click(screen, "数据清除");
    for (const char* name : { "X1", "Y1", "R1", "X2", "Y2", "R2", "L", "A", "O", "Q1", "Q2" })
        EXPECT_TRUE(Box(screen, name).isEmpty()) << name;
    // Importing reads the first record back from the file just saved, so the boxes refill after
    // the clear.
    Click(screen, "导入数据");
    EXPECT_EQ(Box(screen, "X1"), QStringLiteral("91412.164"));
    EXPECT_EQ(Box(screen, "L"), QStringLiteral("80"));

    // The help message starts with an indented line that holds the current time.
    Click(screen, "帮助");
    EXPECT_EQ(fixture.services.messages.Last().title, QStringLiteral("Quorvane"));
    EXPECT_TRUE(fixture.services.messages.Last().text.startsWith(
        QStringLiteral("            现在时刻：2026/12/13 14:05:09星期日")));
}

} // namespace
} // namespace qv::route
