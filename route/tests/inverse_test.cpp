/*
 * Tests reading measured point files and computing stations and offsets from them, first through
 * ReadPointFile, ParsePointFile, LoadPointFile and RunInverseBatch, then through InverseScreen
 * with its boxes and buttons. The file-based tests share measured_points.txt from the test data
 * folder. The batch result is compared with the byte fixture batch_inverse.csv both when
 * RunInverseBatch is called directly and when the screen's batch button runs it, so both paths
 * must write identical bytes.
 */
#include "route/inverse.h"
#include "route/inverse_screen.h"

#include "files/gbk.h"

#include "tests/support/screen_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace qv::route {
namespace {

using namespace testsupport;

// The data folder comes from the QV_TEST_DATA_DIR macro, joined to the file name by string-literal
// concatenation at compile time.
const QString kPointFile = QStringLiteral(QV_TEST_DATA_DIR "/measured_points.txt");

TEST(PointFile, ReadsNameYXZAndSetsIncompleteLinesApart)
{
    const auto reading = ReadPointFile(ui::ToFsPath(kPointFile));
    ASSERT_TRUE(reading.error.empty());
    EXPECT_EQ(reading.file.lines.size(), 5u);
    // Lines are kept as read, with name and code, so a list can show them unchanged.
    EXPECT_EQ(reading.file.lines[1], "P2,路边,2050,995,104.5");
    ASSERT_EQ(reading.file.points.size(), 3u);
    EXPECT_EQ(reading.file.points[0].name, "P1");
    // Fields are name, code, Y, X, Z: the third field lands in y and the fourth in x.
    EXPECT_EQ(reading.file.points[0].x, 1010);
    EXPECT_EQ(reading.file.points[0].y, 2034.6);
    EXPECT_EQ(reading.file.points[0].z, 105);
    // Incomplete lines are counted from 1, and IncompleteLinesText joins their numbers into one
    // message.
    EXPECT_EQ(reading.file.incompleteLines, (std::vector<std::int64_t> { 3, 4 }));
    EXPECT_EQ(IncompleteLinesText(reading.file), "第3、4行不是完整的点数据（点号,编码,Y,X,Z），这些行不参加反算！");

    // ListLineCoordinates returns the coordinates as text without converting them: the fourth
    // field is x and the third is y.
    const auto coordinates = ListLineCoordinates("P1,,12.5,30.5,4.75");
    ASSERT_TRUE(coordinates);
    EXPECT_EQ(coordinates->x, "30.5");
    EXPECT_EQ(coordinates->y, "12.5");
    // With fewer fields than Y and X it returns an empty result.
    EXPECT_FALSE(ListLineCoordinates("P1,,12.5"));
}

// A point measured without its elevation keeps its place in the table with Z 0; a line whose Y or
// X is not a number (a header line) is set apart.
TEST(PointFile, APointWithoutElevationIsStillAPoint)
{
    // Each case gives the single line written to the file, whether it must yield a point, and the
    // Z that point must carry.
    const struct {
        const char* line;
        bool point;
        double z;
    } cases[] = {
        { "P1,,2034.6,1010,", true, 0 },
        { "P2,,2034.6,1010,abc", true, 0 },
        { "P3,,2034.6,1010,4.5m", true, 4.5 },
        { "点号,编码,Y,X,Z", false, 0 },
        { "P4,,2034.6,,105", false, 0 },
    };
    testsupport::TempDataRoot folder;
    QDir().mkpath(folder.Outside());
    for (const auto& c : cases) {
        const auto path = ui::ToFsPath(folder.Outside() + QStringLiteral("/点.txt"));
        // The same file is rewritten for each case, so each reading sees only that case's line.
        ASSERT_TRUE(files::RewriteLines(path, { c.line }).ok());
        const auto reading = ReadPointFile(path);
        ASSERT_EQ(reading.file.points.size(), c.point ? 1u : 0u) << c.line;
        if (c.point) {
            EXPECT_EQ(reading.file.points[0].x, 1010) << c.line;
            // "4.5m" gives 4.5 and "abc" gives 0, so Z is read from a leading number and falls
            // back to 0 when there is none.
            EXPECT_EQ(reading.file.points[0].z, c.z) << c.line;
        }
    }
}

// A name holding a byte that is not GBK could not be written into the result table: its line is
// named at loading and left out, and the file is said not to be GBK text (UTF-8 when it is).
TEST(PointFile, LinesThatAreNotGbkAreNamedAndLeftOut)
{
    // The first line is made valid GBK; the second has a byte inserted into its name.
    const PointFile gbk = ParsePointFile(files::Utf8ToGbk("P1,,2034.6,1010,105\r\n").bytes
        + "P\xFF"
          "2,,2050,995,104.5\r\n");
    ASSERT_EQ(gbk.points.size(), 1u);
    // The bad line is listed only in notGbkLines and not also as incomplete, so its message is not
    // given twice.
    EXPECT_EQ(gbk.notGbkLines, (std::vector<std::int64_t> { 2 }));
    EXPECT_TRUE(gbk.incompleteLines.empty());
    EXPECT_EQ(NotGbkLinesText(gbk),
        "第2行含有不是GBK编码的字节：该文件不是GBK文本，请用文本编辑器另存为GBK（ANSI）编码后再打开。这些行不参加反算"
        "！");

    // A UTF-8 file must be flagged as utf8, and the not-GBK text must then name UTF-8.
    const PointFile utf8 = ParsePointFile("\xEF\xBB\xBF"
                                          "P1,,2034.6,1010,105\r\n点2,,2050,995,104.5\r\n");
    EXPECT_TRUE(utf8.utf8);
    EXPECT_NE(NotGbkLinesText(utf8).find("UTF-8"), std::string::npos);

    testsupport::TempDataRoot folder;
    QDir().mkpath(folder.Outside());
    const auto path = ui::ToFsPath(folder.Outside() + QStringLiteral("/点.txt"));
    std::ofstream(path, std::ios::binary) << "P\xFF"
                                             "1,,2034.6,1010,105\r\n";
    engine::RecordingUserPort user;
    // LoadPointFile still returns a file when every line is left out: an empty point list, not a
    // failure.
    const auto loaded = LoadPointFile(path, user);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->points.empty());
    ASSERT_EQ(user.messages.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // the line-1 text.
    EXPECT_EQ(user.messages[0].second.rfind("第1行含有不是GBK编码的字节", 0), 0u);
}

TEST(PointFile, AcceptsDatAndTxtInAnyCase)
{
    // The extension is matched without regard to case, and a directory part before the name does
    // not matter.
    EXPECT_TRUE(IsSupportedPointFileName("/a/测量.txt"));
    EXPECT_TRUE(IsSupportedPointFileName("points.dat"));
    EXPECT_TRUE(IsSupportedPointFileName("points.TXT"));
    EXPECT_TRUE(IsSupportedPointFileName("GPS.Dat"));
    EXPECT_FALSE(IsSupportedPointFileName("points.csv"));
    // An empty name has no extension and is refused.
    EXPECT_FALSE(IsSupportedPointFileName(""));
}

TEST(InverseBatch, WritesAllTenColumnsByteForByte)
{
    ScreenFixture f;
    const auto reading = ReadPointFile(ui::ToFsPath(kPointFile));
    engine::RecordingUserPort user;
    engine::RecordingProgress progress;
    // The braces hold the points, the decimals (3), the station prefix "K" and the folder the
    // table is written to.
    const auto outcome = RunInverseBatch(
        { reading.file.points, 3, "K", ui::ToFsPath(f.workspace.ResultFolder()) }, f.mxk, user, progress);
    EXPECT_FALSE(outcome.incomplete);
    EXPECT_EQ(outcome.rows, 3);
    EXPECT_EQ(progress.lines,
        (std::vector<std::string> {
            "start 3", "1 1:1010,2034.6,105", "2 2:995,2050,104.5", "3 3:5000,5000,0", "finish" }));
    EXPECT_EQ(user.messages, (std::vector<std::pair<std::string, std::string>> { { "提示", kInverseBatchDoneText } }));
    // Results go to 批量反算1.csv in the result folder, and its bytes must match the fixture exactly.
    EXPECT_EQ(FileBytes(f.ResultFile(QStringLiteral("批量反算1.csv"))), Fixture("batch_inverse.csv"));
}

// Without elements the engine says so once; the points are written as not placed instead of the
// message coming again at every pass of every point.
TEST(InverseBatch, AnAlignmentWithoutElementsIsToldOnce)
{
    // An empty element file gives an alignment with no elements.
    ScreenFixture f(std::map<QString, QStringList> { { QStringLiteral("平曲线参数.txt"), {} } });
    const auto reading = ReadPointFile(ui::ToFsPath(kPointFile));
    engine::NullProgress progress;
    const auto outcome = RunInverseBatch(
        { reading.file.points, 3, "K", ui::ToFsPath(f.workspace.ResultFolder()) }, f.mxk, f.services.user, progress);
    EXPECT_EQ(outcome.rows, 3);
    // Three points each pass through the engine, yet only one message reaches the engine's port.
    EXPECT_EQ(f.engineMessages.messages.size(), 1u);
    const auto lines = files::ReadLines(outcome.file).lines;
    ASSERT_EQ(lines.size(), 4u);
    // Header plus three rows; each unplaced point keeps its sequence, name and coordinates, and
    // all five result columns read 无法反算！.
    EXPECT_EQ(lines[1], " 1 ,P1,1010.0000,2034.6000,105.0000,无法反算！,无法反算！,无法反算！,无法反算！,无法反算！,");

    InverseScreen screen(f.context);
    // Cleared so that the single-point count below shows what the screen adds on its own.
    f.engineMessages.messages.clear();
    Find<QLineEdit>(screen, "UU")->setText(QStringLiteral("1010"));
    Find<QLineEdit>(screen, "VV")->setText(QStringLiteral("2034.6"));
    Click(screen, "单点反算");
    EXPECT_EQ(f.engineMessages.messages.size(), 1u);
    EXPECT_EQ(Find<QLineEdit>(screen, "KK")->text(), QStringLiteral("无法反算！"));
}

// ---- The screen ------------------------------------------------------------------------------

TEST(InverseScreen, InversesATypedPointWithTheChosenDecimals)
{
    ScreenFixture f;
    InverseScreen screen(f.context);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("反算桩号"));
    Click(screen, "单点反算");
    // With empty coordinate boxes nothing is computed and an error is shown instead.
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("反算的坐标数据为空！"));
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("错误提示"));

    Find<QLineEdit>(screen, "UU")->setText(QStringLiteral("1010"));
    Find<QLineEdit>(screen, "VV")->setText(QStringLiteral("2034.6"));
    auto* decimals = Find<QLineEdit>(screen, "Text1");
    decimals->clear();
    // Keys are typed one at a time so that the box's one-character limit applies, which setText
    // would not enforce.
    QTest::keyClicks(decimals, QStringLiteral("05"));
    EXPECT_EQ(decimals->text(), QStringLiteral("0")); // one character only
    Click(screen, "单点反算");
    // UU is x and VV is y. With 0 decimals the station 34.6 rounds to 35 but is still written with
    // three decimals, while the offset follows the chosen decimals and reads -10.
    EXPECT_EQ(Find<QLineEdit>(screen, "KK")->text(), QStringLiteral("K0+035.000")); // 34.6 to 0 decimals
    EXPECT_EQ(Find<QLineEdit>(screen, "DD")->text(), QStringLiteral("-10"));

    decimals->clear();
    QTest::keyClicks(decimals, QStringLiteral("35"));
    EXPECT_EQ(decimals->text(), QStringLiteral("3"));
    Click(screen, "单点反算");
    EXPECT_EQ(Find<QLineEdit>(screen, "KK")->text(), QStringLiteral("K0+034.600"));
    // With 3 decimals the same point gives the unrounded station 34.600 and the offset -10.000.
    EXPECT_EQ(Find<QLineEdit>(screen, "DD")->text(), QStringLiteral("-10.000"));

    Find<QLineEdit>(screen, "UU")->setText(QStringLiteral("5000"));
    Find<QLineEdit>(screen, "VV")->setText(QStringLiteral("5000")); // beyond the end of the route
    Click(screen, "单点反算");
    EXPECT_EQ(Find<QLineEdit>(screen, "KK")->text(), QStringLiteral("无法反算！"));

    // 7 decimals cannot be written: told once, nothing computed.
    f.services.messages.Clear();
    // setText bypasses the one-character limit to put 7 into the box, which typing could also do;
    // the check happens when the button is clicked.
    decimals->setText(QStringLiteral("7"));
    Click(screen, "单点反算");
    ASSERT_EQ(f.services.messages.messages.size(), 1u);
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("保留位数及格式参数只能是0，1，2，3，4，5，6！"));
}

