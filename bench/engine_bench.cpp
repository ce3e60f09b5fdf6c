// Speed of the alignment engine on a generated 10 km route of straights, arcs and spirals
// (elements of 50 to 600 m) in a project folder on disk:
//   (a) PointAtStation at random stations and offsets, reading the project's files at every call;
//   (b) the same stations through ElementPoint on elements already in memory (the compute floor);
//   (c) ElevationAt at random stations;
//   (d) InverseStation of points near the route;
//   (e) InverseStation of points 7.5 m left and right of a second 10 km route that turns back by
//       132 degrees (a straight, a spiral, a long arc, a spiral, a straight);
//   (f) the centre-line samples the first InverseStation builds, on a table of 100,000 and of
//       1,000,000 elements of 2 m each;
//   (g) InverseStation of points in and around a 10 km spiral of radii 2 to 3 m (a tight coil, on
//       which the walk does not settle).
// Prints calls per second for each, the ratio of the time per call of (a) to (b), and for (d) and
// (e) how many points came back at the station and offset they were made at (within 1 mm).
//
// Usage: qv_engine_bench [calls (default 100000)] [parts (default abcdefg)]

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/bench_support.h"
#include "engine/centre_line_samples.h"
#include "files/text_file.h"

namespace {

using namespace qv::bench;

// Element lines of pieces (length, start radius, end radius), each joined to the previous one.
std::vector<std::string> JoinedLines(const std::vector<std::array<double, 3>>& pieces)
{
    qv::engine::NullUserPort sink;
    Mxk mxk(sink);
    std::vector<std::string> lines;
    double station = 0, x = 3456789.123, y = 456789.456, azimuth = 37.2512;
    for (const auto& [length, r0, r1] : pieces) {
        const ElementRecord e { station, station + length, x, y, azimuth, r0, r1 };
        lines.push_back(Num(e.startStation) + "," + Num(e.endStation) + "," + Num(x) + "," + Num(y) + "," + Num(azimuth)
            + "," + Num(r0) + "," + Num(r1));
        mxk.ElementPoint(e.endStation, 0, 90, e);
        x = mxk.centrePoint().x;
        y = mxk.centrePoint().y;
        azimuth = mxk.pointResult().azimuthDms;
        station = e.endStation;
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t calls = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const std::string parts = argc > 2 ? argv[2] : "abcdefg";
    const auto runs = [&](char part) { return parts.find(part) != std::string::npos; };
    std::mt19937 rng(20261213);
    const Route route = MakeRoute(rng);

    const std::filesystem::path root = ScratchFolder();
    if (root.empty())
        return 1;
    const std::filesystem::path folder = root / "测试项目" / "参数文件";
    std::filesystem::create_directories(folder);
    const std::filesystem::path turning = root / "回头线" / "参数文件";
    std::filesystem::create_directories(turning);
    if (!qv::files::RewriteLines(folder / "平曲线参数.txt", route.elementLines).ok()
        || !qv::files::RewriteLines(folder / "竖曲线参数.txt", route.profileLines).ok()
        || !qv::files::RewriteLines(turning / "平曲线参数.txt",
            JoinedLines(
                { { 1500, 0, 0 }, { 250, 0, -1000 }, { 2053.9, -1000, -1000 }, { 250, -1000, 0 }, { 5946.1, 0, 0 } }))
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
    const auto inverseRound
        = [&](Mxk& m, const std::vector<std::pair<double, double>>& at, const std::vector<double>& offset) {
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
    std::printf(
        "    ratio (a)/(b) of the time per call: %.2f (wall clock), %.2f (CPU time)\n", b.wall / a.wall, b.cpu / a.cpu);
    std::printf("(c) ElevationAt             %10.0f/s  %10.0f/s\n", c.wall, c.cpu);
    std::printf(
        "(d) InverseStation          %10.0f/s  %10.0f/s  points (%zu of %zu placed, %zu at their own station)\n",
        d.rate.wall, d.rate.cpu, d.placed, points, d.own);
    std::printf(
        "(e) InverseStation, 132°    %10.0f/s  %10.0f/s  points (%zu of %zu placed, %zu at their own station)\n",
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

    if (runs('g')) {
        const std::filesystem::path coil = root / "盘旋线" / "参数文件";
        std::filesystem::create_directories(coil);
        if (!qv::files::RewriteLines(coil / "平曲线参数.txt", { "0,10000,0,0,0,2,3" }).ok())
            return 1;
        qv::engine::NullUserPort quiet;
        Mxk coilMxk(quiet);
        coilMxk.SetParameterFolder(coil);
        coilMxk.PointAtStation(0, 0, 0);
        std::uniform_real_distribution<double> around(-8, 8);
        const std::size_t count = 20;
        std::vector<std::pair<double, double>> at(count);
        for (auto& p : at)
            p = { around(rng), around(rng) };
        const Rate rate
            = CallsPerSecond(count, [&](std::size_t i) { coilMxk.InverseStation(at[i].first, at[i].second); });
        std::printf("(g) InverseStation on a 10 km coil of 2-3 m radii: %.3f s per call\n", 1 / rate.wall);
    }

    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return messages.messages.empty() ? 0 : 1;
}
