// quorvane-cli structure, structure-add, structures, structures-plan, structure-slope and
// structure-calc: the structure screens' work headless, on the screens' golden tables.
#include "app/tests/cli_run.h"
#include "files/text_file.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// The structure screens' golden tables (the source tree is three levels above app/tests/data).
const fs::path kGolden
    = fs::path(QV_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "earthwork" / "tests" / "data";

// Each test gets a fresh temporary project 甲线 with one horizontal and two vertical records,
// written in binary mode so the \r\n endings reach the files unchanged.
struct CliStructures : ::testing::Test {
    CliStructures()
    {
        fs::create_directories(parameters);
        fs::create_directories(results);
        std::ofstream(parameters / "平曲线参数.txt", std::ios::binary) << "0,1000,1000,2000,90,0,0\r\n";
        std::ofstream(parameters / "竖曲线参数.txt", std::ios::binary) << "0,100,0\r\n1000,200,0\r\n";
    }

    // Prefixes the data root and project, so each call is a separate CLI run.
    CliRun Cli(std::vector<std::string> command, const std::string& input = "")
    {
        std::vector<std::string> args { "--data-root", root.string(), "--project", "甲线" };
        args.insert(args.end(), command.begin(), command.end());
        return testing::RunCliCaptured(args, input);
    }

    // temp must stay declared before root and the paths built from it, since members initialise in
    // declaration order.
    QTemporaryDir temp;
    fs::path root = fs::path(temp.path().toStdString());
    fs::path parameters = root / "甲线" / "参数文件";
    fs::path results = root / "甲线" / "计算结果";
};

TEST_F(CliStructures, StructurePrintsTheBoxesOrWhyItStopped)
{
    // All boxes go in one comma list, with empty entries for empty boxes; the 28 numbers go to
    // standard output, the completion notice to standard error.
    CliRun run = Cli({ "structure", "500,90,,,30,,,5,5,2,2,4,1" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
        "1000.0000,2500.0000,150.0000,090°00′00.00″,1005.0000,2502.0000,1005.0000,2500.0000,1005.0000,2498.0000,"
        "995.0000,2502.0000,995.0000,2500.0000,995.0000,2498.0000,1007.0000,2503.1547,1007.0000,2500.0000,1007.0000,"
        "2496.8453,993.0000,2503.1547,993.0000,2500.0000,993.0000,2496.8453\n");
    EXPECT_EQ(run.err, "提示: 结构物坐标计算完毕，请自行展图或保存！\n");

    // A refused entry gives exit 1, nothing on standard output and the message as the first line
    // of standard error.
    run = Cli({ "structure", "500,60,,,60,,,5,5,2,2,4,1" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
        "错误提示: 八字墙转角θ与夹角之和或差不能为0或180度，请检查数据并重新输入！");

    // Outside the alignment: the engine's texts and 24 empty fields, no message.
    run = Cli({ "structure", "1500,90,,,30,,,5,5,2,2,4,1" });
    EXPECT_EQ(run.exitCode, 0);
    // Four texts plus 24 commas make 28 fields, the same count as a computed answer.
    EXPECT_EQ(run.out, "平曲线超限！,平曲线超限！,竖曲线超限！,平曲线超限！" + std::string(24, ',') + "\n");
    EXPECT_EQ(run.err, "");

    // A character no box takes is a usage error.
    EXPECT_EQ(Cli({ "structure", "500,-90,,,30,,,5,5,2,2,4,1" }).exitCode, 2);
    // A minus sign and a stray letter are both usage errors (exit 2), not refusals.
    EXPECT_EQ(Cli({ "structure", "500,9a,,,30,,,5,5,2,2,4,1" }).exitCode, 2);
}

TEST_F(CliStructures, RecordsAreAddedThenComputedAndSavedOrDrawnOneByOne)
{
    const fs::path records = parameters / "结构物参数.txt";
    // structure-add appends the record to 结构物参数.txt and prints that file's path.
    CliRun run = Cli({ "structure-add", "500,90,,,30,,,5,5,2,2,4,1" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, records.string() + "\n");
    // This entry leaves its eighth box empty and is refused with exit 1.
    EXPECT_EQ(Cli({ "structure-add", "300,90,,,30,,,,5,2,2,4,1" }).exitCode, 1);
    // A line refused on computation, written by hand.
    std::ofstream(records, std::ios::binary | std::ios::app) << "700,0,,,30,,,5,5,2,2,4,1\r\n";

    // Every record is computed: the good one is saved under its chainage, the refused one makes
    // the exit code 1 without stopping the others.
    run = Cli({ "structures" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, (results / "结构物坐标[K0+500.000].csv").string() + "\n");
    EXPECT_NE(run.err.find("错误提示: 您输入的夹角必须：0<角>180，请检查数据并重新输入！\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(files::ReadBytes(results / "结构物坐标[K0+500.000].csv").bytes,
        files::ReadBytes(kGolden / "structure_square_k500.csv").bytes);

    // No plan drawing: the question's OK stops.
    run = Cli({ "structures-plan" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // With the plan drawing there, both good structures go in and it is saved once.
    const fs::path plan = results / "平面图【甲线】.dxf";
    // The plan drawing is created first; a third record is then appended, so structures-plan sees
    // 500, the refused 700 and 300.
    ASSERT_EQ(Cli({ "plan" }).exitCode, 0);
    std::ofstream(records, std::ios::binary | std::ios::app) << "300,120,,,30,,,5,5,2,2,4,1\r\n";
    run = Cli({ "structures-plan" });
    EXPECT_EQ(run.exitCode, 1); // the refused line
    EXPECT_EQ(run.out, plan.string() + "\n");
    // The DXF is checked only for the two chainage texts.
    const std::string dxf = files::ReadBytes(plan).bytes;
    EXPECT_NE(dxf.find("K0+500.000"), std::string::npos);
    EXPECT_NE(dxf.find("K0+300.000"), std::string::npos);
}

TEST_F(CliStructures, SlopeAndTheStandAloneCalculator)
{
    // Results print with three decimals; with the out-of-range angle 200 the printed 1.500 equals
    // the given 1.5 and the message goes to standard error.
    EXPECT_EQ(Cli({ "structure-slope", "1", "1.5", "120" }).out, "1.732\n");
    CliRun run = Cli({ "structure-slope", "1", "1.5", "200" });
    EXPECT_EQ(run.out, "1.500\n");
    EXPECT_EQ(run.err, "错误提示: 轴线右夹角范围:0<夹角>180，请检查并重新输入！\n");
    EXPECT_EQ(Cli({ "structure-slope", "1", "-1.5", "120" }).exitCode, 2);

    // Without --save the coordinates are printed; with it, 结构物坐标.csv is written at the data root,
    // not inside the project.
    run = Cli({ "structure-calc", "1000,2000,90,90,5,7,1.5,2.5,1" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "1005.0000,2001.5000,1005.0000,1997.5000,993.0000,2001.5000,993.0000,1997.5000\n");
    EXPECT_EQ(run.err, "提示: 结构坐标计算完毕，请自行保存！\n");
    run = Cli({ "structure-calc", "--save", "1000,2000,90,90,5,7,1.5,2.5,2" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, (root / "结构物坐标.csv").string() + "\n");
    EXPECT_EQ(files::ReadBytes(root / "结构物坐标.csv").bytes,
        files::ReadBytes(kGolden / "structure_calculator_rectangle.csv").bytes);

    run = Cli({ "structure-calc", "1000,2000,90,0,5,7,1.5,2.5,1" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // A last entry of 3 and a list of eight entries are both usage errors.
    EXPECT_EQ(Cli({ "structure-calc", "1000,2000,90,90,5,7,1.5,2.5,3" }).exitCode, 2);
    EXPECT_EQ(Cli({ "structure-calc", "1000,2000,90,90,5,7,1.5,2.5" }).exitCode, 2);
    EXPECT_EQ(Cli({ "structure-calc", "1000,2000,9x,90,5,7,1.5,2.5,1" }).exitCode, 2);

    // In a batch every line answers one line.
    run = Cli({ "--batch" }, "structure-slope 2 1 30\nstructure-calc 1000,2000,90,0,5,7,1.5,2.5,1\n");
    EXPECT_EQ(run.out, "4.000\nerror: 您输入的夹角必须：0<角>180，请检查数据并重新输入！\n");
}

} // namespace
} // namespace qv::app
