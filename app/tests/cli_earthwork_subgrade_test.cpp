// quorvane-cli subgrade-…, sections: the 路基 screen's texts and files headless.
#include "app/tests/cli_run.h"
#include "files/gbk.h"
#include "files/text_file.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// A straight line heading 90° with a flat profile at 100 and identical width and slope tables on
// both sides, all written in binary mode with \r\n endings.
struct CliSubgrade : ::testing::Test {
    CliSubgrade()
    {
        const fs::path parameters = root / "甲线" / "参数文件";
        fs::create_directories(parameters);
        fs::create_directories(results);
        // Writes in binary mode so the \r\n endings reach the files unchanged.
        const auto write
            = [&](const char* name, const char* text) { std::ofstream(parameters / name, std::ios::binary) << text; };
        write("平曲线参数.txt", "0,1000,1000,2000,90,0,0\r\n");
        write("竖曲线参数.txt", "0,100,0\r\n1000,100,0\r\n");
        for (const char* name : { "左宽.txt", "右宽.txt" })
            write(name, "0,1,11.25,0.75\r\n1000,1,11.25,0.75\r\n");
        for (const char* name : { "左横.txt", "右横.txt" })
            write(name, "0,0,-2,-4\r\n1000,0,-2,-4\r\n");
    }

    CliRun Cli(std::vector<std::string> command, const std::string& input = "")
    {
        std::vector<std::string> args { "--data-root", root.string(), "--project", "甲线" };
        args.insert(args.end(), command.begin(), command.end());
        return testing::RunCliCaptured(args, input);
    }

    /// A table the screen's tests keep.
    static std::string ScreenFixture(const char* name)
    {
        const fs::path source = fs::path(QV_TEST_DATA_DIR).parent_path().parent_path().parent_path();
        return files::ReadBytes(source / "earthwork" / "tests" / "data" / name).bytes;
    }

    QTemporaryDir temp;
    fs::path root = fs::path(temp.path().toStdString());
    fs::path results = root / "甲线" / "计算结果";
};

TEST_F(CliSubgrade, OpenViewAndStepAnswerWithTheScreensTexts)
{
    // The range text comes first, then three numbers.
    EXPECT_EQ(Cli({ "subgrade-open" }).out, "【K0+000～K1+000】,0,0,1000\n");
    const std::string view500 = "99.745,99.775,100.000,100.000,100.000,99.775,99.745,0.75,11.25,1,13,1,11.25,0.75,13,"
                                "-2.00%,-2.00%\n";
    EXPECT_EQ(Cli({ "subgrade-view", "500" }).out, "K0+500.000," + view500);
    // 995 plus 10 would pass the tables' end at 1000, and the answer stays at 995.
    EXPECT_EQ(Cli({ "subgrade-step", "next", "995", "10" }).out, "995,K0+995.000," + view500);
    // "_" stands for an empty box; stepping back with an empty step still answers 500.
    EXPECT_EQ(Cli({ "subgrade-step", "prev", "500", "_" }).out, "500,K0+500.000," + view500);

    // A negative step is a usage error with nothing printed.
    const CliRun negativeStep = Cli({ "subgrade-step", "next", "500", "-10" });
    EXPECT_EQ(negativeStep.exitCode, 2);
    EXPECT_EQ(negativeStep.out, "");
}

TEST_F(CliSubgrade, TablesPrintTheirPathsAndMatchTheScreens)
{
    // The file name carries the run's start and end; the path goes to standard output, the notice
    // to standard error.
    const CliRun stakes = Cli({ "subgrade-stakes", "0", "25", "10", "0.25" });
    ASSERT_EQ(stakes.exitCode, 0) << stakes.err;
    EXPECT_EQ(stakes.out, (results / "路基批量1 [0--25].csv").string() + "\n");
    EXPECT_EQ(stakes.err, "提示: 路基批量计算完毕，请自行查看表格！\n");
    EXPECT_EQ(files::ReadBytes(results / "路基批量1 [0--25].csv").bytes, ScreenFixture("stakes_default_0_25.csv"));

    const CliRun breaks = Cli({ "subgrade-breaks", "0", "25", "10", "0.25" });
    EXPECT_EQ(breaks.out, (results / "断面变化点批量1 [0--25].csv").string() + "\n");
    EXPECT_EQ(
        files::ReadBytes(results / "断面变化点批量1 [0--25].csv").bytes, ScreenFixture("breaks_default_0_25.csv"));

    // An empty entry of the list is an empty box: the centre stake drops out.
    Cli({ "subgrade-stakes", "--offsets", "-13,,,,,,,,13", "0", "5", "10", "0" });
    EXPECT_EQ(files::ReadBytes(results / "路基批量1 [0--5].csv").bytes,
        files::Utf8ToGbk("序号,桩号,-13.000,X,Y,Z,13.000,X,Y,Z,\r\n"
                         " 1 ,K0+000.000,,1013.0000,2000.0000, 99.7450, ,987.0000,2000.0000, 99.7450, \r\n")
            .bytes);
    // A list of two entries is a usage error.
    EXPECT_EQ(Cli({ "subgrade-stakes", "--offsets", "1,2", "0", "5", "10", "0" }).exitCode, 2);
}

TEST_F(CliSubgrade, RefusalsGoToStandardErrorAndExit1)
{
    // An empty start box is refused with exit 1 and nothing on standard output.
    const CliRun empty = Cli({ "subgrade-stakes", "_", "25", "10", "0" });
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err.substr(0, empty.err.find('\n') + 1), "错误提示: 缺少起终点桩号和桩间距数据，请重新输入！\n");

    // Both lines are refused: each answers with an "error: " line, the batch ends with exit 1 and
    // the results folder stays empty.
    const CliRun batch = Cli({ "--batch" }, "subgrade-breaks 0 20 -10 0\nsections 0 20 0\n");
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_EQ(batch.out,
        "error: 桩号间距的正负与起点桩号到终点桩号的方向相反，请检查桩号间距！\n"
        "error: 缺少起终点桩号和桩间距数据，请重新输入！\n");
    EXPECT_TRUE(fs::is_empty(results));
}

TEST_F(CliSubgrade, SectionsAreDrawnAndSavedReplacingTheLastDrawing)
{
    const fs::path drawing = results / "横断面图【甲线】.dxf";
    // Run twice: the second run replaces the drawing without asking and still exits 0 with the
    // same path.
    for (int run = 0; run < 2; ++run) {
        const CliRun sections = Cli({ "sections", "0", "100", "10" });
        EXPECT_EQ(sections.exitCode, 0) << sections.err;
        EXPECT_EQ(sections.out, drawing.string() + "\n");
    }
    EXPECT_TRUE(fs::exists(drawing));
}

} // namespace
} // namespace qv::app
