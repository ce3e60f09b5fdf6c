/*
 * Tests the window-free batch and range work of the 3D calculation and the ThreeDScreen built on
 * it. The RunBatch cases compare the written table with stored files byte for byte and check the
 * outcome, the user messages and the progress lines. The refusal cases check that nothing is
 * written and that progress never starts. Screen tests drive the widgets by object name through a
 * ScreenFixture whose project files set the alignment and profile, and read results back from
 * boxes, labels and the result folder.
 */
#include "route/three_d.h"
#include "route/three_d_screen.h"

#include "tests/support/screen_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

namespace qv::route {
namespace {

using namespace testsupport;

// Builds a BatchRequest using the letters a, b, d and h named in BatchRequest; the prefix stays at
// its default, and results go to the fixture's result folder.
BatchRequest Request(const ScreenFixture& f, double a, double b, double d, double h, ThreeDMode mode)
{
    BatchRequest request;
    request.first = a;
    request.last = b;
    request.offset = d;
    request.step = h;
    request.mode = mode;
    request.resultFolder = ui::ToFsPath(f.workspace.ResultFolder());
    return request;
}

TEST(ThreeDBatch, WritesTheTableOfEveryModeByteForByte)
{
    struct Case {
        const char* name;
        double a, b, d, h;
        ThreeDMode mode;
        const char* fileName;
        const char* fixture;
        std::int64_t rows;
        double lastStation;
    };
    // Traces: 0 to 25 by 10 gives 0, 10 and 20; 30 to 5 by -10 gives 30, 20 and 10. 80 to 130 by
    // 10 writes 80, 90, 100 and 110, and lastStation is the station before 110, namely 100.
    const Case cases[] = {
        // 25 is off the grid: the last row is 20.
        { "3D, 0 to 25 by 10", 0, 25, 5, 10, ThreeDMode::ThreeD, "批量坐标1 [0--25].csv", "batch_3d_0_25.csv", 3, 20 },
        { "coordinates downwards", 30, 5, -2.5, -10, ThreeDMode::Coordinates, "批量坐标1 [30--5].csv",
            "batch_coordinates_down.csv", 3, 10 },
        // The profile ends at 100: the row of 110 is written with the out-of-range text, then the run ends.
        { "elevation past the profile", 80, 130, 7, 10, ThreeDMode::Elevation, "批量坐标1 [80--130].csv",
            "batch_elevation_stop.csv", 4, 100 },
    };
    for (const auto& c : cases) {
        // A fresh fixture per case, so each table is number 1 in an empty result folder.
        ScreenFixture f;
        engine::RecordingUserPort user;
        engine::RecordingProgress progress;
        const auto outcome = RunBatch(Request(f, c.a, c.b, c.d, c.h, c.mode), f.mxk, user, progress);
        EXPECT_TRUE(user.messages.empty()) << c.name;
        EXPECT_FALSE(outcome.writeFailed) << c.name;
        EXPECT_EQ(outcome.rows, c.rows) << c.name;
        // The stations of the range announced, a step per row, then the end.
        ASSERT_EQ(progress.lines.size(), static_cast<std::size_t>(c.rows) + 2) << c.name;
        EXPECT_EQ(progress.lines.front(), "start " + std::to_string(outcome.total)) << c.name;
        // Line number rows is the last step, numbered with the row count.
        EXPECT_EQ(progress.lines[static_cast<std::size_t>(c.rows)], std::to_string(c.rows)) << c.name;
        EXPECT_EQ(progress.lines.back(), "finish") << c.name;
        EXPECT_EQ(outcome.lastStation, c.lastStation) << c.name;
        // total counts the stations of the whole range; the elevation case stops after 4 rows, so
        // total may exceed rows.
        EXPECT_GE(outcome.total, c.rows) << c.name;
        EXPECT_EQ(FileBytes(f.ResultFile(QString::fromUtf8(c.fileName))), Fixture(c.fixture)) << c.name;
    }
}

TEST(ThreeDBatch, StopsBeforeTheFirstStationOutsideTheAlignment)
{
    ScreenFixture f;
    engine::NullProgress progress;
    // For 90 to 130 by 10 in 3D, 110 fails the alignment check before its row is written. The walk
    // breaks there, and lastStation is At(1), which is 100.
    const auto outcome = RunBatch(Request(f, 90, 130, 0, 10, ThreeDMode::ThreeD), f.mxk, f.services.user, progress);
    EXPECT_TRUE(outcome.stoppedOutOfRange);
    EXPECT_EQ(outcome.rows, 2); // 90 and 100; 110 lies past the alignment
    EXPECT_EQ(outcome.lastStation, 100);
    const auto lines = files::ReadLines(outcome.file).lines;
    // The header plus the rows for 90 and 100.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], " 2 ,K0+100.000,0.000,1000.0000,2100.0000,110.0000,090°00′00.00″,");
}

// A station prefix GBK cannot hold leaves every row out: the batch says how many and counts none.
TEST(ThreeDBatch, RowsLeftOutAreToldAndNotCounted)
{
    ScreenFixture f;
    engine::RecordingUserPort user;
    engine::NullProgress progress;
    BatchRequest request = Request(f, 0, 20, 0, 10, ThreeDMode::Coordinates);
    request.prefix = "K²";
    // Stations 0, 10 and 20 each give a row GBK cannot hold: 3 rows written minus 3 skipped is 0,
    // and the message names the 3.
    const auto outcome = RunBatch(request, f.mxk, user, progress);
    EXPECT_EQ(outcome.rows, 0);
    EXPECT_TRUE(outcome.writeFailed);
    EXPECT_EQ(user.messages,
        (std::vector<std::pair<std::string, std::string>> {
            { "错误提示", "有3行没有写入结果文件：字符“²”不能保存到文本文件中，请改用其他字符！" } }));
    EXPECT_EQ(files::ReadLines(outcome.file).lines.size(), 1u); // the header
}

TEST(ThreeDBatch, ASecondRunOfTheSameRangeTakesTheNextNumber)
{
    ScreenFixture f;
    engine::NullProgress progress;
    RunBatch(Request(f, 0, 20, 0, 10, ThreeDMode::Coordinates), f.mxk, f.services.user, progress);
    // The same range run again takes the next free number, 2, so neither run overwrites the other.
    const auto second = RunBatch(Request(f, 0, 20, 0, 10, ThreeDMode::Coordinates), f.mxk, f.services.user, progress);
    EXPECT_EQ(ui::FromFsPath(second.file.filename()), QStringLiteral("批量坐标2 [0--20].csv"));
    EXPECT_EQ(f.ResultFiles(),
        (QStringList { QStringLiteral("批量坐标1 [0--20].csv"), QStringLiteral("批量坐标2 [0--20].csv") }));
}

TEST(ThreeDBatch, RefusesRangesThatCannotBeWalkedWithoutWritingAFile)
{
    // Each case fails MakeStationSteps: a zero step, a step pointing away from the end, or a start
    // past the end with a rising step.
    const struct {
        const char* name;
        double a, b, h;
    } cases[]
        = { { "zero step", 0, 20, 0 }, { "step against the range", 0, 20, -10 }, { "start above the end", 20, 0, 10 } };
    for (const auto& c : cases) {
        ScreenFixture f;
        engine::RecordingUserPort user;
        engine::RecordingProgress progress;
        const auto outcome = RunBatch(Request(f, c.a, c.b, 0, c.h, ThreeDMode::Coordinates), f.mxk, user, progress);
        ASSERT_EQ(user.messages.size(), 1u) << c.name;
        EXPECT_EQ(user.messages[0].first, "错误提示") << c.name;
        // A refusal returns before a name is chosen, so the file path stays empty and progress is
        // never started.
        EXPECT_TRUE(outcome.file.empty()) << c.name;
        EXPECT_TRUE(progress.lines.empty()) << c.name;
        EXPECT_EQ(outcome.rows, 0) << c.name;
        EXPECT_TRUE(f.ResultFiles().isEmpty()) << c.name;
    }
}

// The alignment runs from 0 to 100, the profile only from 0 to 50: a batch starts where its mode
// computes something, and is refused before any file otherwise.
TEST(ThreeDBatch, RefusesAFirstStationOutsideWhatItsModeComputes)
{
    const std::map<QString, QStringList> shortProfile = {
        { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,100,1000,2000,90,0,0") } },
        { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("0,100,0"), QStringLiteral("50,105,0") } },
    };
    // Elevation checks the first station against the profile and the other modes against the
    // alignment, so 60 is refused only in mode Elevation.
    const struct {
        const char* name;
        double a, b, h;
        ThreeDMode mode;
        const char* refusal; ///< null: the batch runs
    } cases[] = {
        { "coordinates past the end", 120, 150, 10, ThreeDMode::Coordinates,
            "起点桩号超出线路范围【K0+000～K0+100】，请重新输入！" },
        { "3D before the start, downwards", -10, -30, -10, ThreeDMode::ThreeD,
            "起点桩号超出线路范围【K0+000～K0+100】，请重新输入！" },
        { "elevation past the profile", 60, 80, 10, ThreeDMode::Elevation,
            "起点桩号超出线路范围【K0+000～K0+050】，请重新输入！" },
        { "coordinates past the profile", 60, 80, 10, ThreeDMode::Coordinates, nullptr },
        { "3D past the profile", 60, 80, 10, ThreeDMode::ThreeD, nullptr },
    };
    for (const auto& c : cases) {
        ScreenFixture f(shortProfile);
        engine::RecordingUserPort user;
        engine::RecordingProgress progress;
        const auto outcome = RunBatch(Request(f, c.a, c.b, 0, c.h, c.mode), f.mxk, user, progress);
        if (!c.refusal) {
            EXPECT_TRUE(user.messages.empty()) << c.name;
            // 60, 70 and 80 give three rows; in mode 3D, a profile out of range at these stations
            // neither refuses nor stops the run.
            EXPECT_EQ(outcome.rows, 3) << c.name;
            continue;
        }
        ASSERT_EQ(user.messages.size(), 1u) << c.name;
        EXPECT_EQ(user.messages[0], std::make_pair(std::string("错误提示"), std::string(c.refusal))) << c.name;
        EXPECT_TRUE(outcome.file.empty()) << c.name;
        EXPECT_TRUE(progress.lines.empty()) << c.name;
        EXPECT_TRUE(f.ResultFiles().isEmpty()) << c.name;
    }
}

TEST(ThreeD, ProposesTheBatchRangeOnTheTensInsideTheCommonRange)
{
    // The proposal rounds the first station up and the last down to tens: 3.2 becomes 10, 96.8
    // becomes 90, 20 stays 20, and -15 to -1 gives -10 to -10.
    EXPECT_EQ(engine::ProposeBatchRange({ 3.2, 96.8 }).first, 10);
    EXPECT_EQ(engine::ProposeBatchRange({ 3.2, 96.8 }).last, 90);
    EXPECT_EQ(engine::ProposeBatchRange({ 20, 96.8 }).first, 20);
    EXPECT_EQ(engine::ProposeBatchRange({ -15, -1 }).first, -10);
    EXPECT_EQ(engine::ProposeBatchRange({ -15, -1 }).last, -10);
}

// ---- The screen ------------------------------------------------------------------------------

TEST(ThreeDScreen, OpensWithTheCommonRangeAndItsProposedBatchRange)
{
    // These project rows give a common range from 3.2 to 96.8, as the label below shows, and the
    // proposal drawn from it is 10 to 90.
    ScreenFixture f({ { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,96.8,1000,2000,90,0,0") } },
        { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("3.2,100,0"), QStringLiteral("200,110,0") } } });
    ThreeDScreen screen(f.context);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Quorvane--三维计算"));
    EXPECT_EQ(Find<QLabel>(screen, "Label13")->text(), QStringLiteral("【K0+003.200～K0+096.800】"));
    EXPECT_EQ(Find<QLineEdit>(screen, "Text1")->text(), QStringLiteral("10"));
    EXPECT_EQ(Find<QLineEdit>(screen, "Text2")->text(), QStringLiteral("90"));
    EXPECT_TRUE(Find<QRadioButton>(screen, "Option1")->isChecked());
    EXPECT_TRUE(Find<QLineEdit>(screen, "XX")->isReadOnly());
    EXPECT_TRUE(f.services.messages.messages.empty());
}

TEST(ThreeDScreen, ToldWhenAlignmentAndProfileDoNotOverlap)
{
    // The profile rows start at 200, past the alignment's end, so the common range is empty. The
    // label shows the alignment alone, and one error is told.
    ScreenFixture f({ { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,100,1000,2000,90,0,0") } },
        { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("200,100,0"), QStringLiteral("300,110,0") } } });
    ThreeDScreen screen(f.context);
    EXPECT_EQ(Find<QLabel>(screen, "Label13")->text(), QStringLiteral("【平：K0+000.000---K0+100.000】"));
    ASSERT_EQ(f.services.messages.messages.size(), 1u);
    EXPECT_EQ(
        f.services.messages.Last().text, QStringLiteral("错误提示：请检查项目的平竖曲线参数，它们的桩号没有交集！"));
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("错误提示"));
}

TEST(ThreeDScreen, CalculatesInEachModeAndStepsWithinTheCommonRange)
{
    ScreenFixture f;
    ThreeDScreen screen(f.context);
    Find<QLineEdit>(screen, "PPP")->setText(QStringLiteral("30"));
    Find<QLineEdit>(screen, "DDD")->setText(QStringLiteral("5"));
    // Coordinates mode: Z stays empty and disabled, while X, Y and azimuth come from the station
    // and offset.
    Click(screen, "单点计算");
    EXPECT_EQ(Find<QLineEdit>(screen, "XX")->text(), QStringLiteral("995.0000"));
    EXPECT_EQ(Find<QLineEdit>(screen, "YY")->text(), QStringLiteral("2030.0000"));
    EXPECT_EQ(Find<QLineEdit>(screen, "MM")->text(), QStringLiteral("090°00′00.00″"));
    EXPECT_TRUE(Find<QLineEdit>(screen, "ZZ")->text().isEmpty());
    EXPECT_FALSE(Find<QLineEdit>(screen, "ZZ")->isEnabled());

    // Switching mode clears the result boxes and disables the skew box, since an elevation
    // calculation uses only the station.
    Find<QRadioButton>(screen, "Option2")->click();
    EXPECT_TRUE(Find<QLineEdit>(screen, "XX")->text().isEmpty());
    EXPECT_FALSE(Find<QLineEdit>(screen, "ZJJ")->isEnabled());
    Click(screen, "单点计算");
    EXPECT_EQ(Find<QLineEdit>(screen, "ZZ")->text(), QStringLiteral("103.0000"));
    // Elevation mode leaves X empty: CalculateSingle gives no x, so the box is not touched.
    EXPECT_TRUE(Find<QLineEdit>(screen, "XX")->text().isEmpty());

    Find<QRadioButton>(screen, "Option3")->click();
    Find<QLineEdit>(screen, "PPP")->setText(QStringLiteral("95"));
    Click(screen, "下一桩号"); // 105 lies past the range: stays at 95
    EXPECT_EQ(Find<QLineEdit>(screen, "PPP")->text(), QStringLiteral("95"));
    EXPECT_EQ(Find<QLineEdit>(screen, "YY")->text(), QStringLiteral("2095.0000"));
    EXPECT_EQ(Find<QLineEdit>(screen, "ZZ")->text(), QStringLiteral("109.5000"));
    // 85 is back inside the range, so the step is taken and the station recalculated.
    Click(screen, "上一桩号");
    EXPECT_EQ(Find<QLineEdit>(screen, "PPP")->text(), QStringLiteral("85"));
    EXPECT_EQ(Find<QLineEdit>(screen, "YY")->text(), QStringLiteral("2085.0000"));

    // Past both the alignment and the profile, the boxes get the engine's out-of-range texts
    // instead of numbers.
    Find<QLineEdit>(screen, "PPP")->setText(QStringLiteral("150"));
    Click(screen, "单点计算");
    EXPECT_EQ(Find<QLineEdit>(screen, "XX")->text(), QStringLiteral("平曲线超限！"));
    EXPECT_EQ(Find<QLineEdit>(screen, "ZZ")->text(), QStringLiteral("竖曲线超限！"));
}

// Enter in a box of the single calculation presses 单点计算; in a box of the batch it starts nothing.
TEST(ThreeDScreen, EnterInASingleBoxCalculates)
{
    ScreenFixture f;
    ThreeDScreen screen(f.context);
    Find<QLineEdit>(screen, "PPP")->setText(QStringLiteral("30"));
    QTest::keyClick(Find<QLineEdit>(screen, "DDD"), Qt::Key_Return);
    EXPECT_EQ(Find<QLineEdit>(screen, "YY")->text(), QStringLiteral("2030.0000"));
    // Text2 is not among the boxes bound to 单点计算 and starts no batch, so no result file appears.
    QTest::keyClick(Find<QLineEdit>(screen, "Text2"), Qt::Key_Return);
    EXPECT_TRUE(f.ResultFiles().isEmpty());
}

TEST(ThreeDScreen, BatchShowsProgressRangeAndTiming)
{
    ScreenFixture f;
    ThreeDScreen screen(f.context);
    Find<QRadioButton>(screen, "Option3")->click();
    Find<QLineEdit>(screen, "Text1")->setText(QStringLiteral("0"));
    Find<QLineEdit>(screen, "Text2")->setText(QStringLiteral("25"));
    Find<QLineEdit>(screen, "Text3")->setText(QStringLiteral("5"));
    Click(screen, "批量计算");
    // Mode 3D with offset 5 over 0 to 25 writes the same table as the first RunBatch case.
    EXPECT_EQ(FileBytes(f.ResultFile(QStringLiteral("批量坐标1 [0--25].csv"))), Fixture("batch_3d_0_25.csv"));
    EXPECT_EQ(Find<QProgressBar>(screen, "ProgressBar1")->value(), 3);
    EXPECT_EQ(Find<QLabel>(screen, "Label15")->text(), QStringLiteral("100.000%"));
    // Three stations, so the count reads 3/3 and the percentage uses the three decimals of mode
    // 3D.
    EXPECT_EQ(Find<QLabel>(screen, "Label16")->text(), QStringLiteral("3/3"));
    EXPECT_EQ(Find<QLabel>(screen, "Label17")->text(), QStringLiteral("[K0+000.000--K0+020.000]"));
    EXPECT_EQ(Find<QLabel>(screen, "Label18")->text(), QStringLiteral("开始时间:2024/5/6 8:30:00"));
    EXPECT_EQ(Find<QLabel>(screen, "Label20")->text(), QStringLiteral("批量用时:0秒"));
    EXPECT_TRUE(f.services.messages.messages.empty()); // no closing message
    EXPECT_TRUE(Find<QPushButton>(screen, "批量计算")->isEnabled()); // enabled again after the run
    // The fixture gives no CAD connection, so 批量成图 stays disabled.
    EXPECT_FALSE(Find<QPushButton>(screen, "批量成图")->isEnabled());

    // A zero step is refused: one error is told, and the result folder still holds only the first
    // table.
    Find<QLineEdit>(screen, "Text4")->setText(QStringLiteral("0"));
    Click(screen, "批量计算");
    ASSERT_EQ(f.services.messages.messages.size(), 1u);
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("错误提示"));
    EXPECT_EQ(f.ResultFiles().size(), 1);
}

