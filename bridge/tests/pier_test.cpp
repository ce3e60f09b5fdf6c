// The piers of a bridge and one pier's cap beams, columns and pile caps; the record line; the
// refusals of input that cannot be computed.
#include "bridge/pier.h"
#include "bridge/tests/bridge_fixture.h"

#include "engine/mxk.h"

#include <gtest/gtest.h>

namespace qv::bridge {
namespace {

using testing::BridgeFixture;

// Same tolerance as the pad tests: coordinates agree to 1e-9, and the label names the point.
void ExpectNear(const SurveyPoint& actual, const SurveyPoint& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// Worked by hand on a route heading north (θ = 0) at O = (1000, 500): the pier axis runs east for
// α = 90; a = 1, b = 5, c = 1.6. With β = 45 the left ends step c/2 / sin 45° along the azimuth 45°,
// i.e. (0.8, 0.8).
TEST(PierGeometry, CapCornersAboutTheCentre)
{
    const SurveyPoint o { 1000, 500 };
    struct Case {
        const char* name;
        CapShape shape;
        std::array<SurveyPoint, 8> corners;
    };
    // Odd corners lie ahead at X + c/2 and even ones behind. Square ends put them at Y 500 ∓ (a +
    // b) and 500 ∓ a, which gives 494, 499, 501 and 506 for a = 1, b = 5.
    const Case cases[] = {
        { "square", { 90, 90, 90, 1, 5, 1.6 },
            { { { 1000.8, 494 }, { 999.2, 494 }, { 1000.8, 499 }, { 999.2, 499 }, { 1000.8, 501 }, { 999.2, 501 },
                { 1000.8, 506 }, { 999.2, 506 } } } },
        { "left ends at 45", { 90, 45, 90, 1, 5, 1.6 },
            { { { 1000.8, 494.8 }, { 999.2, 493.2 }, { 1000.8, 499.8 }, { 999.2, 498.2 }, { 1000.8, 501 },
                { 999.2, 501 }, { 1000.8, 506 }, { 999.2, 506 } } } },
        { "axis at 0: the cap along the route", { 0, 90, 90, 1, 5, 1.6 },
            { { { 994, 499.2 }, { 994, 500.8 }, { 999, 499.2 }, { 999, 500.8 }, { 1001, 499.2 }, { 1001, 500.8 },
                { 1006, 499.2 }, { 1006, 500.8 } } } },
    };
    // In the 45 case β moves only corners 1 to 4; corners 5 to 8 keep their square places.
    for (const Case& c : cases) {
        // The route direction is 0, heading north, in every case; only the cap shape changes.
        const CapCorners cap = CapCornersAt(o, 0, c.shape);
        for (std::size_t i = 0; i < 8; ++i)
            ExpectNear(cap.corners[i], c.corners[i], std::string(c.name) + " corner " + std::to_string(i + 1));
    }
    const CapCorners square = CapCornersAt(o, 0, cases[0].shape);
    // Q1 and Q4 are the ends of the cap axis, a + b = 6 either side of the centre.
    ExpectNear(square.axisStart, { 1000, 494 }, "Q1");
    ExpectNear(square.axisEnd, { 1000, 506 }, "Q4");

    // Columns stand 1.5 either side of the centre and then 3 further out: 500 ∓ 1.5 and 500 ∓ 4.5.
    const auto columns = ColumnCentres(o, 0, { 90, 1.5, 3, 1.2 });
    const SurveyPoint expected[] = { { 1000, 495.5 }, { 1000, 498.5 }, { 1000, 501.5 }, { 1000, 504.5 } };
    for (std::size_t i = 0; i < 4; ++i)
        ExpectNear(columns[i], expected[i], "column " + std::to_string(i));
}

// Flattens a pier sequence into (station, number) pairs. A refusal yields an empty list, which the
// size check then reports.
std::vector<std::pair<double, double>> Piers(double first, double last, double spacing, double firstNumber)
{
    const auto made = MakePierSequence(first, last, spacing, firstNumber);
    std::vector<std::pair<double, double>> piers;
    if (const auto* sequence = std::get_if<PierSequence>(&made)) {
        for (std::int64_t i = 0; i < sequence->Count(); ++i)
            piers.emplace_back(sequence->Station(i), sequence->Number(i));
    }
    return piers;
}

// A running sum of one-decimal spacings drifts: 100 + 40.3 + 40.3 lies above 180.6, and
// floor((S − KQ) / KJ) of 525.3 − 500.2 gives 0. Every pier must stand and carry its own number.
TEST(PierSequence, EveryPierFromTheFirstToTheLastWithItsNumber)
{
    struct Case {
        const char* name;
        double first, last, spacing, firstNumber;
        std::vector<std::pair<double, double>> piers;
    };
    const Case cases[] = {
        { "three piers", 100, 160, 30, 1, { { 100, 1 }, { 130, 2 }, { 160, 3 } } },
        { "first number 5", 100, 160, 30, 5, { { 100, 5 }, { 130, 6 }, { 160, 7 } } },
        { "last station off the grid", 100, 175, 30, 1, { { 100, 1 }, { 130, 2 }, { 160, 3 } } },
        { "one-decimal spacing numbers 1 to 4", 500.2, 575.5, 25.1, 1,
            { { 500.2, 1 }, { 525.3, 2 }, { 550.4, 3 }, { 575.5, 4 } } },
        { "one-decimal spacing keeps the last pier", 100, 180.6, 40.3, 1, { { 100, 1 }, { 140.3, 2 }, { 180.6, 3 } } },
        { "negative stations", -70, -10, 30, 1, { { -70, 1 }, { -40, 2 }, { -10, 3 } } },
    };
    // Stations are compared within 1e-9 but numbers exactly, so no drift from summing the spacing
    // may reach the numbering.
    for (const Case& c : cases) {
        const auto piers = Piers(c.first, c.last, c.spacing, c.firstNumber);
        ASSERT_EQ(piers.size(), c.piers.size()) << c.name;
        for (std::size_t i = 0; i < piers.size(); ++i) {
            EXPECT_NEAR(piers[i].first, c.piers[i].first, 1e-9) << c.name;
            EXPECT_EQ(piers[i].second, c.piers[i].second) << c.name;
        }
    }
    // Zero spacing and a last station before the first are both refused instead of yielding a
    // sequence.
    const auto zero = MakePierSequence(100, 160, 0, 1);
    ASSERT_TRUE(std::holds_alternative<Refusal>(zero));
    EXPECT_EQ(std::get<Refusal>(zero).text, kZeroSpacingText);
    EXPECT_TRUE(std::holds_alternative<Refusal>(MakePierSequence(160, 100, 30, 1))) << "the last pier before the first";
}

TEST(PierStepping, StaysOnThePiersAndNumbersThem)
{
    struct Case {
        const char* name;
        double first, last, spacing, current;
        bool forward;
        double station, number;
    };
    const Case cases[] = {
        { "next", 100, 160, 30, 100, true, 130, 2 },
        { "previous", 100, 160, 30, 160, false, 130, 2 },
        { "next on the last pier stays", 100, 160, 30, 160, true, 160, 3 },
        { "previous on the first pier stays", 100, 160, 30, 100, false, 100, 1 },
        { "a last pier one rounding beyond", 100, 180.6, 40.3, 140.3, true, 180.6, 3 },
        { "numbered by its distance from the first", 500.2, 575.5, 25.1, 500.2 + 25.1, true, 550.4, 3 },
        { "negative stations", -100, -40, 30, -100, true, -70, 2 },
    };
    for (const Case& c : cases) {
        // Stepping past either end returns the end pier itself, and the drifting case 140.3 + 40.3
        // still lands on 180.6.
        const double station = StepPier(c.current, c.first, c.last, c.spacing, c.forward);
        EXPECT_NEAR(station, c.station, 1e-9) << c.name;
        EXPECT_LE(station, c.last) << c.name;
        // The number comes from the distance to the first station: 550.4 − 500.2 = 50.2 is two
        // spacings of 25.1, which gives number 3 from a first number of 1.
        EXPECT_EQ(PierNumberAt(station, c.first, c.spacing, 1), c.number) << c.name;
    }
    // Exact equality: the last station is returned as given, not as a sum that could round above
    // it.
    EXPECT_EQ(StepPier(140.3, 100, 180.6, 40.3, true), 180.6) << "lands on the last pier exactly";
    // The sign goes before the prefix, and the station splits into kilometres and metres with
    // three decimals.
    EXPECT_EQ(PierStationText(-70, "K"), "-K0+070.000");
    EXPECT_EQ(PierStationText(1234.5, "AK"), "AK1+234.500");
}

TEST(BridgeRecord, WrittenAndReadBackAsTheFileHoldsIt)
{
    // The flag comes from field 22, which is 1 here and 0 in kThreePiers. Writing back reproduces
    // either line exactly, empty pile-cap fields included.
    const BridgeTexts texts = ParseBridgeRecord(testing::kThreePiersPileCap);
    EXPECT_EQ(texts[BridgeBox::KM], "大桥");
    EXPECT_EQ(texts[BridgeBox::c3], "2.4");
    EXPECT_TRUE(texts.pileCap);
    EXPECT_EQ(BridgeRecordLine(texts), testing::kThreePiersPileCap);
    EXPECT_EQ(BridgeRecordLine(ParseBridgeRecord(testing::kThreePiers)), testing::kThreePiers);
    EXPECT_FALSE(ParseBridgeRecord(testing::kThreePiers).pileCap);

    // Hand-edited lines: missing fields load empty, extra fields are ignored.
    const BridgeTexts shortLine = ParseBridgeRecord("小桥,10,20");
    EXPECT_EQ(shortLine[BridgeBox::KZ], "20");
    EXPECT_EQ(shortLine[BridgeBox::KJ], "");
    EXPECT_EQ(shortLine[BridgeBox::c3], "");
    EXPECT_FALSE(shortLine.pileCap);
    // Appended fields leave the flag read from field 22 unchanged.
    const BridgeTexts longLine = ParseBridgeRecord(std::string(testing::kThreePiersPileCap) + ",9,9");
    EXPECT_TRUE(longLine.pileCap);
    EXPECT_EQ(longLine[BridgeBox::KM], "大桥");
}

TEST(PierRefusals, InputThatCannotBeComputedIsRefused)
{
    struct Case {
        const char* name;
        BridgeBox box;
        const char* text;
        bool pileCap;
        const char* message; ///< nullptr: computed
    };
    const Case cases[] = {
        { "empty spacing", BridgeBox::KJ, "", false, kMissingStepText },
        { "empty name is fine", BridgeBox::KM, "", false, nullptr },
        { "empty pile cap box", BridgeBox::A3, "", true, kMissingPileCapText },
        { "empty pile cap box, pile cap off", BridgeBox::A3, "", false, nullptr },
        { "spacing 0", BridgeBox::KJ, "0", false, kZeroSpacingText },
        { "β 0", BridgeBox::J2, "0", false, kEndSkewText },
        { "γ 180", BridgeBox::J3, "180", false, kEndSkewText },
        { "γ 179.5959 is computed", BridgeBox::J3, "179.5959", false, nullptr },
        { "pile cap β 0", BridgeBox::J6, "0", true, kEndSkewText },
        { "pile cap γ 180, pile cap off", BridgeBox::J7, "180", false, nullptr },
        { "α 0 is computed", BridgeBox::J1, "0", false, nullptr },
    };
    // Each case starts from the full pile-cap record, sets the flag and blanks or replaces one
    // box, so only that box can cause a refusal.
    for (const Case& c : cases) {
        BridgeTexts texts = ParseBridgeRecord(testing::kThreePiersPileCap);
        texts.pileCap = c.pileCap;
        texts[c.box] = c.text;
        const auto refusal = PierRefusal(texts);
        // No refusal compares as an empty text, which matches a case whose message is nullptr.
        EXPECT_EQ(refusal ? refusal->text : std::string(), c.message ? c.message : "") << c.name;
    }
    // Commas split the record line, so a name holding one is refused, as are the other separators
    // and the ² sign shown here.
    for (const char* name : { "A,B", "A/B", "A\\B", "A\tB", "m²桥" })
        EXPECT_TRUE(NameRefusal(name)) << name;
    // Spaces, the plus sign and full-width brackets stay allowed.
    EXPECT_FALSE(NameRefusal("K12+300 大桥（左幅）"));
}

TEST(PierLayout, OffTheAlignmentOrTheProfileSayItInTheBoxes)
{
    BridgeFixture f;
    BridgeRequest request = ReadBridgeRequest(ParseBridgeRecord(testing::kThreePiersPileCap));
    // Station 100 on the fixture route lies at X 1100, Y 500, with elevation 90 + 0.1 × (100 +
    // 100) = 110 and azimuth 0. The first cap corner is the square case shifted 100 north.
    std::vector<std::string> boxes = PierBoxTexts(ComputePierLayout(f.mxk, 100, request));
    ASSERT_EQ(boxes.size(), PierBoxNames().size());
    EXPECT_EQ(std::vector<std::string>(boxes.begin(), boxes.begin() + 6),
        (std::vector<std::string> { "1100.0000", "500.0000", "110.0000", "000°00′00.00″", "1100.8000", "494.0000" }));
    EXPECT_NE(boxes.back(), "");

    // Beyond the profile: the elevation says so, the points stand.
    boxes = PierBoxTexts(ComputePierLayout(f.mxk, 600, request));
    // Station 600 is past the profile's end at 500 but still inside the alignment.
    EXPECT_EQ(boxes[2], "竖曲线超限！");
    EXPECT_EQ(boxes[4], "1600.8000");

    // Beyond the alignment: no corners around (0, 0).
    boxes = PierBoxTexts(ComputePierLayout(f.mxk, 1200, request));
    // Station 1200 is past both ends, so the coordinates and azimuth show the alignment text and
    // every point box is left empty.
    EXPECT_EQ(boxes[0], "平曲线超限！");
    EXPECT_EQ(boxes[1], "平曲线超限！");
    EXPECT_EQ(boxes[3], "平曲线超限！");
    EXPECT_EQ(boxes[2], "竖曲线超限！");
    for (std::size_t i = 4; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i], "") << PierBoxNames()[i];

    // Without the pile cap its boxes are empty.
    request.pileCap.reset();
    boxes = PierBoxTexts(ComputePierLayout(f.mxk, 100, request));
    // The pile cap's boxes start 16 from the end, and the box just before them still holds a
    // value.
    EXPECT_EQ(boxes[boxes.size() - 16], "");
    EXPECT_NE(boxes[boxes.size() - 17], "");
}

} // namespace
} // namespace qv::bridge