TEST(InverseScreen, OpensAMeasuredPointFileAndRunsTheBatch)
{
    ScreenFixture f;
    InverseScreen screen(f.context);
    auto& messages = f.services.messages;

    // The dialog will return a .csv name, which the screen must refuse.
    f.services.fileDialogs.NextName(QStringLiteral("/data/points.csv"));
    Click(screen, "打开");
    // Two messages: the format help comes first, then the warning about the extension.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("数据提示"));
    EXPECT_EQ(messages.messages[0].text,
        QStringLiteral("反算坐标txt文本、dat数据格式如下:     \r\n序号,(编码),Y,X,Z            \r\n"
                       "序号,(编码),Y,X,Z            \r\n序号,(编码),Y,X,Z            \r\n   "));
    EXPECT_EQ(messages.Last().text, QStringLiteral("不支持的文件格式，只支持txt、dat格式数据！"));
    EXPECT_EQ(messages.Last().title, QStringLiteral("警告"));
    EXPECT_EQ(messages.Last().icon, ui::MessageIcon::Critical);
    ASSERT_EQ(f.services.fileDialogs.requests.size(), 1u);
    EXPECT_EQ(f.services.fileDialogs.requests[0].caption, QStringLiteral("选择项目文件"));
    // The open dialog starts in the project folder and lists .dat and .txt names in both cases.
    EXPECT_EQ(f.services.fileDialogs.requests[0].folder, f.workspace.ProjectFolder());
    EXPECT_EQ(
        f.services.fileDialogs.requests[0].filter, QStringLiteral("测量数据文件(*.dat *.DAT);;文本文件(*.txt *.TXT)"));

    // Instruments name their files in capitals.
    messages.Clear();
    // A copy of the fixture with a capital .DAT extension, which the name check must accept.
    const QString upper = f.workspace.ProjectFolder() + QStringLiteral("/UPPER.DAT");
    ASSERT_TRUE(QFile::copy(kPointFile, upper));
    f.services.fileDialogs.NextName(upper);
    Click(screen, "打开");
    auto* list = Find<QComboBox>(screen, "Combo1");
    // The list shows all five lines, incomplete ones included, and the first point fills UU and
    // VV.
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->itemText(1), QStringLiteral("P2,路边,2050,995,104.5"));
    EXPECT_EQ(Find<QLineEdit>(screen, "UU")->text(), QStringLiteral("1010"));
    EXPECT_EQ(Find<QLineEdit>(screen, "VV")->text(), QStringLiteral("2034.6"));
    // Label5 shows the chosen line's position in the list and the list length.
    EXPECT_EQ(Find<QLabel>(screen, "Label5")->text(), QStringLiteral("1/5"));
    EXPECT_EQ(messages.Last().text, QStringLiteral("第3、4行不是完整的点数据（点号,编码,Y,X,Z），这些行不参加反算！"));
    emit list->activated(1);
    EXPECT_EQ(Find<QLineEdit>(screen, "UU")->text(), QStringLiteral("995"));
    EXPECT_EQ(Find<QLabel>(screen, "Label5")->text(), QStringLiteral("2/5"));
    emit list->activated(2); // the empty line leaves the boxes as they are
    EXPECT_EQ(Find<QLineEdit>(screen, "UU")->text(), QStringLiteral("995"));

    Click(screen, "批量反算");
    // The screen's batch writes the same bytes as RunInverseBatch in the test above.
    EXPECT_EQ(FileBytes(f.ResultFile(QStringLiteral("批量反算1.csv"))), Fixture("batch_inverse.csv"));
    EXPECT_EQ(Find<QLabel>(screen, "Label6")->text(), QStringLiteral("100.0%"));
    // Label6 shows the percentage done and Label7 shows rows done out of the point count.
    EXPECT_EQ(Find<QLabel>(screen, "Label7")->text(), QStringLiteral("3/3"));
    EXPECT_EQ(Find<QLabel>(screen, "Label8")->text(), QStringLiteral("批量用时:0秒"));
    EXPECT_EQ(messages.Last().text, QStringLiteral("批量反算计算完毕，请自行查看表格！"));
    EXPECT_FALSE(Find<QPushButton>(screen, "展点")->isEnabled());
}

