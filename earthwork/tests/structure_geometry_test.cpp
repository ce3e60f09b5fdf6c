// The corners of a skewed structure: worked examples computed by hand, the equalities between the
// ways of cutting the ends, the wing walls' splay, and the angles that would divide by sin 0.
#include "earthwork/structure_geometry.h"

#include "engine/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv::earthwork {
namespace {

using engine::kHalfPi;

constexpr double kTolerance = 1e-6;

double Radians(double degrees)
{
    return degrees * engine::kPi / 180;
}

void ExpectPoint(PlanePoint actual, PlanePoint expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << " X";
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << " Y";
}

const PlanePoint kCentre { 1000, 2500 };
const StructureLengths kLengths { 5, 5, 2, 2, 4 }; // a, b, c, d, e

// A road heading east (φ = 90°) at C = (1000, 2500); the barrel 5 m to each side, 4 m wide, wing
// walls 2 m along the axis turned 30°. Hand values: the axis points south (α = 90) or to azimuth
// 150° (α = 60); half-width along the road 2 / sin α; the splay 2·sin 30° / sin(α ± 30°).
struct WorkedExample {
    const char* name;
    StructureMode mode;
    double alphaDegrees;
    std::vector<PlanePoint> barrel; // 左前, 左中, 左后, 右前, 右中, 右后
    std::vector<PlanePoint> wings; // 1 to 6
};

const std::vector<WorkedExample> kWorkedExamples = {
    { "square to the road, ends along it", StructureMode::Skew, 90,
        { { 1005, 2502 }, { 1005, 2500 }, { 1005, 2498 }, { 995, 2502 }, { 995, 2500 }, { 995, 2498 } },
        { { 1007, 2503.154700538 }, { 1007, 2500 }, { 1007, 2496.845299462 }, { 993, 2503.154700538 }, { 993, 2500 },
            { 993, 2496.845299462 } } },
    { "square to the road, ends square to the axis", StructureMode::Square, 90,
        { { 1005, 2502 }, { 1005, 2500 }, { 1005, 2498 }, { 995, 2502 }, { 995, 2500 }, { 995, 2498 } },
        { { 1007, 2503.154700538 }, { 1007, 2500 }, { 1007, 2496.845299462 }, { 993, 2503.154700538 }, { 993, 2500 },
            { 993, 2496.845299462 } } },
    // α = 60: L = C + 5 along 330° = (1004.330127, 2497.5); the corners 2.309401 east and west of it.
    { "skew 60, ends along the road", StructureMode::Skew, 60,
        { { 1004.330127019, 2499.809401077 }, { 1004.330127019, 2497.5 }, { 1004.330127019, 2495.190598923 },
            { 995.669872981, 2504.809401077 }, { 995.669872981, 2502.5 }, { 995.669872981, 2500.190598923 } },
        // W2 = C + 7 along 330° = (1006.062178, 2496.5); reaches 2.309401 + 1 (α+θ = 90) and
        // 2.309401 + 2 (α−θ = 30).
        { { 1006.062177826, 2499.809401077 }, { 1006.062177826, 2496.5 }, { 1006.062177826, 2492.190598923 },
            { 993.937822174, 2507.809401077 }, { 993.937822174, 2503.5 }, { 993.937822174, 2500.190598923 } } },
    // α = 60, square ends: the corners 2 m from L and R along 60° and 240°; the wing walls along the
    // road reach l = 2 (not 2 / sin α) plus the same splay.
    { "skew 60, ends square to the axis", StructureMode::Square, 60,
        { { 1005.330127019, 2499.232050808 }, { 1004.330127019, 2497.5 }, { 1003.330127019, 2495.767949192 },
            { 996.669872981, 2504.232050808 }, { 995.669872981, 2502.5 }, { 994.669872981, 2500.767949192 } },
        { { 1006.062177826, 2499.5 }, { 1006.062177826, 2496.5 }, { 1006.062177826, 2492.5 }, { 993.937822174, 2507.5 },
            { 993.937822174, 2503.5 }, { 993.937822174, 2500.5 } } },
};

TEST(StructureCorners, WorkedExamples)
{
    for (const WorkedExample& example : kWorkedExamples) {
        const StructureAngles angles { Radians(example.alphaDegrees), Radians(30) };
        ASSERT_FALSE(DivisorFault(example.mode, angles)) << example.name;
        const StructurePoints p = StructureCorners(kCentre, kHalfPi, example.mode, angles, kLengths);
        const PlanePoint barrel[] = { p.leftFront, p.leftMiddle, p.leftBack, p.rightFront, p.rightMiddle, p.rightBack };
        for (std::size_t i = 0; i < 6; ++i) {
            ExpectPoint(barrel[i], example.barrel[i], std::string(example.name) + " barrel " + std::to_string(i));
            ExpectPoint(p.wings[i], example.wings[i], std::string(example.name) + " wing " + std::to_string(i + 1));
        }
    }
}

TEST(StructureCorners, OwnAnglesAllEqualToTheSkewCutTheEndsAlongTheRoad)
{
    for (const double alpha : { 60.0, 75.3, 112.0 }) {
        const double a = Radians(alpha);
        const StructureLengths lengths { 6.5, 4, 3, 2.5, 3.2 };
        const StructurePoints skew = StructureCorners(kCentre, 1.1, StructureMode::Skew, { a, Radians(25) }, lengths);
        const StructurePoints own
            = StructureCorners(kCentre, 1.1, StructureMode::DoubleSkew, { a, Radians(25), a, a, a, a }, lengths);
        ExpectPoint(own.leftFront, skew.leftFront, "左前");
        ExpectPoint(own.leftBack, skew.leftBack, "左后");
        ExpectPoint(own.rightFront, skew.rightFront, "右前");
        ExpectPoint(own.rightBack, skew.rightBack, "右后");
        for (std::size_t i = 0; i < 6; ++i)
            ExpectPoint(own.wings[i], skew.wings[i], "wing " + std::to_string(i + 1));
    }
}

// The angle (radians, 0 to pi) between the directions of two vectors.
double AngleBetween(PlanePoint from1, PlanePoint to1, PlanePoint from2, PlanePoint to2)
{
    const double x1 = to1.x - from1.x, y1 = to1.y - from1.y;
    const double x2 = to2.x - from2.x, y2 = to2.y - from2.y;
    return std::atan2(std::abs(x1 * y2 - y1 * x2), x1 * x2 + y1 * y2);
}

TEST(StructureCorners, SkewCutWingWallsTurnAwayFromTheAxisByExactlyTheta)
{
    for (const auto& [alpha, theta] : { std::pair { 60.0, 30.0 }, { 90.0, 45.0 }, { 105.0, 20.0 }, { 70.0, 12.5 } }) {
        const StructurePoints p = StructureCorners(
            kCentre, Radians(37), StructureMode::Skew, { Radians(alpha), Radians(theta) }, { 5, 6, 2.5, 3, 4 });
        const std::string what = "α " + std::to_string(alpha) + " θ " + std::to_string(theta);
        // Each wall runs from its barrel corner; the axis runs outward from L and from R.
        EXPECT_NEAR(AngleBetween(p.leftFront, p.wings[0], p.leftMiddle, p.wings[1]), Radians(theta), 1e-12) << what;
        EXPECT_NEAR(AngleBetween(p.leftBack, p.wings[2], p.leftMiddle, p.wings[1]), Radians(theta), 1e-12) << what;
        EXPECT_NEAR(AngleBetween(p.rightFront, p.wings[3], p.rightMiddle, p.wings[4]), Radians(theta), 1e-12) << what;
        EXPECT_NEAR(AngleBetween(p.rightBack, p.wings[5], p.rightMiddle, p.wings[4]), Radians(theta), 1e-12) << what;
    }
}

TEST(StructureCorners, DivisorsOfSineZeroAreFaultsOfTheModeThatUsesThem)
{
    struct Case {
        const char* name;
        StructureMode mode;
        StructureAngles degrees; // α, θ, β, γ, δ, ε
        std::optional<AngleFault> fault;
    };
    const Case cases[] = {
        { "skew α 0", StructureMode::Skew, { 0, 30 }, AngleFault::Angle },
        { "skew α 180 (decimal pi)", StructureMode::Skew, { 180, 30 }, AngleFault::Angle },
        { "skew α − θ = 0", StructureMode::Skew, { 60, 60 }, AngleFault::AngleAndTurn },
        { "skew α + θ = 180", StructureMode::Skew, { 150, 30 }, AngleFault::AngleAndTurn },
        { "skew θ 0", StructureMode::Skew, { 90, 0 }, std::nullopt },
        { "square α 0 does not divide", StructureMode::Square, { 0, 30 }, std::nullopt },
        { "square α − θ = 0", StructureMode::Square, { 30, 30 }, AngleFault::AngleAndTurn },
        { "own angles: β 180", StructureMode::DoubleSkew, { 90, 30, 180, 90, 90, 90 }, AngleFault::Angle },
        { "own angles: ε 0", StructureMode::DoubleSkew, { 90, 30, 90, 90, 90, 0 }, AngleFault::Angle },
        { "own angles: δ + θ = 180", StructureMode::DoubleSkew, { 90, 30, 90, 90, 150, 90 }, AngleFault::AngleAndTurn },
        { "own angles: ε − θ = 0", StructureMode::DoubleSkew, { 90, 30, 90, 90, 90, 30 }, AngleFault::AngleAndTurn },
        { "own angles do not divide by α", StructureMode::DoubleSkew, { 0, 30, 90, 90, 90, 90 }, std::nullopt },
    };
    for (const Case& c : cases) {
        const StructureAngles& d = c.degrees;
        // D.MMSS of whole degrees is the degree number itself.
        const StructureAngles angles { engine::DmsToRadians(d.alpha), engine::DmsToRadians(d.theta),
            engine::DmsToRadians(d.beta), engine::DmsToRadians(d.gamma), engine::DmsToRadians(d.delta),
            engine::DmsToRadians(d.epsilon) };
        EXPECT_EQ(DivisorFault(c.mode, angles), c.fault) << c.name;
    }
}

TEST(StandaloneBarrel, SquareAxisGivesARectangleInBothModes)
{
    // Road east at (1000, 2000), α = 90: the axis points south; a = 5, b = 7, c = 1.5, d = 2.5.
    for (const bool squareEnds : { false, true }) {
        const BarrelCorners c = StandaloneBarrel({ 1000, 2000 }, kHalfPi, kHalfPi, 5, 7, 1.5, 2.5, squareEnds);
        ExpectPoint(c.leftFront, { 1005, 2001.5 }, "左前");
        ExpectPoint(c.leftBack, { 1005, 1997.5 }, "左后");
        ExpectPoint(c.rightFront, { 993, 2001.5 }, "右前");
        ExpectPoint(c.rightBack, { 993, 1997.5 }, "右后");
    }
}

TEST(StandaloneBarrel, SkewEndsLieOneOverSineAlongTheRoad)
{
    // α = 45, c = d = 1: each corner √2 from its axis end, along the road (t = 30°).
    const double t = Radians(30);
    const PlanePoint centre { 500, 800 };
    const BarrelCorners c = StandaloneBarrel(centre, t, Radians(45), 4, 6, 1, 1, false);
    const PlanePoint L = Moved(centre, 4, t + Radians(45) + engine::kPi);
    const PlanePoint R = Moved(centre, 6, t + Radians(45));
    ExpectPoint(c.leftFront, { L.x + std::sqrt(2.0) * std::cos(t), L.y + std::sqrt(2.0) * std::sin(t) }, "左前");
    ExpectPoint(c.leftBack, { L.x - std::sqrt(2.0) * std::cos(t), L.y - std::sqrt(2.0) * std::sin(t) }, "左后");
    ExpectPoint(c.rightFront, { R.x + std::sqrt(2.0) * std::cos(t), R.y + std::sqrt(2.0) * std::sin(t) }, "右前");
    ExpectPoint(c.rightBack, { R.x - std::sqrt(2.0) * std::cos(t), R.y - std::sqrt(2.0) * std::sin(t) }, "右后");

    EXPECT_TRUE(StandaloneDivisorFault(0, false));
    EXPECT_TRUE(StandaloneDivisorFault(engine::kPi, false));
    EXPECT_FALSE(StandaloneDivisorFault(0, true));
    EXPECT_FALSE(StandaloneDivisorFault(Radians(45), false));
}

} // namespace
} // namespace qv::earthwork
