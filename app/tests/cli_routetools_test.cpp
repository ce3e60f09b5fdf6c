// quorvane-cli's route tools: the answers of the screens' boxes, refusals with their status line
// and message, and the files written into the data folder.
#include "app/tests/cli_run.h"
#include "files/gbk.h"
#include "files/text_file.h"

#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// Each test gets a fresh empty temporary folder with no project, so files are written straight
// into root.
struct CliRouteTools : testing::DataRootCli { };

TEST_F(CliRouteTools, AnswersWithTheScreensBoxTexts)
{
    // "_" stands for a box left empty. In the coord-inverse cases the empty start gives the same
    // answer as (0, 0). coord-forward from (0, 0), 100 m at azimuth 90, lands on X 0, Y 100. The
    // first field of element-calc and pi-elements is 0 on success. spiral-params without "default"
    // answers a box it cannot fill with the screen's text in that box's place.
    const struct {
        std::vector<std::string> command;
        const char* out;
    } cases[] = {
        { { "coord-forward", "0", "0", "100", "90" }, "0.0000,100.0000\n" },
        { { "coord-inverse", "0", "0", "0", "-100" }, "100.0000m,270°00′00.00″\n" },
        { { "coord-inverse", "_", "_", "0", "100" }, "100.0000m,090°00′00.00″\n" },
        { { "element-calc", "0", "100", "1000", "2000", "90", "0", "0", "50", "5" },
            "0,0,0,995.0000,2050.0000,090°00′00.00″,90.000000\n" },
        { { "element-calc", "0", "30", "0", "0", "0", "0100", "-300", "0", "0" },
            "0,-3000,-300,0.0000,0.0000,000°00′00.00″,0.000000\n" },
        { { "pi-elements", "pi", "right", "complete", "1000", "5000", "3000", "0", "100", "0", "150", "0", "500", "_",
              "_" },
            "0,,,,,,,,,ZY点线元要素,K0+900.000,K1+050.000,4900,3000,0,500,500,YZ点线元要素,K1+050.000,,5047.7601,"
            "3022.3318,17.111944,,,,,,,,,,\n" },
        { { "spiral-params", "default" },
            "1200.000000,9000.00000,160.0000,464.7580,120.0000,1080.00000,5400.00007,1014.08451,7999.99970\n" },
        { { "spiral-params", "9000", "160", "_", "_", "_", "_", "5400", "1800", "80", "_", "_", "_", "_", "_" },
            "1200.000000,Lo不能为0,半径R不能为0,464.7580,120.0000,需A*A≠R*Ls,完整缓和曲线,需A*A≠R*Ls,完整缓和曲线\n" },
        { { "spiral-solve", "91412.164", "79684.008", "5400", "91492.161", "79683.834", "1800", "80" },
            "80,464.758002,+001°41′51.55″,359°10′04.89″,000°51′56.44″\n" },
    };
    // Every case must succeed and print exactly one answer line. On failure it is labelled by its
    // command and standard error.
    for (const auto& c : cases) {
        const CliRun run = Cli(c.command);
        EXPECT_EQ(run.exitCode, 0) << c.command[0] << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.command[0];
    }
}