TEST(InverseScreen, BatchBeforeAnyFileWritesTheHeaderOnly)
{
    ScreenFixture f;
    InverseScreen screen(f.context);
    Click(screen, "批量反算");
    EXPECT_EQ(FileBytes(f.ResultFile(QStringLiteral("批量反算1.csv"))),
        Fixture("batch_inverse.csv").substr(0, Fixture("batch_inverse.csv").find("\r\n") + 2));
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("批量反算计算完毕，请自行查看表格！"));
}

// Elements entered after the project was chosen: the engine has not yet seen the range that starts
// at 1000, and the walk must not start from the stale station 0.
TEST(InverseScreen, WalksFromTheAlignmentsCurrentStart)
{
    // The only element runs from station 1000 to 1100, starting at X 1000, Y 2000 and heading 90.
    ScreenFixture f(std::map<QString, QStringList> {
        { QStringLiteral("平曲线参数.txt"), { QStringLiteral("1000,1100,1000,2000,90,0,0") } } });
    InverseScreen screen(f.context);
    Find<QLineEdit>(screen, "UU")->setText(QStringLiteral("1000"));
    Find<QLineEdit>(screen, "VV")->setText(QStringLiteral("2050"));
    QTest::keyClick(Find<QLineEdit>(screen, "VV"), Qt::Key_Return); // Enter presses 单点反算
    // The point lies 50 m along the heading from the element start, so the station is 1000 + 50 =
    // 1050, written K1+050.000, with offset 0.
    EXPECT_EQ(Find<QLineEdit>(screen, "KK")->text(), QStringLiteral("K1+050.000"));
    EXPECT_EQ(Find<QLineEdit>(screen, "DD")->text(), QStringLiteral("0.000"));
}

} // namespace
} // namespace qv::route
