// The pure geometry under the engine: element points, element choice, profile, section bands and
// chainage breaks, checked against worked examples and independent hand calculations.

#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/alignment.h"
#include "engine/breaks.h"
#include "engine/centre_line_samples.h"
#include "engine/cross_section.h"
#include "engine/element_index.h"
#include "engine/profile.h"

namespace qv::engine {
namespace {

constexpr double kDegree = kPi / 180;

// Independent reference for a spiral: midpoint rule with a million steps, far finer than the
// engine's Simpson panels, so both agree to well below a millimetre.
std::pair<double, double> SpiralByMidpoints(double h, double a, double k0, double k1, double length)
{
    const int steps = 1000000;
    const double c = (k1 - k0) / length / 2;
    double x = 0, y = 0;
    for (int i = 0; i < steps; ++i) {
        const double l = (i + 0.5) * h / steps;
        const double t = a + k0 * l + c * l * l;
        x += std::cos(t) * h / steps;
        y += std::sin(t) * h / steps;
    }
    return { x, y };
}

TEST(ElementPoint, StraightHeadingEastWithRightOffset)
{
    const ElementRecord straight { 0, 100, 1000, 2000, 90, 0, 0 };
    const ElementGeometry g = ComputeElementPoint(30, 5, kHalfPi, straight, kHalfPi);
    EXPECT_NEAR(g.centreX, 1000, 1e-9);
    EXPECT_DOUBLE_EQ(g.centreY, 2030);
    EXPECT_NEAR(g.x, 995, 1e-9); // 5 m to the right of east is south
    EXPECT_NEAR(g.y, 2030, 1e-9);
    EXPECT_DOUBLE_EQ(g.degrees, 90);
}

TEST(ElementPoint, SpiralFromStraightToRadius500)
{
    const ElementRecord spiral { 0, 100, 0, 0, 0, 0, 500 };
    EXPECT_EQ(SpiralPanels(100), 110);
    const ElementGeometry g = ComputeElementPoint(100, 0, kHalfPi, spiral, 0);
    EXPECT_NEAR(g.tangentRad, 100.0 / 500 / 2, 1e-15);
    EXPECT_NEAR(g.degrees, 5.7296, 1e-4);
    const auto [x, y] = SpiralByMidpoints(100, 0, 0, 1.0 / 500, 100);
    EXPECT_NEAR(g.centreX, x, 1e-7);
    EXPECT_NEAR(g.centreY, y, 1e-7);
}

TEST(ElementPoint, SpiralBetweenTwoRadiiPartWay)
{
    // A left-turning spiral from R -800 to R -300, 180 m long, started at station 1000.
    const ElementRecord spiral { 1000, 1180, 500, 700, 30, -800, -300 };
    const double a = 30 * kDegree;
    const ElementGeometry g = ComputeElementPoint(1123.4, 0, kHalfPi, spiral, a);
    const auto [x, y] = SpiralByMidpoints(123.4, a, -1.0 / 800, -1.0 / 300, 180);
    EXPECT_NEAR(g.centreX, 500 + x, 1e-7);
    EXPECT_NEAR(g.centreY, 700 + y, 1e-7);
}

TEST(ElementPoint, LeftArcTurnsAzimuthDown)
{
    const double r = -300;
    const double h = 120;
    const double a = 60 * kDegree;
    const ElementRecord arc { 0, 200, 10, 20, 60, r, r };
    const ElementGeometry g = ComputeElementPoint(h, 0, kHalfPi, arc, a);
    EXPECT_NEAR(g.tangentRad, a - h / 300, 1e-15);
    // The chord of the arc: length 2R·sin(h/2R), along the mean azimuth.
    const double chord = 2 * 300 * std::sin(h / 600);
    const double mean = a - h / 600;
    EXPECT_NEAR(g.centreX, 10 + chord * std::cos(mean), 1e-9);
    EXPECT_NEAR(g.centreY, 20 + chord * std::sin(mean), 1e-9);
}

TEST(ElementPoint, SkewAndOffsetDirection)
{
    const ElementRecord straight { 0, 100, 0, 0, 0, 0, 0 };
    struct Case {
        const char* name;
        double skewRad;
        double offset;
        double x;
        double y;
    };
    const Case cases[] = {
        { "offset 0 is the centre point", kHalfPi, 0, 40, 0 },
        { "square right", kHalfPi, 10, 40, 10 },
        { "square left", kHalfPi, -10, 40, -10 },
        { "45 degrees clockwise", 45 * kDegree, 10, 40 + 10 * std::cos(45 * kDegree), 10 * std::sin(45 * kDegree) },
    };
    for (const Case& c : cases) {
        const ElementGeometry g = ComputeElementPoint(40, c.offset, c.skewRad, straight, 0);
        EXPECT_NEAR(g.x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(g.y, c.y, 1e-9) << c.name;
    }
}

TEST(ElementPoint, StationBeforeStartIsTakenForward)
{
    const ElementRecord straight { 100, 200, 0, 0, 0, 0, 0 };
    EXPECT_NEAR(ComputeElementPoint(90, 0, kHalfPi, straight, 0).centreX, 10, 1e-12);
}

TEST(ElementPoint, ZeroLengthElementGivesNumbers)
{
    for (const ElementRecord& e : { ElementRecord { 50, 50, 1, 2, 0, 0, 400 }, ElementRecord { 50, 50, 1, 2, 0, 0, 0 },
             ElementRecord { 50, 50, 1, 2, 0, 300, 300 } }) {
        const ElementGeometry g = ComputeElementPoint(50, 3, kHalfPi, e, 0.5);
        EXPECT_NEAR(g.centreX, 1, 1e-12);
        EXPECT_NEAR(g.centreY, 2, 1e-12);
        EXPECT_DOUBLE_EQ(g.tangentRad, 0.5);
        EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.degrees));
    }
}

TEST(ElementPoint, SpiralPanelCount)
{
    const std::pair<double, long> cases[] = { { 0, 20 }, { 9.99, 20 }, { 10, 20 }, { 15, 20 }, { 100, 110 },
        { 105.5, 110 }, { 599.9, 600 }, { 1e7, 1000000 } };
    for (const auto& [length, panels] : cases)
        EXPECT_EQ(SpiralPanels(length), panels) << length;
}

TEST(ElementPoint, WholeDegreeSnapAndWrap)
{
    struct Case {
        double degreesIn;
        double degreesOut;
    };
    const Case cases[] = {
        { 359.9999995, 360 },
        { 44.9999995, 45 },
        { 44.99999, 44.99999 },
        { -90, 270 },
        { 450, 90 },
        { 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AzimuthDegrees(c.degreesIn * kPi / 180), c.degreesOut, 1e-9) << c.degreesIn;
}

// |R|·A²/(A² − |R|·L) with the sign of R; a result beyond the caller's limit, a zero parameter or a
// zero denominator give a straight.
TEST(SpiralRadius, FromParameterWithTheSignOfTheRadius)
{
    struct Case {
        double a, radius, length, limit, expected;
    };
    const Case cases[] = {
        { 100, -300, 30, 1e6, -3000 },
        { 100, 300, 30, 1e6, 3000 },
        // A² < |R|·L: the computed radius is negative before the sign of R is given.
        { 100, -300, 40, 1e6, 1500 },
        { 0, 500, 40, 1e6, 0 },
        { 100, 250, 40, 1e6, 0 },
        { 100, 300, 33.3, 100000, 0 },
        { 100, 300, 33.3, 1e6, 300 * 1e4 / (1e4 - 300 * 33.3) },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SpiralRadiusFromParameter(c.a, c.radius, c.length, c.limit), c.expected)
            << c.a << " " << c.radius << " " << c.length;
}

TEST(FindElement, JointsGapsAndEnds)
{
    const std::vector<ElementRecord> table { { 0, 100, 0, 0, 0, 0, 0 }, { 100, 250, 1, 0, 0, 0, 0 },
        { 300, 400, 2, 0, 0, 0, 0 } };
    struct Case {
        double station;
        int index; // -1: no element
    };
    const Case cases[]
        = { { 0, 0 }, { 50, 0 }, { 100, 0 }, { 100.0001, 1 }, { 250, 1 }, { 275, -1 }, { 400, 2 }, { -1, -1 } };
    for (const Case& c : cases) {
        const ElementRecord* e = FindElement(table, c.station);
        EXPECT_EQ(e == nullptr ? -1 : int(e - table.data()), c.index) << c.station;
    }
}

// The index answers as the table walk does on tables as they come by hand: gaps, overlaps,
// elements out of order, repeated and reversed ones.
TEST(ElementIndex, AgreesWithTheTableWalkEverywhere)
{
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> station(0, 60);
    for (int table = 0; table < 200; ++table) {
        std::vector<ElementRecord> elements;
        const int count = 1 + table % 12;
        for (int i = 0; i < count; ++i) {
            const double a = station(random) * 0.5;
            const double b = (i % 5 == 4) ? a - 3 : a + station(random) % 15 * 0.5; // some reversed, some of no length
            elements.push_back({ a, b, double(i), 0, 0, 0, 0 });
        }
        const ElementIndex index(elements);
        for (double s = -1; s <= 40; s += 0.25) {
            const ElementRecord* expected = FindElement(elements, s);
            ASSERT_EQ(index.Find(s), expected) << "table " << table << " station " << s;
        }
    }
}

TEST(Profile, WorkedExample)
{
    const std::vector<ProfilePoint> profile { { 0, 100, 0 }, { 100, 102, 1000 }, { 200, 101, 0 } };
    const std::pair<double, double> cases[] = {
        { 100, 101.8875 },
        { 90, 101.7875 },
        { 50, 101.0 },
        { 150, 101.5 },
        { 0, 100 },
        { 200, 101 },
    };
    for (const auto& [s, h] : cases) {
        const auto e = ProfileElevation(profile, s);
        ASSERT_TRUE(e) << s;
        EXPECT_NEAR(*e, h, 5e-9) << s;
    }
    EXPECT_FALSE(ProfileElevation(profile, 250));
    EXPECT_FALSE(ProfileElevation(profile, -0.001));
}

TEST(Profile, CurvesKinksAndShortProfiles)
{
    // A sag at 100 (grade -1 % then +3 %), R 2000: T = 40, the curve lies above the tangents.
    const std::vector<ProfilePoint> sag { { 0, 50, 0 }, { 100, 49, 2000 }, { 300, 55, 0 } };
    EXPECT_NEAR(*ProfileElevation(sag, 100), 49 + 40.0 * 40 / 2000 / 2, 1e-6);
    EXPECT_GT(*ProfileElevation(sag, 80), 49.2);
    // A kink without a curve follows the straight grades to the point.
    const std::vector<ProfilePoint> kink { { 0, 50, 0 }, { 100, 49, 0 }, { 300, 55, 0 } };
    EXPECT_NEAR(*ProfileElevation(kink, 99.9), 49.001, 1e-6);
    EXPECT_NEAR(*ProfileElevation(kink, 100), 49, 1e-6);
    EXPECT_NEAR(*ProfileElevation(kink, 100.1), 49.003, 1e-6);
    // Two points: straight interpolation whatever their radii.
    const std::vector<ProfilePoint> two { { 100, 10, 500 }, { 300, 14, 900 } };
    EXPECT_NEAR(*ProfileElevation(two, 150), 11, 1e-12);
    // One point or none: no profile.
    EXPECT_FALSE(ProfileElevation(std::vector<ProfilePoint> { { 0, 1, 0 } }, 0));
    EXPECT_FALSE(ProfileElevation({}, 0));
    // Two points at one station give the first elevation, not a division by zero.
    EXPECT_EQ(*ProfileElevation(std::vector<ProfilePoint> { { 5, 7, 0 }, { 5, 9, 0 } }, 5), 7);
}

TEST(Profile, CurveElevationCrestAndSag)
{
    // Crest: grades +2 % / -1 %, R 1000, T 15: 10 m before the point lies on the curve.
    EXPECT_NEAR(CurveElevation(90, 100, 102, 1000, 0.02, -0.01), 101.7875, 1e-12);
    EXPECT_NEAR(CurveElevation(130, 100, 102, 1000, 0.02, -0.01), 101.7, 1e-12);
    // Sag mirrored.
    EXPECT_NEAR(CurveElevation(90, 100, 98, 1000, -0.02, 0.01), 98.2125, 1e-12);
}

TEST(CrossSection, InterpolationAndOrder)
{
    const std::vector<SectionRecord> table { { 100, { 3, 1, 0 } }, { 200, { 4, 1, 2 } } };
    EXPECT_EQ(InterpolateSection(table, 150), (std::array<double, 3> { 3.5, 1, 1 }));
    EXPECT_EQ(InterpolateSection(table, 100), (std::array<double, 3> { 3, 1, 0 }));
    EXPECT_EQ(InterpolateSection(table, 200), (std::array<double, 3> { 4, 1, 2 }));
    EXPECT_EQ(InterpolateSection(table, 250), (std::array<double, 3> {}));

    // A change station appended later takes its place; equal stations keep file order.
    const std::vector<SectionRecord> appended { { 0, { 1, 0, 0 } }, { 1000, { 1, 0, 0 } }, { 500, { 3, 0, 0 } },
        { 500, { 5, 0, 0 } } };
    const std::vector<SectionRecord> ordered = OrderedSectionTable(appended);
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[1].values[0], 3);
    EXPECT_EQ(ordered[2].values[0], 5);
    EXPECT_EQ(ordered[3].station, 1000);
    EXPECT_DOUBLE_EQ(InterpolateSection(ordered, 250)[0], 2);
    EXPECT_DOUBLE_EQ(InterpolateSection(ordered, 500)[0], 3);
    EXPECT_DOUBLE_EQ(InterpolateSection(ordered, 750)[0], 3);
}

TEST(Breaks, ForwardJumpStepBackAndWindow)
{
    const std::vector<BreakRecord> forward { { 1000, 1050 } };
    const std::vector<BreakRecord> back { { 1050, 1000 } };
    const std::vector<BreakRecord> two { { 1000, 1050 }, { 2000, 2100 } };
    const std::vector<BreakRecord> none { { 0, 0 }, { 1000, 1050 } };
    struct Case {
        const char* name;
        const std::vector<BreakRecord>* breaks;
        double station, w0, w1;
        bool leadingZero;
        double expected;
    };
    const Case cases[] = {
        { "after a forward jump", &forward, 1200, 0, 5000, false, 1150 },
        { "label that does not exist", &forward, 1020, 0, 5000, false, 1000 },
        { "before the break", &forward, 900, 0, 5000, false, 900 },
        { "break outside the window", &forward, 1200, 2000, 5000, false, 1200 },
        { "break at window start counts", &forward, 1200, 1000, 5000, false, 1150 },
        { "break at window end does not", &forward, 1200, 0, 1000, false, 1200 },
        { "step back, twice-used label", &back, 1020, 0, 5000, false, 1070 },
        { "step back, after", &back, 1100, 0, 5000, false, 1150 },
        { "step back, before", &back, 900, 0, 5000, false, 900 },
        { "step back, label with leading zero digit", &back, 1020, 0, 5000, true, 1020 },
        { "only the first break in the window", &two, 2500, 0, 5000, false, 2450 },
        { "a zero record is no break", &none, 1200, 0, 5000, false, 1200 },
        { "no breaks", nullptr, 1200, 0, 5000, false, 1200 },
    };
    for (const Case& c : cases) {
        const std::span<const BreakRecord> b
            = c.breaks ? std::span<const BreakRecord>(*c.breaks) : std::span<const BreakRecord>();
        EXPECT_DOUBLE_EQ(ContinuousStation(b, c.station, c.w0, c.w1, c.leadingZero), c.expected) << c.name;
    }
}

ElementGeometry CentreAt(std::span<const ElementRecord> elements, double station)
{
    const ElementRecord* e = FindElement(elements, station);
    const ElementRecord& element = e != nullptr ? *e : kGapElement;
    return ComputeElementPoint(station, 0, 0, element, DmsToRadians(element.startAzimuth));
}

TEST(CentreLineSamples, LieOnTheCentreLineAtMostTwoMetresApartAndTheNearestIsFound)
{
    // A straight, a long spiral into an arc, the arc, a spiral out, a gap (computed on the all-zero
    // element) and a last straight; not joined, as a table may be.
    const ElementRecord elements[] = {
        { 0, 150.5, 5000, 3000, 30, 0, 0 },
        { 150.5, 900, 5100, 3050, 31, 0, -300 },
        { 900, 1000, 5300, 3300, 120, -300, -300 },
        { 1000, 1120, 5250, 3400, 100, -300, 800 },
        { 1200, 1300, 5000, 3500, 200, 0, 0 },
    };
    const CentreLineSamples samples(elements);
    ASSERT_GT(samples.Count(), 650u);
    double worst = 0;
    for (double station = 0; station <= 1300; station += 0.7) {
        const ElementGeometry p = CentreAt(elements, station);
        // A point of the centre line lies within half the spacing of a sample …
        const auto near = samples.NearestWithin(p.centreX, p.centreY, kCentreLineSampleSpacing / 2 + 1e-6);
        ASSERT_TRUE(near.has_value()) << station;
        // … which lies on the centre line at its own station (at a joint that does not join: on
        // either side of it).
        double error = std::numeric_limits<double>::infinity();
        for (double side : { -1e-9, 0.0, 1e-9 }) {
            const ElementGeometry q = CentreAt(elements, near->station + side);
            error
                = std::min(error, std::abs(std::hypot(q.centreX - p.centreX, q.centreY - p.centreY) - near->distance));
        }
        worst = std::max(worst, error);
    }
    EXPECT_LT(worst, 1e-6);

    // Off the line, and with a limit: the nearest sample or none.
    const auto far = samples.NearestWithin(5100, 3000, std::numeric_limits<double>::infinity());
    ASSERT_TRUE(far.has_value());
    const auto limited = samples.NearestWithin(5100, 3000, far->distance);
    EXPECT_FALSE(limited.has_value()); // only samples closer than the limit count
    EXPECT_EQ(samples.NearestWithin(5100, 3000, far->distance + 1e-9)->station, far->station);
    EXPECT_FALSE(CentreLineSamples(std::span<const ElementRecord>()).NearestWithin(0, 0, 1e9).has_value());
}

} // namespace
} // namespace qv::engine