TEST(ThreeDScreen, ABatchThatCannotStartSaysSoAndWritesNothing)
{
    ScreenFixture f;
    ThreeDScreen screen(f.context);
    Find<QLineEdit>(screen, "Text1")->setText(QStringLiteral("200"));
    Find<QLineEdit>(screen, "Text2")->setText(QStringLiteral("300"));
    Click(screen, "批量计算");
    ASSERT_EQ(f.services.messages.messages.size(), 1u);
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("起点桩号超出线路范围【K0+000～K0+100】，请重新输入！"));
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("错误提示"));
    EXPECT_EQ(Find<QLabel>(screen, "Label13")->text(), QStringLiteral("【K0+000～K0+100】")); // the range as labelled
    EXPECT_TRUE(f.ResultFiles().isEmpty());
    // ShowRunEnd runs only when a file was written, so the span label stays empty.
    EXPECT_TRUE(Find<QLabel>(screen, "Label17")->text().isEmpty());
}

TEST(ThreeDScreen, QuitsOnlyWhenConfirmed)
{
    ScreenFixture f;
    ThreeDScreen screen(f.context);
    screen.show();
    // The first 退出 is answered Cancel, so the screen stays; the second has no answer queued and is
    // expected to close it.
    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel);
    Click(screen, "退出");
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("你确定要退出本应用程序吗？如果退出，请保存好数据哦"));
    Click(screen, "退出");
    EXPECT_FALSE(screen.isVisible());

    // 查看文件 asks the launcher to open the result folder, even after the screen was closed.
    Click(screen, "查看文件");
    ASSERT_EQ(f.services.launcher.calls.size(), 1u);
    EXPECT_EQ(f.services.launcher.calls[0].target, f.workspace.ResultFolder());
}

} // namespace
} // namespace qv::route
