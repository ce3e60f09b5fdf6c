// quorvane-cli plan: draws the plan headless, replaces the plan drawing without asking and prints
// its path; the options reach the drawing.
#include "app/tests/cli_run.h"
#include "tests/support/project_on_disk.h"
#include "drawing/dxf.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

CliRun RunPlan(const fs::path& root, std::vector<std::string> options)
{
    std::vector<std::string> args { "--data-root", root.string(), "--project", "甲线", "plan" };
    args.insert(args.end(), options.begin(), options.end());
    return testing::RunCliCaptured(args);
}

int Inserts(const drawing::Document& document, std::string_view name)
{
    int n = 0;
    for (const drawing::Entity& e : document.ModelSpace().Entities())
        if (const auto* ref = e.As<drawing::BlockReference>())
            n += ref->name == name;
    return n;
}

TEST(CliPlan, DrawsAndReplacesThePlanDrawing)
{
    const testsupport::ProjectOnDisk project(
        "甲线", { { "平曲线参数.txt", { "0,1200,3000,5000,90,0,0", "1200,1300,3000,6200,90,0,-500" } } });
    const fs::path& root = project.DataRoot();

    const CliRun first = RunPlan(root, { "--width", "7.5" });
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const fs::path path = project.Paths().PlanDrawing();
    EXPECT_EQ(first.out, path.string() + "\n");
    auto document = drawing::ReadDxfFile(path);
    EXPECT_EQ(Inserts(*document, "公里标"), 2); // K0 and K1
    EXPECT_EQ(Inserts(*document, "线元要素表"), 1);

    // A second run replaces the file without a question; the options reach the drawing.
    const CliRun second = RunPlan(root, { "--no-table", "--no-labels", "--heights", "2", "6", "4" });
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    document = drawing::ReadDxfFile(path);
    EXPECT_EQ(Inserts(*document, "线元要素表"), 0);
    bool kilometreText = false;
    for (const drawing::Entity& e : document->ModelSpace().Entities())
        if (const auto* text = e.As<drawing::Text>(); text && text->text == "K1") {
            kilometreText = true;
            EXPECT_DOUBLE_EQ(text->height, 6);
        }
    EXPECT_TRUE(kilometreText);

    EXPECT_EQ(RunPlan(root, { "--width" }).exitCode, 2);
    EXPECT_EQ(RunPlan(root, { "--colour" }).exitCode, 2);
}

TEST(CliPlan, ProjectWithoutElementsFails)
{
    const testsupport::ProjectOnDisk project("甲线");
    const CliRun run = RunPlan(project.DataRoot(), {});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("错误提示: 请检查项目的平曲线参数！"), std::string::npos);
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace qv::app
