// quorvane-cli commands of the stand-alone tools and the crossing: the screens' results on one
// line, refusals on standard error with exit 1, the drawing calls and files of the drawing commands.
#include "app/tests/cli_run.h"
#include "files/text_file.h"

#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// Each test gets a fresh empty data folder and no project.
struct CliTools : testing::DataRootCli { };

TEST_F(CliTools, EachToolAnswersWithItsBoxes)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "arc5", "1", "10", "90" }, "14.1421,2.9289,15.7080,28.5398,78.5398" },
        { { "arc5", "4", "10", "8" }, "5.5625,22.5214,231°58′42.48″,74.8251,62.6376" },
        { { "arc5", "5", "10", "10" }, ",,000°00′00.00″,," },
        { { "arc5", "1", "_", "_" }, "0.0000,0.0000,0.0000,0.0000,0.0000" },
        { { "arc-point", "0", "0", "0", "20", "-10", "0", "0" },
            "31.4159,0.0000,10.0000,0.0000,0.0000,180°00′00.00″,31.416" },
        { { "steel", "round", "20" }, "2.466" },
        { { "steel", "tube", "100", "5" }, "11.714" },
        { { "steel", "ibeam", "工14" }, "16.890" },
        { { "steel", "ibeam", "34" }, "141.189" },
        { { "steel", "total", "2", "10", "6", "16.890" }, "2.027" },
        { { "steel", "round", "_" }, "" },
        { { "shutdown-plan", "61" }, "shutdown,-h,+2" },
        { { "shutdown-plan", "cancel" }, "shutdown,-c" },
        { { "site-address", "www.fig.net" }, "http://www.fig.net" },
        { { "site-address", "--entry", "https://proj.org/'PROJ 坐标转换库" }, "https://proj.org/" },
    };
    // The whole answer is one line. The case is labelled by its command name.
    for (const auto& [command, line] : cases) {
        const CliRun run = Cli(command);
        EXPECT_EQ(run.exitCode, 0) << command[0] << " " << run.err;
        EXPECT_EQ(run.out, line + "\n") << command[0];
    }
}

TEST_F(CliTools, RefusalsAndKeysTheBoxCannotTake)
{
    // A negative countdown is a refusal, exit 1, not a usage error.
    const CliRun refused = Cli({ "shutdown-plan", "-60" });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("提示: 请输入正确的倒计时时长(秒)！\n"), std::string::npos) << refused.err;
    // In batch mode both refusals land on standard output as error lines, in order, between the
    // answers. arc-point is refused because the points lie 30 apart on radius 10. The run exits 1
    // because at least one line failed.
    const CliRun batch = testing::RunCliCaptured({ "--data-root", root.string(), "--batch" },
        "arc-point 0 0 0 30 10 0 0\nsite-address file:///etc/passwd\nsteel ibeam 2\n");
    EXPECT_EQ(batch.out,
        "error: 数据必须真是存在，且起终点距离≤圆直径！\nerror: 只能打开以http://或https://开头的网址！\n13.987\n");
    EXPECT_EQ(batch.exitCode, 1);
    // Text3 on takes no sign; no box takes a letter.
    EXPECT_EQ(Cli({ "crossing", "0", "0", "-1", "90", "10", "10", "10", "10", "1", "40", "30" }).exitCode, 2);
    // An exponent is a letter, so it is a usage error.
    EXPECT_EQ(Cli({ "arc5", "1", "1e3", "90" }).exitCode, 2);
}

TEST_F(CliTools, TheCrossingPrintsPointsDrawingCallsRowsAndFiles)
{
    // --dxf chooses the drawing's path. The table workbook is still written into the data root.
    const fs::path drawing = root / "平交口.dxf";
    const CliRun run
        = Cli({ "crossing", "0", "0", "0", "90", "10", "10", "10", "10", "5", "40", "30", "--dxf", drawing.string() });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The last two lines printed are the paths of the drawing and the workbook.
    const std::string tail = drawing.string() + "\n" + (root / "平交口逐桩坐标.xlsx").string() + "\n";
    // This check stops the test before substr can throw on output shorter than the tail.
    ASSERT_GE(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
    // The 28 points, the drawing calls and the 4 blocks of rows at spacing 5 (checked by hand against
    // the right-angled example: centres (±25, ±30), arcs of 15.708 m).
    EXPECT_EQ(run.out.substr(0, run.out.size() - tail.size()),
        files::ReadBytes(QV_TEST_DATA_DIR "/crossing_right_angle.txt").bytes);
    EXPECT_TRUE(fs::exists(drawing));
    EXPECT_EQ(run.err, "Quorvane提示: 计算绘图完毕，请自行查看！\n");

    // An empty spacing box makes the engine refuse, so the run exits 1.
    const CliRun untabled = Cli({ "crossing", "0", "0", "0", "90", "10", "10", "10", "10", "_", "40", "30" });
    EXPECT_EQ(untabled.exitCode, 1);
    EXPECT_NE(untabled.err.find("错误提示: 请输入全部数据后再计算！"), std::string::npos);
}

TEST_F(CliTools, TheArcIsDrawnAndTabled)
{
    const CliRun drawn = Cli({ "arc-draw", "0", "0", "10", "10", "10", "0", "0" });
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    // Each drawing call is one "draw" line. By their coordinates these are the four sides of the
    // square from (0, 0) to (10, 10), its two diagonals, and an arc of radius 10 centred at (10,
    // 0).
    EXPECT_EQ(drawn.out,
        "draw,6,polyline,0,0,10,0\n"
        "draw,6,polyline,10,10,10,0\n"
        "draw,6,polyline,0,0,0,10\n"
        "draw,6,polyline,10,10,0,10\n"
        "draw,2,polyline,0,0,10,10\n"
        "draw,2,polyline,0,10,10,0\n"
        "draw,1,arc,10,0,10,1.5707963267948934,3.14159265358979,1\n");
    // --point draws a single point instead of the figure, then sets two drawing variables.
    const CliRun point = Cli({ "arc-draw", "0", "0", "0", "20", "10", "15.7079632679", "1", "--point" });
    EXPECT_EQ(point.out, "draw,4,point,10,9,0\ndraw,var,PDMODE,2\ndraw,var,PDSIZE,2\n");

    // The table prints one "row" line per step of 5 from K0+000. The row for K0+030.000 is the
    // seventh, and the workbook path follows the rows.
    const CliRun table = Cli({ "arc-table", "0", "0", "0", "20", "10", "0", "5", "5" });
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.out.rfind("row,4,1,K0+000.000,0.000,-5.000,0.000,0.000,0.000,5.000,360°00′00.00″\n"
                              "row,5,2,K0+005.000,7.191,-3.164,4.794,1.224,2.397,5.612,028°38′52.40″\n",
                  0),
        0u)
        << table.out;
    EXPECT_NE(table.out.find("row,10,7,K0+030.000,"), std::string::npos);
    EXPECT_NE(table.out.find((root / "圆弧批量计算1.xlsx").string() + "\n"), std::string::npos);
}

} // namespace
} // namespace qv::app
