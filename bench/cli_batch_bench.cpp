// Speed of quorvane-cli --batch against the same engine calls made in process, on the generated
// 10 km route in a project folder on disk:
//   point:   "point S D" lines at random stations and offsets against PointAtStation(S, D, 90);
//   inverse: "inverse X Y" lines of points near the route against InverseStation(X, Y).
// The batch runs in process through RunCli (answers kept in memory) and as the executable
// quorvane-cli found beside this program (standard input and output on files). Each part keeps
// its best of three rounds; prints lines per second and the batch's time per line over the calls'.
//
// Usage: qv_cli_batch_bench [point lines (default 100000)] [inverse lines (default 10000)]

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "app/cli.h"
#include "bench/bench_support.h"
#include "files/project_paths.h"
#include "files/text_file.h"

namespace {

using namespace qv::bench;

constexpr int kRounds = 3;
const std::string kProject = "测试项目";

// CPU seconds of the child processes that ended so far.
double ChildCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct Part {
    const char* name;
    std::vector<std::string> lines;
    Rate calls;
    Rate inProcess;
    Rate executable;
};

// The batch `input` through RunCli in this process; false when some line was not answered.
Rate InProcessBatch(const std::filesystem::path& root, const std::string& input, std::size_t lines, bool& answered)
{
    std::string output;
    const Rate rate = CallsPerSecond(1, [&](std::size_t) {
        std::istringstream in(input);
        std::ostringstream out, err;
        answered
            = qv::app::RunCli({ "--data-root", root.string(), "--project", kProject, "--batch" }, in, out, err) == 0
            && err.str().empty();
        output = out.str();
    });
    answered = answered && std::size_t(std::count(output.begin(), output.end(), '\n')) == lines;
    return { rate.wall * lines, rate.cpu * lines };
}

// The batch in the file `input` through the executable `cli`; zero rates when it failed.
Rate ExecutableBatch(const std::filesystem::path& cli, const std::filesystem::path& root,
    const std::filesystem::path& input, std::size_t lines)
{
    const std::string command = "'" + cli.string() + "' --data-root '" + root.string() + "' --project " + kProject
        + " --batch < '" + input.string() + "' > '" + (root / "answers.txt").string() + "'";
    const double cpuStart = ChildCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return {};
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return { lines / took.count(), lines / (ChildCpuSeconds() - cpuStart) };
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t pointLines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const std::size_t inverseLines = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10000;
    std::mt19937 rng(20261213);
    const Route route = MakeRoute(rng);

    const std::filesystem::path root = ScratchFolder();
    const qv::files::ProjectPaths project(root, kProject);
    if (root.empty() || !std::filesystem::create_directories(project.ParameterFolder())
        || !qv::files::RewriteLines(project.ParameterFile("平曲线参数.txt"), route.elementLines).ok()
        || !qv::files::RewriteLines(project.ParameterFile("竖曲线参数.txt"), route.profileLines).ok())
        return 1;
    // Files written this instant are read afresh at every call until their timestamps have settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));

    qv::engine::RecordingUserPort messages;
    Mxk mxk(messages);
    mxk.SetParameterFolder(project.ParameterFolder());

    std::uniform_real_distribution<double> station(0, kRouteLength), offset(-30, 30);
    std::vector<double> pointStations(pointLines), pointOffsets(pointLines);
    Part points { "point", {}, {}, {}, {} };
    for (std::size_t i = 0; i < pointLines; ++i) {
        pointStations[i] = station(rng);
        pointOffsets[i] = offset(rng);
        points.lines.push_back("point " + Num(pointStations[i]) + " " + Num(pointOffsets[i]));
    }
    std::vector<std::pair<double, double>> measured(inverseLines);
    Part inverses { "inverse", {}, {}, {}, {} };
    for (std::size_t i = 0; i < inverseLines; ++i) {
        mxk.PointAtStation(station(rng), offset(rng), 90);
        measured[i] = { mxk.pointResult().x, mxk.pointResult().y };
        inverses.lines.push_back("inverse " + Num(measured[i].first) + " " + Num(measured[i].second));
    }

    const std::filesystem::path cli = std::filesystem::canonical("/proc/self/exe").parent_path() / "quorvane-cli";
    bool allAnswered = true;
    for (int round = 0; round < kRounds; ++round) {
        points.calls = Best(points.calls, CallsPerSecond(pointLines, [&](std::size_t i) {
            mxk.PointAtStation(pointStations[i], pointOffsets[i], 90);
        }));
        mxk.PointAtStation(0, 0, 0);
        inverses.calls = Best(inverses.calls, CallsPerSecond(inverseLines, [&](std::size_t i) {
            mxk.InverseStation(measured[i].first, measured[i].second);
        }));
        for (Part* part : { &points, &inverses }) {
            std::string input;
            for (const std::string& line : part->lines)
                input += line + "\n";
            bool answered = false;
            part->inProcess = Best(part->inProcess, InProcessBatch(root, input, part->lines.size(), answered));
            allAnswered = allAnswered && answered;
            const std::filesystem::path file = root / "input.txt";
            std::ofstream(file, std::ios::binary) << input;
            part->executable = Best(part->executable, ExecutableBatch(cli, root, file, part->lines.size()));
        }
    }

    std::printf("route: %zu elements over %.0f m, %zu profile points\n", route.elements.size(), kRouteLength,
        route.profileLines.size());
    std::printf("                                   wall clock      CPU time   batch time per line / call time\n");
    for (const Part* part : { &points, &inverses }) {
        std::printf("%-7s %6zu calls in process  %10.0f/s  %10.0f/s\n", part->name, part->lines.size(),
            part->calls.wall, part->calls.cpu);
        std::printf("        --batch through RunCli   %10.0f/s  %10.0f/s   %.2f (wall)  %.2f (CPU)\n",
            part->inProcess.wall, part->inProcess.cpu, part->calls.wall / part->inProcess.wall,
            part->calls.cpu / part->inProcess.cpu);
        std::printf("        --batch of quorvane-cli  %10.0f/s  %10.0f/s   %.2f (wall)  %.2f (CPU)\n",
            part->executable.wall, part->executable.cpu, part->calls.wall / part->executable.wall,
            part->calls.cpu / part->executable.cpu);
    }
    if (!allAnswered)
        std::printf("some batch line was not answered or showed a message\n");

    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return allAnswered && messages.messages.empty() ? 0 : 1;
}
