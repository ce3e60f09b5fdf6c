/*
 * Tests for MakeStationSteps, which turns a start, an end and a step into either a StationSteps (a
 * station count and At(i) to read each station) or a StationStepsRefusal with a non-empty text.
 * The tests check which stations are produced going up and down, the count when binary rounding is
 * involved, and the refusals for a zero step, a step pointing the wrong way, too many stations and
 * an infinite end.
 */
#include "engine/station_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::engine {
namespace {

// Collects At(0)…At(count−1). A refusal yields an empty vector, so a refused case never matches
// its expected stations.
std::vector<double> Walk(double a, double b, double h)
{
    const auto result = MakeStationSteps(a, b, h);
    const auto* steps = std::get_if<StationSteps>(&result);
    if (!steps)
        return {};
    std::vector<double> out;
    for (std::int64_t i = 0; i < steps->count; ++i)
        out.push_back(steps->At(i));
    return out;
}

TEST(StationSteps, WalksTheGridUpToTheLastStationThatFits)
{
    struct Case {
        const char* name;
        double a, b, h;
        std::vector<double> stations;
    };
    const Case cases[] = {
        { "end off the grid", 0, 25, 10, { 0, 10, 20 } },
        { "end on the grid", 0, 30, 10, { 0, 10, 20, 30 } },
        { "single station", 5, 5, 10, { 5 } },
        { "single station, negative step", 5, 5, -10, { 5 } },
        { "downwards", 30, 0, -10, { 30, 20, 10, 0 } },
        { "downwards, end off the grid", 25, 0, -10, { 25, 15, 5 } },
        { "negative stations", -20, 0, 10, { -20, -10, 0 } },
        { "step larger than the range", 0, 5, 10, { 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk(c.a, c.b, c.h), c.stations) << c.name;
}

// Adding 0.1 three times gives 0.30000000000000004, which a running sum would count as past 0.3.
TEST(StationSteps, KeepsALastStationOnTheGridDespiteBinaryRounding)
{
    const auto result = MakeStationSteps(0, 0.3, 0.1);
    ASSERT_TRUE(std::holds_alternative<StationSteps>(result));
    const auto steps = std::get<StationSteps>(result);
    EXPECT_EQ(steps.count, 4);
    EXPECT_DOUBLE_EQ(steps.At(3), 0.3);

    // The station limit lies between these 1,000,001 stations (0 to 10000 step 0.01), which are
    // accepted, and the 100,000,001 of the "too many stations" case, which are refused.
    EXPECT_EQ(std::get<StationSteps>(MakeStationSteps(0, 10000, 0.01)).count, 1'000'001);
    EXPECT_EQ(std::get<StationSteps>(MakeStationSteps(1000.1, 1000.7, 0.1)).count, 7);
    // Going down from 0.7 to 0.1 by −0.2 gives 0.7, 0.5, 0.3 and 0.1: four stations.
    EXPECT_EQ(std::get<StationSteps>(MakeStationSteps(0.7, 0.1, -0.2)).count, 4);
}

TEST(StationSteps, RefusesRangesThatCannotBeWalked)
{
    const struct {
        const char* name;
        double a, b, h;
    } cases[] = {
        { "zero step", 0, 100, 0 },
        { "zero step on a single station", 5, 5, 0 },
        { "step against the range", 0, 100, -10 },
        { "negative step upwards", 100, 0, 10 },
        { "too many stations", 0, 100000, 0.001 },
        { "infinite end", 0, 1e308 * 10, 10 },
    };
    for (const auto& c : cases) {
        const auto result = MakeStationSteps(c.a, c.b, c.h);
        ASSERT_TRUE(std::holds_alternative<StationStepsRefusal>(result)) << c.name;
        EXPECT_FALSE(std::get<StationStepsRefusal>(result).text.empty()) << c.name;
    }
}

} // namespace
} // namespace qv::engine