TEST_F(CliRouteTools, RefusalsPrintTheirStatusLineAndMessage)
{
    // The start station "100" and the end "100.0" are the same number, so the element has no
    // length. Standard output still gets a line, led by 1 where success gives 0, followed by the
    // two inputs as typed.
    const CliRun element = Cli({ "element-calc", "100", "100.0", "0", "0", "0", "0100", "-300", "0", "0" });
    EXPECT_EQ(element.exitCode, 1);
    EXPECT_EQ(element.out, "1,0100,-300,,,,\n");
    EXPECT_EQ(element.err.substr(0, element.err.find('\n')),
        "错误提示: 缺少数据，请检查七要素的数据完整性，起终点桩号不能相同！");

    // A tangent value of -1 is refused by the engine. The line on standard output is the status 1
    // followed by 32 empty fields, 33 in all, the width of a full answer.
    const CliRun pi = Cli({ "pi-elements", "pi", "left", "complete", "1000", "5000", "3000", "0", "-1", "0", "150", "0",
        "500", "_", "_" });
    EXPECT_EQ(pi.exitCode, 1);
    EXPECT_EQ(pi.out, "1" + std::string(32, ',') + "\n");
    EXPECT_NE(pi.err.find("提示: 切线长、缓和曲线长不能为负，曲线长L不能小于两缓和曲线长之和！"), std::string::npos);

    // The arguments are X1 Y1 R1 X2 Y2 R2 and a length. The two points (0, 0) and (0, 250) are 250
    // apart, more than the 200 diameter of radius 100, hence the chord message.
    const CliRun spiral = Cli({ "spiral-solve", "0", "0", "100", "0", "250", "100", "300" });
    EXPECT_EQ(spiral.exitCode, 1);
    EXPECT_EQ(spiral.out, "0.0000,,,,\n");
    EXPECT_NE(spiral.err.find("Quorvane: 您输入的数据的玄长已超过圆直径长度"), std::string::npos) << spiral.err;

    // A value the box's key filter could not take is a usage error.
    EXPECT_EQ(
        Cli({ "spiral-params", "-9000", "160", "_", "_", "_", "_", "_", "_", "_", "_", "_", "_", "_", "_" }).exitCode,
        2);
    EXPECT_EQ(Cli({ "coord-forward", "0", "0", "1e3", "90" }).exitCode, 2);
    EXPECT_EQ(
        Cli({ "pi-elements", "pi", "up", "complete", "1", "1", "1", "1", "1", "1", "1", "1", "1", "_", "_" }).exitCode,
        2);
    // None of the refusals above wrote a file into the data folder.
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(CliRouteTools, FilesGoToTheDataFolder)
{
    // The same fourteen box values as pi-elements takes, here starting from a ZH point at station
    // -50.
    const std::vector<std::string> pi { "zh", "right", "complete", "-50", "5000", "3000", "0", "_", "0", "150", "0",
        "500", "_", "_" };
    std::vector<std::string> save { "pi-elements-save" };
    save.insert(save.end(), pi.begin(), pi.end());
    const CliRun saved = Cli(save);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    // With no project the file goes straight into the data root.
    const fs::path elements = root / "交点转线元.txt";
    EXPECT_EQ(saved.out, elements.string() + "\n");
    const std::vector<std::string> lines = files::ReadLines(elements).lines;
    ASSERT_EQ(lines.size(), 2u);
    // The first line is one element in the seven-field form of the element files, starting at
    // station -50 from the point 5000, 3000.
    EXPECT_EQ(lines[0], "-50,100,5000,3000,0,500,500");

    // spiral-load before anything is saved fails with exit 1 and prints nothing.
    const CliRun none = Cli({ "spiral-load" });
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.empty());

    // The length is typed as "080". The data file keeps it as typed, and spiral-load reads it back
    // as 80.
    const std::vector<std::string> example { "91412.164", "79684.008", "5400", "91492.161", "79683.834", "1800",
        "080" };
    std::vector<std::string> saveData { "spiral-save-data" };
    saveData.insert(saveData.end(), example.begin(), example.end());
    // --now fixes the time stamped into the file, so the bytes can be compared exactly.
    saveData.insert(saveData.end(), { "--now", "2026-12-13T14:05:09" });
    const CliRun data = Cli(saveData);
    ASSERT_EQ(data.exitCode, 0) << data.err;
    const fs::path dataFile = root / "揪心曲线参数.txt";
    EXPECT_EQ(data.out, dataFile.string() + "\n");
    // The file is GBK with CRLF line ends. It holds a header, one X, Y, R line per point, the
    // length, a stamp line indented by 30 spaces, and 55 tildes.
    EXPECT_EQ(files::ReadBytes(dataFile).bytes,
        files::Utf8ToGbk("  坐标X     坐标Y   半径R\r\n91412.164,79684.008,5400\r\n91492.161,79683.834,1800\r\n080\r\n"
            + std::string(30, ' ') + "2026/12/13 14:05:09星期日\r\n" + std::string(55, '~') + "\r\n")
            .bytes);
    // Load joins the seven saved values on one line.
    EXPECT_EQ(Cli({ "spiral-load" }).out, "91412.164,79684.008,5400,91492.161,79683.834,1800,80\n");

    std::vector<std::string> saveResult { "spiral-save-result" };
    saveResult.insert(saveResult.end(), example.begin(), example.end());
    saveResult.insert(saveResult.end(), { "--now", "2026-12-13T14:05:09" });
    const CliRun report = Cli(saveResult);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.out, (root / "揪心曲线结果.txt").string() + "\n");
    EXPECT_EQ(files::ReadLines(root / "揪心曲线结果.txt").lines.at(1), "2026/12/13 14:05:09星期日");

    // 计算结果 stops: no report.
    saveResult[3] = "-5400";
    EXPECT_EQ(Cli(saveResult).exitCode, 1);
    // The refused run leaves the earlier 16-line report untouched, neither cut short nor
    // rewritten.
    EXPECT_EQ(files::ReadLines(root / "揪心曲线结果.txt").lines.size(), 16u);
    // back() is the --now value. A value that is not a time is a usage error.
    saveResult.back() = "yesterday";
    EXPECT_EQ(Cli(saveResult).exitCode, 2);
}

} // namespace
} // namespace qv::app
