/*
 * These tests run quorvane-cli in-process through RunCliCaptured, with exit code 0 for an answer,
 * 1 when the engine refuses, and 2 for usage errors. The format commands check options given
 * before the command, in both "--opt value" and "--opt=value" form. The usage errors check the
 * reason and usage text on standard error. --batch answers standard input one line at a time into
 * standard output and fails overall if any line failed. CliContext derives its folders from the
 * data root and the project. A last test starts the built binary through a shell to check the same
 * exit codes and streams.
 */
#include "app/cli_commands.h"
#include "app/tests/cli_run.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

using testing::CliRun;
using testing::RunCliCaptured;

TEST(Cli, CommandLinesAnswerAsDocumented)
{
    struct Case {
        std::vector<std::string> args;
        const char* out;
        const char* err;
    };
    // Here 999.9996 becomes K0+1000.000, not K1+000.000, so the kilometre is split off before the
    // metres are rounded. A negative station keeps its sign before the prefix under station but
    // loses it under fixed. At 0 places, 2.5 gives 2. Angle mode 2 turns 12.508333333° into
    // 12°30′30″, written 12.303. Mode 3 turns 0.99999° into 3599.964″, shown as 59′59.96″. Bearing
    // prints the distance, then the azimuth in radians, twice in degrees, and as text.
    const Case cases[] = {
        { { "--data-root", "/nonexistent", "format", "station", "12345.678" }, "K12+345.678\n", "" },
        { { "--prefix", "DK", "format", "station", "-12.5" }, "-DK0+012.500\n", "" },
        { { "--prefix=", "format", "station", "999.9996" }, "K0+1000.000\n", "" },
        { { "--project=甲线", "format", "fixed", "-0.5" }, "K0+000.500\n", "" },
        { { "format", "round", "2.5", "0" }, "2\n", "" },
        { { "format", "round", "1.23456", "4" }, "1.2346\n", "" },
        { { "format", "angle", "1", "90" }, "1.570796326794895\n", "" },
        { { "format", "angle", "2", "12.508333333" }, "12.303000000000001\n", "" },
        { { "format", "angle", "0", "0.29" }, "000°29′00.00″\n", "" },
        { { "format", "angle", "3", "359.99999" }, "359°59′59.96″\n", "" },
        { { "format", "angle", "5", "123°45′12.34″" }, "123.451234\n", "" },
        { { "format", "angle", "5", "" }, "0.000000\n", "" },
        { { "format", "bearing", "0", "0", "0", "10" }, "10,1.570796326794895,90,90,090°00′00.00″\n", "" },
        { { "format", "bearing", "0", "0", "10", "-10" },
            "14.142135623730951,5.4977871437821317,315,315,315°00′00.00″\n", "" },
    };
    for (const Case& c : cases) {
        const CliRun run = RunCliCaptured(c.args);
        // Each case is labelled by its last argument, the value being formatted.
        EXPECT_EQ(run.exitCode, 0) << c.args.back();
        EXPECT_EQ(run.out, c.out) << c.args.back();
        EXPECT_EQ(run.err, c.err) << c.args.back();
    }
    // Places or a mode the engine refuses: its message, no answer, and the command fails.
    const CliRun badPlaces = RunCliCaptured({ "format", "round", "1.5", "99" });
    EXPECT_EQ(badPlaces.exitCode, 1);
    EXPECT_EQ(badPlaces.out, "");
    EXPECT_EQ(
        badPlaces.err, "提示: 保留位数及格式参数只能是0，1，2，3，4，5，6！\nquorvane-cli: N is 0 to 6, not 99\n");
    const CliRun badMode = RunCliCaptured({ "format", "angle", "9", "1" });
    EXPECT_EQ(badMode.exitCode, 1);
    EXPECT_EQ(badMode.out, "");
    EXPECT_EQ(badMode.err.rfind("提示: 输出参数只能是0，1，2，3，4，5！0代表D.MS角转换°′″，", 0), 0u);
}

