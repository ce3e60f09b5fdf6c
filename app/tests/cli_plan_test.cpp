// quorvane-cli plan: draws the plan headless, replaces the plan drawing without asking and prints
// its path; the options reach the drawing.
#include "app/tests/cli_run.h"
#include "drawing/dxf.h"
#include "files/text_file.h"
#include "route/plan_drawing.h"
#include "tests/support/golden.h"
#include "tests/support/project_on_disk.h"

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
    // The small route of the plan drawing's own test: straight, spiral, arc, spiral, straight.
    const testsupport::ProjectOnDisk project("甲线",
        { { "平曲线参数.txt",
            { "0,100,3000,5000,45,0,0", "100,160,3070.710678,5070.710678,45,0,300",
                "160,260,3110.634342,5116.286659,50.4345,300,300", "260,320,3142.853389,5210.168549,69.2208,300,0",
                "320,400,3159.113233,5267.784098,75.0000,0,0" } } });
    const fs::path& root = project.DataRoot();

    const CliRun first = RunPlan(root, { "--width", "7.5" });
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const fs::path path = project.Paths().PlanDrawing();
    EXPECT_EQ(first.out, path.string() + "\n");
    QV_EXPECT_GOLDEN(files::ReadBytes(path).bytes, fs::path(QV_ROUTE_TEST_DATA_DIR) / "plan_small_route.dxf");

    // A second run replaces the file without a question; the options reach the drawing.
    const CliRun second = RunPlan(root, { "--no-table", "--no-labels", "--heights", "2", "6", "4" });
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    const auto document = drawing::ReadDxfFile(path);
    EXPECT_EQ(Inserts(*document, route::kElementTableBlockName), 0);
    bool kilometreText = false;
    for (const drawing::Entity& e : document->ModelSpace().Entities())
        if (const auto* text = e.As<drawing::Text>(); text && text->text == "K0") {
            kilometreText = true;
            EXPECT_DOUBLE_EQ(text->height, 6);
        }
    EXPECT_TRUE(kilometreText);

    EXPECT_EQ(RunPlan(root, { "--width" }).exitCode, 2);
    EXPECT_EQ(RunPlan(root, { "--colour" }).exitCode, 2);
}

// The screen's own message, from the same function.
TEST(CliPlan, ProjectWithoutElementsFailsWithTheScreensMessage)
{
    const testsupport::ProjectOnDisk project("甲线");
    const CliRun run = RunPlan(project.DataRoot(), {});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("错误提示: " + std::string(route::kNoElementsMessage) + "\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace qv::app
