// quorvane-cli batch3d and inverse-file: the screens' batch tables written headless, their paths
// printed, refusals on standard error with exit 1.
#include "app/tests/cli_run.h"
#include "engine/station_steps.h"
#include "files/gbk.h"
#include "files/text_file.h"
#include "route/inverse.h"
#include "tests/support/project_on_disk.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// Each test gets a fresh project named 甲线 on disk. Cli puts --data-root and --project before the
// command, so every run works on that project. The members start in the order they are declared,
// so project has to stay above root and results, which are read from it.
struct CliRoute : ::testing::Test {
    CliRun Cli(std::vector<std::string> command)
    {
        std::vector<std::string> args { "--data-root", root.string(), "--project", "甲线" };
        args.insert(args.end(), command.begin(), command.end());
        return testing::RunCliCaptured(args);
    }

    // The seven fields have the same form as the element lines the workbook test imports. The test
    // tables bear out a straight from X 1000, Y 2000 along which Y grows with the station. The
    // profile rises from elevation 100 at station 0 to 110 at station 100, a grade of 0.1.
    testsupport::ProjectOnDisk project { "甲线",
        { { "平曲线参数.txt", { "0,100,1000,2000,90,0,0" } }, { "竖曲线参数.txt", { "0,100,0", "100,110,0" } } } };
    fs::path root = project.DataRoot();
    fs::path results = project.Paths().ResultFolder();
};

TEST_F(CliRoute, Batch3dWritesTheTableAndPrintsItsPath)
{
    // The run asks for stations 0 to 25 at offset 5 with step 10. Rows come only at 0, 10 and 20,
    // yet the file name keeps the range as typed. At station 10 the point is X 1000 − 5 = 995, Y
    // 2010, Z 100 + 10 × 0.1 = 101.
    const CliRun run = Cli({ "batch3d", "0", "25", "5", "10", "3d" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path file = results / "批量坐标1 [0--25].csv";
    EXPECT_EQ(run.out, file.string() + "\n");
    // The table is compared byte for byte: GBK text with CRLF line ends.
    EXPECT_EQ(files::ReadBytes(file).bytes,
        files::Utf8ToGbk(" 序号, 桩号, 边距, X坐标, Y坐标, Z高程, 方位角,\r\n"
                         " 1 ,K0+000.000,5.000,995.0000,2000.0000,100.0000,090°00′00.00″,\r\n"
                         " 2 ,K0+010.000,5.000,995.0000,2010.0000,101.0000,090°00′00.00″,\r\n"
                         " 3 ,K0+020.000,5.000,995.0000,2020.0000,102.0000,090°00′00.00″,\r\n")
            .bytes);

    // The elev run has the same range as the coord run before it, and its file carries number 2
    // where the coord run's file has 1.
    EXPECT_EQ(
        Cli({ "batch3d", "0", "20", "0", "10", "coord" }).out, (results / "批量坐标1 [0--20].csv").string() + "\n");
    EXPECT_EQ(
        Cli({ "batch3d", "0", "20", "0", "10", "elev" }).out, (results / "批量坐标2 [0--20].csv").string() + "\n");
}

TEST_F(CliRoute, Batch3dRefusesAZeroStepAndAnUnknownMode)
{
    // Step 0 is refused by the engine, which means exit 1, not the usage exit 2.
    const CliRun zero = Cli({ "batch3d", "0", "25", "0", "0", "3d" });
    EXPECT_EQ(zero.exitCode, 1);
    // The refusal the screen shows, from the same function.
    const auto refusal = std::get<engine::StationStepsRefusal>(engine::MakeStationSteps(0, 25, 0));
    // Only the first line of standard error is compared. If there were no newline, find gives
    // npos, npos + 1 wraps to 0, and the empty prefix fails the comparison.
    EXPECT_EQ(zero.err.substr(0, zero.err.find('\n') + 1),
        std::string(engine::kStationStepsTitle) + ": " + refusal.text + "\n");
    // An unknown mode is caught while the command line is parsed, so it is a usage error.
    EXPECT_EQ(Cli({ "batch3d", "0", "25", "0", "10", "xyz" }).exitCode, 2);
    // fs::is_empty throws for a missing path, so this also needs the result folder to exist.
    EXPECT_TRUE(fs::is_empty(results));
}

TEST_F(CliRoute, InverseFileWritesTheTableWithTheChosenDecimals)
{
    const fs::path points = root / "点.txt";
    // The temporary stream is written and closed at the end of the statement, before the command
    // runs. Binary mode keeps the CRLF as written.
    std::ofstream(points, std::ios::binary) << "P1,,2034.6,1010,105\r\n";
    // With 0 decimals the station and offset are rounded. Y 2034.6 lies 34.6 m along the route,
    // shown as K0+035.000. The design elevation stays unrounded: 100 + 34.6 × 0.1 = 103.46.
    const CliRun run = Cli({ "inverse-file", points.string(), "0" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path file = results / "批量反算1.csv";
    EXPECT_EQ(run.out, file.string() + "\n");
    EXPECT_EQ(run.err, "提示: " + std::string(route::kInverseBatchDoneText) + "\n");
    std::ifstream table(file, std::ios::binary);
    std::string header, row;
    // getline splits only at '\n', so the row read next still ends in '\r'.
    std::getline(table, header);
    std::getline(table, row);
    EXPECT_EQ(row, " 1 ,P1,1010.0000,2034.6000,105.0000,K0+035.000,-10,103.4600,-10,2,\r");

    // A name that is not GBK cannot be written: its line is named at loading and left out, and the
    // run is not a success.
    std::ofstream(points, std::ios::binary) << "P\xff"
                                               "1,,2034.6,1010,105\r\nP2,,2050,995,104.5\r\n";
    // The decimals argument is left out. The run still writes the table of the second, good line,
    // as 批量反算2 because number 1 is taken.
    const CliRun partial = Cli({ "inverse-file", points.string() });
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_EQ(partial.out, (results / "批量反算2.csv").string() + "\n");
    // rfind with position 0 only matches at the start, so this is a starts-with test.
    EXPECT_EQ(partial.err.rfind("数据提示: 第1行含有不是GBK编码的字节：该文件不是GBK文本", 0), 0u) << partial.err;

    // The screen's messages, from the same functions: the file's name, then the decimals.
    const CliRun wrongType = Cli({ "inverse-file", (root / "点.csv").string() });
    EXPECT_EQ(wrongType.exitCode, 1);
    EXPECT_EQ(wrongType.err.substr(0, wrongType.err.find('\n') + 1),
        "警告: " + std::string(route::kUnsupportedFileText) + "\n");
    // The file is made valid again so that only the decimals can be refused.
    std::ofstream(points, std::ios::binary) << "P1,,2034.6,1010,105\r\n";
    const CliRun seven = Cli({ "inverse-file", points.string(), "7" });
    EXPECT_EQ(seven.exitCode, 1);
    EXPECT_EQ(seven.err.substr(0, seven.err.find('\n') + 1), "提示: " + std::string(route::kDecimalsText) + "\n");
    // A refused decimals count prints no path, so no table was announced.
    EXPECT_EQ(seven.out, "");
}

} // namespace
} // namespace qv::app
