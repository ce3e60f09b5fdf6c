// quorvane-cli workbook-export and workbook-import: the 参数 screen's exchange, headless.
#include "app/tests/cli_run.h"
#include "files/text_file.h"
#include "project/route_data_workbook.h"
#include "tests/support/project_on_disk.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

CliRun Cli(const fs::path& root, const char* command)
{
    return testing::RunCliCaptured({ "--data-root", root.string(), "--project", "甲线", command });
}

TEST(CliWorkbook, ExportsAndImportsTheRouteDataWorkbook)
{
    const testsupport::ProjectOnDisk project("甲线", { { "平曲线参数.txt", { "0,1200,3000,5000,90,0,0" } } });
    const fs::path& root = project.DataRoot();
    const fs::path folder = project.ParameterFolder();

    const CliRun exported = Cli(root, "workbook-export");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, (folder / "线路参数.xlsx").string() + "\n");
    // The screen's closing message, from the same function.
    EXPECT_EQ(exported.err, "错误提示: " + std::string(project::kRouteDataExportedText) + "\n");

    // Without an input workbook the blank one is copied (the question answered OK), and the run stops.
    const CliRun offered = Cli(root, "workbook-import");
    EXPECT_EQ(offered.exitCode, 1);
    EXPECT_TRUE(fs::exists(folder / "线路参数录入.xlsx"));

    fs::copy_file(folder / "线路参数.xlsx", folder / "线路参数录入.xlsx", fs::copy_options::overwrite_existing);
    const CliRun imported = Cli(root, "workbook-import");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "Quorvane提示: " + std::string(project::kRouteDataImportedText) + "\n");
    EXPECT_EQ(
        imported.out, (folder / "平曲线参数.txt").string() + "\n" + (folder / "线路参数录入.xlsx").string() + "\n");
    EXPECT_EQ(files::ReadBytes(folder / "平曲线参数.txt").bytes,
        "0,1200,3000,5000,90,0,0\r\n0.000,1200.000,3000.0000,5000.0000,090.000000,0,0\r\n");

    EXPECT_EQ(testing::RunCliCaptured({ "--data-root", root.string(), "workbook-export" }).exitCode, 2); // no project
}

} // namespace
} // namespace qv::app
