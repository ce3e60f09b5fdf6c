// Speed of the alignment engine on a generated 10 km route of straights, arcs and spirals
// (elements of 50 to 600 m) in a project folder on disk:
//   (a) PointAtStation at random stations and offsets, reading the project's files at every call;
//   (b) the same stations through ElementPoint on elements already in memory (the compute floor);
//   (c) ElevationAt at random stations;
//   (d) InverseStation of points near the route;
//   (e) InverseStation of points 7.5 m left and right of a second 10 km route that turns back by
//       132 degrees (a straight, a spiral, a long arc, a spiral, a straight);
//   (f) the centre-line samples the first InverseStation builds, on a table of 100,000 and of
//       1,000,000 elements of 2 m each.
// Prints calls per second for each, the ratio of the time per call of (a) to (b), and for (d) and
// (e) how many points came back at the station and offset they were made at (within 1 mm).
//
// Usage: qv_engine_bench [calls (default 100000)] [parts (default abcdef)]

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#include "engine/centre_line_samples.h"
#include "engine/user_port.h"
#include "engine/mxk.h"
#include "files/text_file.h"

namespace {

using qv::engine::ElementRecord;
using qv::engine::Mxk;

constexpr double kRouteLength = 10000;

struct Route {
    std::vector<ElementRecord> elements;
    std::vector<std::string> elementLines;
    std::vector<std::string> profileLines;
};

std::string Num(double v) { return qv::engine::GeneralNumberText(v); }

// Straight, spiral into an arc, the arc, spiral out of it, again and again, each element joined to
// the end of the previous one, until the route is 10 km long.
Route MakeRoute(std::mt19937& rng)
{
    Mxk mxk(*new qv::engine::NullUserPort);
    std::uniform_real_distribution<double> length(50, 600);
    std::uniform_real_distribution<double> radius(250, 2500);
    std::bernoulli_distribution left(0.5);
    Route route;
    double station = 0, x = 3456789.123, y = 456789.456, azimuth = 37.2512;
    double r = 0;
    for (int i = 0; station < kRouteLength; ++i) {
        double r0 = 0, r1 = 0;
        switch (i % 4) {
        case 0: break; // straight
        case 1: r = radius(rng) * (left(rng) ? -1 : 1); r1 = r; break; // spiral in
        case 2: r0 = r1 = r; break; // arc
        case 3: r0 = r; break; // spiral out
        }
        const double end = std::min(kRouteLength, std::round((station + length(rng)) * 1000) / 1000);
        const ElementRecord e { station, end, x, y, azimuth, r0, r1 };
        route.elements.push_back(e);
        route.elementLines.push_back(Num(e.startStation) + "," + Num(e.endStation) + "," + Num(e.startX) + ","
                                     + Num(e.startY) + "," + Num(e.startAzimuth) + "," + Num(r0) + "," + Num(r1));
        mxk.ElementPoint(end, 0, 90, e);
        x = mxk.centrePoint().x;
        y = mxk.centrePoint().y;
        azimuth = mxk.pointResult().azimuthDms;
        station = end;
    }
    // Grade-change points every 400 to 900 m with vertical curves.
    std::uniform_real_distribution<double> spacing(400, 900), grade(-0.03, 0.03), vertical(3000, 15000);
    double s = 0, h = 250;
    route.profileLines.push_back("0,250,0");
    while (s < kRouteLength) {
        const double next = std::min(kRouteLength, s + spacing(rng));
        h += (next - s) * grade(rng);
        s = next;
        route.profileLines.push_back(Num(s) + "," + Num(std::round(h * 1000) / 1000) + ","
                                     + (s < kRouteLength ? Num(std::round(vertical(rng))) : "0"));
    }
    return route;
}

// Element lines of pieces (length, start radius, end radius), each joined to the previous one.
std::vector<std::string> JoinedLines(const std::vector<std::array<double, 3>>& pieces)
{
    Mxk mxk(*new qv::engine::NullUserPort);
    std::vector<std::string> lines;
    double station = 0, x = 3456789.123, y = 456789.456, azimuth = 37.2512;
    for (const auto& [length, r0, r1] : pieces) {
        const ElementRecord e { station, station + length, x, y, azimuth, r0, r1 };
        lines.push_back(Num(e.startStation) + "," + Num(e.endStation) + "," + Num(x) + "," + Num(y) + ","
                        + Num(azimuth) + "," + Num(r0) + "," + Num(r1));
        mxk.ElementPoint(e.endStation, 0, 90, e);
        x = mxk.centrePoint().x;
        y = mxk.centrePoint().y;
        azimuth = mxk.pointResult().azimuthDms;
        station = e.endStation;
    }
    return lines;
}

// Calls per second of one run of `body` over `calls` calls, by the wall clock and by the process's
// CPU time (which leaves out the moments the machine gave to other processes).
struct Rate {
    double wall = 0;
    double cpu = 0;
};

double CpuSeconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

template <typename F>
Rate CallsPerSecond(std::size_t calls, F&& body)
{
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < calls; ++i)
        body(i);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return { calls / took.count(), calls / (CpuSeconds() - cpuStart) };
}

