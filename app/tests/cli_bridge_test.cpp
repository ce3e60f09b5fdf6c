// quorvane-cli pier, pier-step, bridge, pads, piles and padpile on the records of a project.
#include "app/tests/cli_run.h"
#include "files/text_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;
using testing::RunCliCaptured;

/// A project 北线 heading north through (1000, 500) at station 0 with two bridges and one pad record.
struct BridgeProject {
    // Each fixture builds the project in its own temporary folder: the parameter folder, an empty
    // results folder, then the record files. 零桥 differs from 大桥 only in its fourth field, 0
    // instead of 30, and it is record 3 that the pier test sees refused.
    BridgeProject()
    {
        const fs::path parameters = root / "北线" / "参数文件";
        fs::create_directories(parameters);
        fs::create_directories(root / "北线" / "计算结果");
        files::AppendLines(parameters / "平曲线参数.txt", { "-100,1000,900,500,0,0,0" });
        files::AppendLines(parameters / "竖曲线参数.txt", { "-100,90,0", "500,150,0" });
        files::AppendLines(parameters / "桥梁参数.txt",
            { "大桥,100,160,30,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0",
                "长桥,100,180.6,40.3,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0",
                "零桥,100,160,0,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0" });
        files::AppendLines(parameters / "支座桩基参数.txt", { "大桥,100,160,30,1,90,1.5;4,0.6;0,0.4,0.6,90,3,2,1.5" });
    }
    // Prefixes every command with the data root and project, so each call is a separate CLI run
    // over the same files.
    CliRun Run(std::vector<std::string> command, const std::string& input = "") const
    {
        std::vector<std::string> args { "--data-root", root.string(), "--project", "北线" };
        args.insert(args.end(), command.begin(), command.end());
        return RunCliCaptured(args, input);
    }
    fs::path Result(const std::string& name) const { return root / "北线" / "计算结果" / name; }

    // temp is declared before root: members are initialised in declaration order, so root reads
    // temp.path() only after temp exists.
    QTemporaryDir temp;
    fs::path root = fs::path(temp.path().toStdString());
};

// Splits at every comma, keeping empty fields; the last field stops at the first newline, or runs
// to the end if there is none. Example: "a,,b\n" gives {"a", "", "b"}.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start, line.find('\n', start) - start));
    return fields;
}

TEST(CliBridge, PierAndPierStepAnswerWithTheBoxes)
{
    BridgeProject p;
    // Station 100 on a line through (1000, 500) at station 0 heading north gives 1100.0000,
    // 500.0000, so the first coordinate grows northward.
    const CliRun pier = p.Run({ "pier", "1", "100" });
    ASSERT_EQ(pier.exitCode, 0) << pier.err;
    const std::vector<std::string> fields = Fields(pier.out);
    ASSERT_EQ(fields.size(), 45u);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 7),
        (std::vector<std::string> {
            "0", "1100.0000", "500.0000", "110.0000", "000°00′00.00″", "1100.8000", "494.0000" }));
    EXPECT_EQ(fields[28], "504.5000") << "Y13";
    EXPECT_EQ(fields[29], "") << "X21 without the pile cap";

    const CliRun step = p.Run({ "pier-step", "2", "140.3", "next" });
    ASSERT_EQ(step.exitCode, 0) << step.err;
    // Only the first 52 characters are compared. The station prints at full double precision as
    // 180.59999999999999, the chainage rounded as K0+180.600; it is 140.3 plus the 40.3 from 长桥's
    // record.
    EXPECT_EQ(step.out.substr(0, 52), "180.59999999999999,K0+180.600,3,0,1180.6000,500.0000");

    // Off the alignment the status is 1 and the coordinate fields hold the engine's over-limit
    // texts, while the field count stays 45.
    const CliRun off = p.Run({ "pier", "1", "1200" });
    const std::vector<std::string> offFields = Fields(off.out);
    ASSERT_EQ(offFields.size(), 45u);
    EXPECT_EQ(std::vector<std::string>(offFields.begin(), offFields.begin() + 6),
        (std::vector<std::string> { "1", "平曲线超限！", "平曲线超限！", "竖曲线超限！", "平曲线超限！", "" }));

    const CliRun refused = p.Run({ "pier", "3", "100" });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')), "错误提示: 墩间距不能为0！");
    // In --batch a refusal becomes one "error: " line on standard output and the batch goes on;
    // rfind at position 0 checks that the output starts with it. The next line steps back from 160
    // by 30 to 130.
    const std::string batch = p.Run({ "--batch" }, "pier 3 100\npier-step 1 160 prev\n").out;
    EXPECT_EQ(batch.rfind("error: 墩间距不能为0！\n130,K0+130.000,2,0,", 0), 0u) << batch;
}

TEST(CliBridge, BridgeDrawsListsAndSaves)
{
    BridgeProject p;
    const fs::path plan = p.Result("平面图【北线】.dxf");
    const fs::path list = p.Result("【大桥】坐标.csv");

    // Without --new-drawing the missing plan drawing stops the run: exit 1, nothing printed and no
    // list written.
    const CliRun stopped = p.Run({ "bridge", "1" });
    EXPECT_EQ(stopped.exitCode, 1) << "no plan drawing: OK stops";
    EXPECT_EQ(stopped.out, "");
    EXPECT_FALSE(fs::exists(list));

    // --no-save prints only the list's path and leaves no plan file.
    const CliRun unsaved = p.Run({ "bridge", "1", "--new-drawing", "--no-save" });
    ASSERT_EQ(unsaved.exitCode, 0) << unsaved.err;
    EXPECT_EQ(unsaved.out, list.string() + "\n");
    EXPECT_FALSE(fs::exists(plan));

    const CliRun saved = p.Run({ "bridge", "1", "--new-drawing" });
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, plan.string() + "\n" + list.string() + "\n");
    // Compared byte for byte with the bridge screen's own test table, reached from the app test
    // data folder by a relative path that lexically_normal tidies.
    EXPECT_EQ(files::ReadBytes(list).bytes,
        files::ReadBytes((fs::path(QV_TEST_DATA_DIR) / "../../../bridge/tests/data/bridge_list.csv").lexically_normal())
            .bytes)
        << "the list the bridge screen writes";
}

TEST(CliBridge, PadsPilesAndTheirDrawing)
{
    BridgeProject p;
    const CliRun pads = p.Run({ "pads", "1", "100" });
    ASSERT_EQ(pads.exitCode, 0) << pads.err;
    const std::vector<std::string> fields = Fields(pads.out);
    // Two leading fields, then 6 groups of 8; the second field, "6", is the group count.
    ASSERT_EQ(fields.size(), 2u + 6u * 8u);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 4),
        (std::vector<std::string> { "0", "6", "1100.9000000000001", "498.30000000000001" }));

    EXPECT_EQ(p.Run({ "piles", "1", "100" }).out, "0,4,0.75,1102,497,1098,497,1102,503,1098,503\n");
    // Far off the line the status is 1, the count is 0 and no coordinates follow.
    EXPECT_EQ(p.Run({ "piles", "1", "2000" }).out, "1,0,0.75\n");

    const CliRun drawn = p.Run({ "padpile", "1", "--new-drawing" });
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_EQ(drawn.out, p.Result("平面图【北线】.dxf").string() + "\n");
    // Asking for pads only and piles only together is a usage error.
    EXPECT_EQ(p.Run({ "padpile", "1", "--pads-only", "--piles-only" }).exitCode, 2);
}

} // namespace
} // namespace qv::app
