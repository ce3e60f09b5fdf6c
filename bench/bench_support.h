#pragma once
// What the benchmarks share: a generated 10 km route of straights, arcs and spirals (elements of 50
// to 600 m) with its profile, a scratch folder, and calls per second by the wall clock and by CPU time.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include "engine/mxk.h"
#include "engine/user_port.h"

namespace qv::bench {

using qv::engine::ElementRecord;
using qv::engine::Mxk;

constexpr double kRouteLength = 10000;

struct Route {
    std::vector<ElementRecord> elements;
    std::vector<std::string> elementLines;
    std::vector<std::string> profileLines;
};

inline std::string Num(double v)
{
    return qv::engine::GeneralNumberText(v);
}

// Straight, spiral into an arc, the arc, spiral out of it, again and again, each element joined to
// the end of the previous one, until the route is 10 km long.
inline Route MakeRoute(std::mt19937& rng)
{
    qv::engine::NullUserPort sink;
    Mxk mxk(sink);
    std::uniform_real_distribution<double> length(50, 600);
    std::uniform_real_distribution<double> radius(250, 2500);
    std::bernoulli_distribution left(0.5);
    Route route;
    double station = 0, x = 3456789.123, y = 456789.456, azimuth = 37.2512;
    double r = 0;
    for (int i = 0; station < kRouteLength; ++i) {
        double r0 = 0, r1 = 0;
        switch (i % 4) {
        case 0:
            break; // straight
        case 1:
            r = radius(rng) * (left(rng) ? -1 : 1);
            r1 = r;
            break; // spiral in
        case 2:
            r0 = r1 = r;
            break; // arc
        case 3:
            r0 = r;
            break; // spiral out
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

// A fresh folder under the system's temp folder (empty path when none could be made).
inline std::filesystem::path ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// Calls per second of one run of `body` over `calls` calls, by the wall clock and by the process's
// CPU time (which leaves out the moments the machine gave to other processes).
struct Rate {
    double wall = 0;
    double cpu = 0;
};

inline double CpuSeconds()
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

inline Rate Best(const Rate& a, const Rate& b)
{
    return { std::max(a.wall, b.wall), std::max(a.cpu, b.cpu) };
}

} // namespace qv::bench
