// quorvane-cli's engine commands on a project folder: each answers with the records it fills, in
// one line; --batch answers line by line; messages go to standard error.

#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/cli_run.h"
#include "tests/support/project_on_disk.h"

namespace qv::app {
namespace {

using testing::CliRun;

// Each test has the project 甲线, with a chain break record "60,80", and SetUp adds the project 空项目
// beside it with no records.
class CliEngine : public ::testing::Test {
protected:
    void SetUp() override { testsupport::MakeProject(m_project.DataRoot(), "空项目"); }

    // An empty project name leaves out --project altogether, which the usage cases rely on.
    CliRun Cli(std::vector<std::string> command, const std::string& project = "甲线", const std::string& input = "")
    {
        std::vector<std::string> args { "--data-root", m_project.DataRoot().string() };
        if (!project.empty())
            args.insert(args.end(), { "--project", project });
        args.insert(args.end(), command.begin(), command.end());
        return testing::RunCliCaptured(args, input);
    }

    testsupport::ProjectOnDisk m_project { "甲线",
        { { "平曲线参数.txt", { "0,100,1000,2000,90,0,0" } },
            { "竖曲线参数.txt", { "0,100,0", "100,102,1000", "200,101,0" } },
            { "右宽.txt", { "0,1,11.25,0.75", "1000,1,11.25,0.75" } }, { "右横.txt", { "0,0,-2,-4", "1000,0,-2,-4" } },
            { "断链参数.txt", { "60,80" } } } };
};

TEST_F(CliEngine, CommandsAnswerWithTheirRecords)
{
    struct Case {
        std::vector<std::string> command;
        const char* out;
    };
    // A positive offset of 5 moves x from 1000 to 995 while heading 90°; station 100.5 lies past
    // the record's end at 100, so the status is 1 and the texts replace the numbers.
    const Case cases[] = {
        { { "point", "30", "5" }, "0,995.0000,2030.0000,090°00′00.00″\n" },
        { { "point", "30" }, "0,1000.0000,2030.0000,090°00′00.00″\n" },
        { { "point", "30", "5", "0" }, "0,1000.0000,2035.0000,090°00′00.00″\n" },
        { { "point", "100.5" }, "1,平曲线超限！,平曲线超限！,平曲线超限！\n" },
        { { "element", "30", "5", "90", "0", "100", "1000", "2000", "90", "0", "0" },
            "1000,2030,995,2030,1.570796326794895,90,90,090°00′00.00″\n" },
        { { "elevation", "90" }, "0,101.7875\n" },
        { { "elevation", "250" }, "2,竖曲线超限！\n" },
        { { "section", "50", "12.5" }, "0,100.7650,101,1,11.25,0.75,0,-2,-4,101,100.77500000000001,100.745,13\n" },
        { { "section", "50", "100.001" }, "0,101,101,1,11.25,0.75,0,-2,-4,101,100.77500000000001,100.745,13\n" },
        { { "section", "50", "20" }, "0,边高100.7450,101,1,11.25,0.75,0,-2,-4,101,100.77500000000001,100.745,13\n" },
        { { "inverse", "995", "2030" }, "30.000,5.000,100.6000\n" },
        { { "inverse", "1000", "1999.5" }, "0,0,0\n" },
        { { "break", "90", "0", "100" }, "70\n" },
        { { "break", "70", "0", "100" }, "60\n" },
        { { "ranges" }, "0,100,0,200\n" },
    };
    // Every case must exit 0 with nothing on standard error.
    for (const Case& c : cases) {
        const CliRun run = Cli(c.command);
        EXPECT_EQ(run.exitCode, 0) << c.command[0];
        EXPECT_EQ(run.out, c.out) << c.command[0];
        EXPECT_EQ(run.err, "") << c.command[0];
    }
}

TEST_F(CliEngine, EmptyProjectShowsTheElementMessageOnStandardError)
{
    // Even with no elements, ranges answers with zeros and exit 0; the engine's message goes to
    // standard error prefixed "提示: ".
    const CliRun run = Cli({ "ranges" }, "空项目");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "0,0,0,0\n");
    EXPECT_EQ(run.err, "提示: 错误提示：请检查您的平曲线参数，坐标计算至少需要一条线元参数！\n");
}

TEST_F(CliEngine, UsageErrorsAndMissingProjects)
{
    struct Case {
        std::vector<std::string> command;
        std::string project;
        int exitCode;
    };
    // Wrong argument counts, a non-number and a missing --project are usage errors (2); a project
    // folder that does not exist gives 1.
    const Case cases[] = {
        { { "point" }, "甲线", 2 },
        { { "point", "1", "2", "3", "4" }, "甲线", 2 },
        { { "point", "abc" }, "甲线", 2 },
        { { "point", "30" }, "", 2 },
        { { "point", "30" }, "乙线", 1 },
        { { "element", "30", "5", "90", "0", "100", "1000", "2000", "90", "0" }, "", 2 },
        { { "ranges", "1" }, "甲线", 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cli(c.command, c.project).exitCode, c.exitCode) << c.command[0] << " " << c.project;
    // Asking for a missing project must not create its folder.
    EXPECT_FALSE(std::filesystem::exists(m_project.DataRoot() / "乙线"));
    // An element needs no project.
    EXPECT_EQ(Cli({ "element", "0", "0", "90", "0", "0", "1", "2", "45", "0", "300" }, "").out,
        "1,2,1,2,0.7853981633974475,45,45,045°00′00.00″\n");
}

TEST_F(CliEngine, BatchAnswersEveryLine)
{
    // The bad line answers "error: not a number: x" and the lines after it still run; the batch
    // then ends with exit 1.
    const CliRun run = Cli({ "--batch" }, "甲线", "point 30 5\nelevation 100\npoint x\nranges\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "0,995.0000,2030.0000,090°00′00.00″\n0,101.8875\nerror: not a number: x\n0,100,0,200\n");
}

TEST_F(CliEngine, BatchKeepsTheRecordsOfEarlierLines)
{
    // Beyond the cross-section tables the engine leaves the record of the previous section, as the
    // program does; a missing left table (status 3) leaves it too.
    const std::string record = "101,1,11.25,0.75,0,-2,-4,101,100.77500000000001,100.745,13";
    // Station 5000 lies beyond the tables (0 and 0 in front), and offset -3 has no left table
    // (status 3); both keep the previous record's tail.
    const CliRun run = Cli({ "--batch" }, "甲线", "section 50 12.5\nsection 5000 1\nsection 50 -3\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "0,100.7650," + record + "\n0,0," + record + "\n3,101," + record + "\n");
}

// Standard input handing out one line at a time, running `before[i]` just before line i is read:
// a user editing a file while a batch runs.
class ScriptedInput final : public std::streambuf {
public:
    ScriptedInput(std::vector<std::string> lines, std::vector<std::function<void()>> before)
        : m_lines(std::move(lines)), m_before(std::move(before))
    {
    }

protected:
    // Called only once the previous line has been read to its end, so hook i runs just before line
    // i is handed out; a missing or empty hook is skipped. The line gets its "\n" back, and
    // m_current keeps the buffer alive until the next call.
    int_type underflow() override
    {
        if (m_next >= m_lines.size())
            return traits_type::eof();
        if (m_next < m_before.size() && m_before[m_next])
            m_before[m_next]();
        m_current = m_lines[m_next++] + "\n";
        setg(m_current.data(), m_current.data(), m_current.data() + m_current.size());
        return traits_type::to_int_type(m_current[0]);
    }

private:
    std::vector<std::string> m_lines;
    std::vector<std::function<void()>> m_before;
    std::size_t m_next = 0;
    std::string m_current;
};

TEST_F(CliEngine, BatchReadsAParameterFileAgainOnceItChanged)
{
    // The hook at index 2 rewrites the horizontal record before the third line, changing the
    // heading from 90 to 0.
    ScriptedInput script({ "point 30", "inverse 1030 2000", "point 30", "inverse 1030 2000" },
        { {}, {}, [&] { m_project.Write("平曲线参数.txt", { "0,100,1000,2000,0,0,0" }); } });
    std::istream in(&script);
    std::ostringstream out, err;
    // RunCli is called directly with its own streams, not RunCliCaptured, so standard input can be
    // scripted.
    EXPECT_EQ(
        RunCli({ "--data-root", m_project.DataRoot().string(), "--project", "甲线", "--batch" }, in, out, err), 0);
    // Heading east, then north from the same start point: the point 30 m north lies left of the
    // start at first and on the centre line afterwards.
    EXPECT_EQ(out.str(),
        "0,1000.0000,2030.0000,090°00′00.00″\n0.000,-30.000,100.0000\n"
        "0,1030.0000,2000.0000,000°00′00.00″\n30.000,0.000,100.6000\n");
}

} // namespace
} // namespace qv::app