TEST(Cli, UsageErrorsExitTwoWithTheReasonOnStandardError)
{
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Project names that are paths are refused, as is a prefix character that cannot be written to
    // a text file. --batch refuses a command on the command line because it reads its commands
    // from standard input.
    const Case cases[] = {
        { {}, "no command" },
        { { "format", "station" }, "usage: format station V" },
        { { "format", "station", "1", "2" }, "usage: format station V" },
        { { "format", "round", "x", "1" }, "not a number: x" },
        { { "format", "round", "1", "1.5" }, "not a whole number: 1.5" },
        { { "format", "bearing", "0", "0", "nan", "1" }, "not a number: nan" },
        { { "--frobnicate", "format", "station", "1" }, "unknown option: --frobnicate" },
        { { "--data-root" }, "missing value after --data-root" },
        { { "--project", "../elsewhere", "format", "station", "1" }, "not a project name: ../elsewhere" },
        { { "--project", "a/b", "format", "station", "1" }, "not a project name: a/b" },
        { { "--prefix", "K²", "format", "station", "1" }, "字符“²”不能保存到文本文件中，请改用其他字符！" },
        { { "nosuch", "1" }, "unknown command: nosuch 1" },
        { { "format", "nosuch" }, "unknown command: format nosuch" },
        { { "--batch", "format", "station", "1" }, "--batch takes its commands from standard input" },
    };
    // Every usage error prints nothing on standard output. Standard error gets the prefixed reason
    // and the usage text.
    for (const Case& c : cases) {
        const CliRun run = RunCliCaptured(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        EXPECT_NE(run.err.find(std::string("quorvane-cli: ") + c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: quorvane-cli"), std::string::npos) << c.reason;
    }
    // --help is the one call here that prints usage to standard output, with exit 0.
    const CliRun help = RunCliCaptured({ "--help" });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("  format bearing X1 Y1 X2 Y2\n"), std::string::npos);
}

TEST(Cli, BatchAnswersEveryLineInOrderAndGoesOnAfterBadOnes)
{
    // The prefix applies to every line. A blank line is "no command". Extra spaces, tabs and a
    // CRLF are accepted, and the last line runs without a newline. Whole stations print without
    // decimals, 1500 as DK1+500, while fixed always prints three.
    const CliRun run = RunCliCaptured({ "--prefix", "DK", "--batch" },
        "format station 1500\n"
        "format round 1 x\n"
        "\n"
        "  format   angle 3\t5.5\r\n"
        "format round 1 9\n"
        "format fixed 12345");
    // Each failing line answers "error: reason" in its place in the output, and the lines after it
    // still run.
    EXPECT_EQ(run.out,
        "DK1+500\n"
        "error: not a whole number: x\n"
        "error: no command\n"
        "005°30′00.00″\n"
        "error: N is 0 to 6, not 9\n"
        "DK12+345.000\n");
    // Standard error holds only the engine's message for places 9. The reasons for the other lines
    // appear only on standard output.
    EXPECT_EQ(run.err, "提示: 保留位数及格式参数只能是0，1，2，3，4，5，6！\n");
    EXPECT_EQ(run.exitCode, 1);

    const CliRun clean = RunCliCaptured({ "--batch" }, "format station 1\n");
    EXPECT_EQ(clean.out, "K0+001\n");
    EXPECT_EQ(clean.exitCode, 0);
    // Empty input runs nothing and succeeds.
    EXPECT_EQ(RunCliCaptured({ "--batch" }, "").exitCode, 0);
}

TEST(Cli, ContextPathsFollowDataRootAndProject)
{
    engine::NullUserPort sink;
    std::ostringstream out;
    // The arguments are data root "/data", an empty project, prefix "K", and a user port that
    // drops messages. One stream serves as both output and error.
    CliContext context { "/data", "", "K", sink, out, out };
    // Without a project every folder is an empty path rather than a path under the root.
    EXPECT_TRUE(context.ProjectFolder().empty());
    EXPECT_TRUE(context.ResultFolder().empty());
    context.project = "甲线";
    EXPECT_EQ(context.ParameterFolder(), std::filesystem::path("/data/甲线/参数文件"));
    EXPECT_EQ(context.ResultFolder(), std::filesystem::path("/data/甲线/计算结果"));
}

// The built executable, as scripts call it.
TEST(Cli, TheExecutableRuns)
{
    const char* binDir = std::getenv("QV_BIN_DIR");
    ASSERT_NE(binDir, nullptr) << "QV_BIN_DIR is set by the test registration";
    // The single quotes keep a bin directory containing spaces as one shell word.
    const std::string cli = std::string("'") + binDir + "/quorvane-cli'";
    // capture reads the child's standard output through popen. pclose returns the wait status, and
    // an abnormal end or a failed popen gives -1.
    const auto capture = [](const std::string& command, std::string& output) {
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return -1;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(capture(cli + " --data-root /tmp format station 12345.678", out), 0);
    EXPECT_EQ(out, "K12+345.678\n");
    out.clear();
    // Standard error is discarded, so out holds the answer and the error line that --batch writes
    // to standard output.
    EXPECT_EQ(capture("printf 'format fixed 7.5\\nformat x\\n' | " + cli + " --batch 2>/dev/null", out), 1);
    EXPECT_EQ(out, "K0+007.500\nerror: unknown command: format x\n");
    out.clear();
    // The redirections apply left to right: standard error goes to the pipe first, then standard
    // output goes to /dev/null, so only the message is captured.
    EXPECT_EQ(capture(cli + " format angle 9 1 2>&1 >/dev/null", out), 1);
    EXPECT_EQ(out.rfind("提示: 输出参数只能是", 0), 0u);
    out.clear();
    // No command is a usage error, exit 2.
    EXPECT_EQ(capture(cli + " 2>/dev/null", out), 2);
}

} // namespace
} // namespace qv::app
