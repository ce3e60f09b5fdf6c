// quorvane-cli landxml-import and landxml-export: the screen's exchange headless.
#include "app/tests/cli_run.h"
#include "files/text_file.h"
#include "tests/support/project_on_disk.h"

#include <gtest/gtest.h>

namespace qv::app {
namespace {

using testing::RunCliCaptured;
// The LandXML test files of the project layer.
const std::filesystem::path kCorpus = std::filesystem::path(QV_PROJECT_TEST_DATA_DIR) / "landxml";

TEST(CliLandXml, ImportsTheNamedAlignmentAndExportsTheProject)
{
    const testsupport::ProjectOnDisk project("甲线");
    const std::string root = project.DataRoot().string();
    // --alignment picks one alignment by name; the path of the horizontal record file written is
    // printed.
    const auto import = RunCliCaptured({ "--data-root", root, "--project", "甲线", "landxml-import",
        (kCorpus / "broken_chainage.xml").string(), "--alignment", "匝道" });
    ASSERT_EQ(import.exitCode, 0) << import.err;
    const std::filesystem::path elements = project.Paths().ParameterFile("平曲线参数.txt");
    EXPECT_EQ(import.out, elements.string() + "\n");
    // Only the first four bytes of the imported records are checked.
    EXPECT_EQ(files::ReadBytes(elements).bytes.substr(0, 4), "0,50");

    // An unknown alignment name gives exit 1 and two lines on standard error: the screen's
    // message, then the CLI's own line.
    const auto missing = RunCliCaptured({ "--data-root", root, "--project", "甲线", "landxml-import",
        (kCorpus / "broken_chainage.xml").string(), "--alignment", "支线" });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
        "错误提示: LandXML导入中断，参数文件未作任何改动：文件中没有名为“支线”的线形。\n"
        "quorvane-cli: the import stopped\n");

    // Export writes 甲线.xml into the project's parameter folder and prints its path.
    const auto exported = RunCliCaptured({ "--data-root", root, "--project", "甲线", "landxml-export" });
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, project.Paths().ParameterFile("甲线.xml").string() + "\n");
}

} // namespace
} // namespace qv::app
