/*
 * Drives the subgrade screen as a user would, finding child widgets by object name: it types into
 * line edits, clicks buttons, then reads labels, the progress bar and the result files. Each test
 * builds a ScreenFixture from one road of the subgrade projects. The screen reads that project
 * through f.context, while f.services records messages, queued answers and launcher calls. Each
 * test types its values before clicking the button that uses them.
 */
#include "earthwork/subgrade_screen.h"

#include "drawing/cad_application.h"
#include "earthwork/section_drawing.h"
#include "earthwork/tests/subgrade_projects.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace qv::earthwork {
namespace {

using namespace testsupport;

QString LabelText(QWidget& screen, const char* name)
{
    return Find<QLabel>(screen, name)->text();
}
void Type(QWidget& screen, const char* box, const char* text)
{
    Find<QLineEdit>(screen, box)->setText(QString::fromUtf8(text));
}

// The short-range road overlaps on 3.2–96.8, so PK shows 3.2 and the boxes hold 10 and 90, the
// range ends rounded inward. BL4 is the total width, 1 + 11.25 + 0.75 = 13.
TEST(SubgradeScreen, OpensWithTheCommonRangeAndShowsItsFirstStation)
{
    ScreenFixture f(kShortRangeRoad);
    SubgradeScreen screen(f.context);
    EXPECT_EQ(screen.objectName(), QStringLiteral("路基"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("路基路面计算"));
    EXPECT_EQ(LabelText(screen, "Label1"), QStringLiteral("【K0+003.200～K0+096.800】"));
    EXPECT_EQ(Find<QLineEdit>(screen, "PD")->text(), QStringLiteral("10"));
    EXPECT_EQ(Find<QLineEdit>(screen, "PQ")->text(), QStringLiteral("10"));
    EXPECT_EQ(Find<QLineEdit>(screen, "PZ")->text(), QStringLiteral("90"));
    EXPECT_EQ(LabelText(screen, "PK"), QStringLiteral("K0+003.200"));
    EXPECT_EQ(LabelText(screen, "BL4"), QStringLiteral("13"));
    EXPECT_EQ(LabelText(screen, "Label17"), QStringLiteral("1:1.5"));
    EXPECT_EQ(Find<QLineEdit>(screen, "LZ3")->text(), QStringLiteral("-12.25"));
    EXPECT_FALSE(Find<QPushButton>(screen, "绘横断面图")->isEnabled()); // no CAD application in this test
    EXPECT_TRUE(f.services.messages.messages.empty());
}

TEST(SubgradeScreen, StepsWithinTheRangeAndShowsEachSection)
{
    ScreenFixture f(kPatchyRoad); // common range 0–45, right tables to 30
    SubgradeScreen screen(f.context);
    Type(screen, "PD", "30");
    Click(screen, "下一桩号");
    // At 40 the profile, rising 1 %, gives a centre of 100.4 and a left edge of 100.4 − 0.02·11.25
    // − 0.04·0.75 = 100.145. The right labels stay empty because the right tables end at 30.
    EXPECT_EQ(Find<QLineEdit>(screen, "PD")->text(), QStringLiteral("40"));
    EXPECT_EQ(LabelText(screen, "PK"), QStringLiteral("K0+040.000"));
    EXPECT_EQ(LabelText(screen, "BZ1"), QStringLiteral("100.145"));
    EXPECT_EQ(LabelText(screen, "BZ7"), QString());
    EXPECT_EQ(LabelText(screen, "BI2"), QString());
    Click(screen, "下一桩号"); // 50 lies past the range
    // A step that would pass the range end leaves the station where it was.
    EXPECT_EQ(Find<QLineEdit>(screen, "PD")->text(), QStringLiteral("40"));
    Click(screen, "上一桩号");
    EXPECT_EQ(Find<QLineEdit>(screen, "PD")->text(), QStringLiteral("30"));
    // At 30 the right side is defined again: 100.3 − 0.255 = 100.045.
    EXPECT_EQ(LabelText(screen, "BZ7"), QStringLiteral("100.045"));
    EXPECT_EQ(LabelText(screen, "BL8"), QStringLiteral("13"));
    EXPECT_EQ(LabelText(screen, "BI2"), QStringLiteral("-2.00%"));
}

TEST(SubgradeScreen, TablesShowProgressAndTiming)
{
    ScreenFixture f(kDefaultRoad);
    SubgradeScreen screen(f.context);
    Type(screen, "PQ", "0");
    Type(screen, "PZ", "25");
    Type(screen, "PH", "0.25");
    // The batch writes a numbered file, fills the bar to the 3 rows written and enables its button
    // again when done.
    Click(screen, "批量计算");
    EXPECT_EQ(FileBytes(f.ResultFile(QStringLiteral("路基批量1 [0--25].csv"))), Fixture("stakes_default_0_25.csv"));
    EXPECT_EQ(Find<QProgressBar>(screen, "ProgressBar1")->value(), 3);
    EXPECT_EQ(LabelText(screen, "Label20"), QStringLiteral("100.0%"));
    EXPECT_EQ(LabelText(screen, "Label21"), QStringLiteral("3/3"));
    EXPECT_EQ(LabelText(screen, "Label22"), QStringLiteral("批量用时:0秒"));
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kStakesDoneText));
    EXPECT_TRUE(Find<QPushButton>(screen, "批量计算")->isEnabled());

    Click(screen, "断面变化点计算");
    EXPECT_EQ(
        FileBytes(f.ResultFile(QStringLiteral("断面变化点批量1 [0--25].csv"))), Fixture("breaks_default_0_25.csv"));

    // With the start box empty the batch is refused under the error title and writes nothing, so
    // only the two tables remain.
    Type(screen, "PQ", "");
    Click(screen, "批量计算");
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kMissingRangeText));
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("错误提示"));
    EXPECT_EQ(f.ResultFiles().size(), 2);
}

TEST(SubgradeScreen, DrawsTheSectionsAndSavesThem)
{
    ScreenFixture f(kDefaultRoad);
    drawing::CadConnection cad(f.services.user, std::make_shared<drawing::CadApplication>());
    // The CAD connection must be in the context before the screen is built; without it the draw
    // button stays disabled, as the first test shows. Stations 0–100 in steps of 10 give 11
    // sections.
    f.context.cad = &cad;
    SubgradeScreen screen(f.context);
    Type(screen, "PQ", "0");
    Type(screen, "PZ", "100");
    Click(screen, "绘横断面图");
    EXPECT_EQ(LabelText(screen, "Label21"), QStringLiteral("11/11"));
    EXPECT_EQ(LabelText(screen, "Label22"), QStringLiteral("横断面批量绘图用时:0秒"));
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kSectionsSavedText));
    EXPECT_TRUE(f.ResultFiles().contains(QStringLiteral("横断面图【测试路线】.dxf")));
}

TEST(SubgradeScreen, QuitsOnlyWhenConfirmedAndShowsTheResults)
{
    ScreenFixture f(kDefaultRoad);
    SubgradeScreen screen(f.context);
    screen.show();
    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel);
    // The first quit is answered Cancel and keeps the screen open; the next click hides it.
    Click(screen, "退出");
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kSubgradeQuitQuestion));
    Click(screen, "退出");
    EXPECT_FALSE(screen.isVisible());

    // Viewing opens the result folder through the launcher, once.
    Click(screen, "查看");
    ASSERT_EQ(f.services.launcher.calls.size(), 1u);
    EXPECT_EQ(f.services.launcher.calls[0].target, f.workspace.ResultFolder());
}

} // namespace
} // namespace qv::earthwork