Rate Best(const Rate& a, const Rate& b) { return { std::max(a.wall, b.wall), std::max(a.cpu, b.cpu) }; }

} // namespace

int main(int argc, char** argv)
{
    const std::size_t calls = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const std::string parts = argc > 2 ? argv[2] : "abcdef";
    const auto runs = [&](char part) { return parts.find(part) != std::string::npos; };
    std::mt19937 rng(20261213);
    const Route route = MakeRoute(rng);

    std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path root = pattern;
    const std::filesystem::path folder = root / "测试项目" / "参数文件";
    std::filesystem::create_directories(folder);
    const std::filesystem::path turning = root / "回头线" / "参数文件";
    std::filesystem::create_directories(turning);
    if (!qv::files::RewriteLines(folder / "平曲线参数.txt", route.elementLines).ok()
        || !qv::files::RewriteLines(folder / "竖曲线参数.txt", route.profileLines).ok()
        || !qv::files::RewriteLines(turning / "平曲线参数.txt",
                                    JoinedLines({ { 1500, 0, 0 }, { 250, 0, -1000 }, { 2053.9, -1000, -1000 },
                                                  { 250, -1000, 0 }, { 5946.1, 0, 0 } }))
                 .ok()
        || !qv::files::RewriteLines(turning / "竖曲线参数.txt", route.profileLines).ok())
        return 1;
    // Files written this instant are read afresh at every call until their timestamps have settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));

    qv::engine::RecordingUserPort messages;
    Mxk mxk(messages);
    mxk.SetParameterFolder(folder);

    std::uniform_real_distribution<double> station(0, kRouteLength), offset(-30, 30);
    std::vector<double> stations(calls), offsets(calls);
    std::vector<const ElementRecord*> elements(calls);
    for (std::size_t i = 0; i < calls; ++i) {
        stations[i] = station(rng);
        offsets[i] = offset(rng);
        elements[i] = qv::engine::FindElement(route.elements, stations[i]);
    }

    const std::size_t points = calls / 10;
    std::vector<std::pair<double, double>> measured(points), measuredTurning(points);
    std::vector<double> offsetsTurning(points);
    Mxk turningMxk(messages);
    turningMxk.SetParameterFolder(turning);
    for (std::size_t i = 0; i < points; ++i) {
        mxk.PointAtStation(stations[i], offsets[i], 90);
        measured[i] = { mxk.pointResult().x, mxk.pointResult().y };
        offsetsTurning[i] = i % 2 == 0 ? -7.5 : 7.5;
        turningMxk.PointAtStation(stations[i], offsetsTurning[i], 90);
        measuredTurning[i] = { turningMxk.pointResult().x, turningMxk.pointResult().y };
    }
    // One round of InverseStation of the points made at stations[i] with offset[i] on the route of
    // `m`: the rate, and how many were placed and came back at their own station and offset (1 mm).
    struct InverseRound {
        Rate rate;
        std::size_t placed = 0;
        std::size_t own = 0;
    };
    const auto inverseRound = [&](Mxk& m, const std::vector<std::pair<double, double>>& at,
                                  const std::vector<double>& offset) {
        m.PointAtStation(0, 0, 0);
        InverseRound r;
        r.rate = CallsPerSecond(points, [&](std::size_t i) {
            m.InverseStation(at[i].first, at[i].second);
            const qv::engine::InverseResult& result = m.inverseResult();
            r.placed += result.placed;
            r.own += result.placed && std::abs(qv::engine::NumericValue(result.station) - stations[i]) < 0.0015
                && std::abs(qv::engine::NumericValue(result.offset) - offset[i]) < 0.0015;
        });
        return r;
    };

    // The parts take turns, five rounds, and each keeps its best round: the machine is shared, and
    // a part should not be judged by a moment when others were busy.
    Rate a, b, c;
    InverseRound d, e;
    for (int round = 0; round < 5; ++round) {
        if (runs('a'))
            a = Best(a, CallsPerSecond(calls, [&](std::size_t i) { mxk.PointAtStation(stations[i], offsets[i], 90); }));
        if (runs('b'))
            b = Best(b, CallsPerSecond(calls, [&](std::size_t i) {
                                mxk.ElementPoint(stations[i], offsets[i], 90, *elements[i]);
                            }));
        if (runs('c'))
            c = Best(c, CallsPerSecond(calls, [&](std::size_t i) { (void)mxk.ElevationAt(stations[i]); }));
        if (runs('d')) {
            const InverseRound r = inverseRound(mxk, measured, offsets);
            d = { Best(d.rate, r.rate), r.placed, r.own };
        }
        if (runs('e')) {
            const InverseRound r = inverseRound(turningMxk, measuredTurning, offsetsTurning);
            e = { Best(e.rate, r.rate), r.placed, r.own };
        }
    }

    std::printf("route: %zu elements over %.0f m, %zu profile points\n", route.elements.size(), kRouteLength,
                route.profileLines.size());
    std::printf("                              wall clock      CPU time\n");
    std::printf("(a) PointAtStation          %10.0f/s  %10.0f/s\n", a.wall, a.cpu);
    std::printf("(b) ElementPoint in memory  %10.0f/s  %10.0f/s\n", b.wall, b.cpu);
    std::printf("    ratio (a)/(b) of the time per call: %.2f (wall clock), %.2f (CPU time)\n", b.wall / a.wall,
                b.cpu / a.cpu);
    std::printf("(c) ElevationAt             %10.0f/s  %10.0f/s\n", c.wall, c.cpu);
    std::printf("(d) InverseStation          %10.0f/s  %10.0f/s  points (%zu of %zu placed, %zu at their own station)\n",
                d.rate.wall, d.rate.cpu, d.placed, points, d.own);
    std::printf("(e) InverseStation, 132°    %10.0f/s  %10.0f/s  points (%zu of %zu placed, %zu at their own station)\n",
                e.rate.wall, e.rate.cpu, e.placed, points, e.own);

    if (runs('f')) {
        for (const std::size_t count : { std::size_t(100000), std::size_t(1000000) }) {
            std::vector<ElementRecord> table;
            for (std::size_t i = 0; i < count; ++i)
                table.push_back({ 2.0 * i, 2.0 * i + 2, 2.0 * i, 0, 0, 0, 0 });
            const auto start = std::chrono::steady_clock::now();
            const qv::engine::CentreLineSamples samples(table);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            std::printf("(f) centre-line samples of %zu elements: %.3f s (%zu samples)\n", count, took.count(),
                        samples.Count());
        }
    }

    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return messages.messages.empty() ? 0 : 1;
}
