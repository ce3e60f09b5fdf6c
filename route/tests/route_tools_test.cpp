// The stand-alone route tools without their windows: coordinate forward and inverse, the single
// element, the PI conversion with its saved lines, the spiral parameters and the spiral solver with
// its files, checked against worked examples and independent hand calculations.

#include "route/coordinates.h"
#include "route/element_calc.h"
#include "route/pi_elements.h"
#include "route/spiral_params.h"
#include "route/spiral_solve.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "files/text_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace qv::route {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::pair<std::string, std::string>>;

// mxk reports to a silent port, so engine calls add nothing. The tool functions report to user,
// whose recorded title and text pairs the tests compare. temp is declared before root so that it
// exists when root reads its path.
struct Tools : ::testing::Test {
    engine::NullUserPort quiet;
    engine::Mxk mxk { quiet };
    engine::RecordingUserPort user;
    QTemporaryDir temp;
    fs::path root = fs::path(temp.path().toStdString());

    std::vector<std::string> Lines(const fs::path& file) { return files::ReadLines(file).lines; }
};

// ---- 正反 ----

TEST(Coordinates, ForwardAndInverseWorkedExamples)
{
    const ForwardTexts b = CoordinateForward(0, 0, 100, 90);
    EXPECT_EQ(b.x, "0.0000");
    EXPECT_EQ(b.y, "100.0000");
    // 225.3 is read as degrees and minutes, 225°30′, so the expected point uses 225.5 decimal
    // degrees.
    const ForwardTexts c = CoordinateForward(1000, 2000, 50, 225.3);
    EXPECT_EQ(c.x, engine::RoundTo(1000 + 50 * std::cos(225.5 * engine::kPi / 180), 4));
    EXPECT_EQ(c.y, engine::RoundTo(2000 + 50 * std::sin(225.5 * engine::kPi / 180), 4));

    // (−3, −4) lies 5 m away, in the third quadrant, so its azimuth is past 180°. Coincident
    // points give zero distance and azimuth 0.
    const struct {
        double x2, y2;
        const char* distance;
        const char* azimuth;
    } cases[] = {
        { 0, 100, "100.0000m", "090°00′00.00″" },
        { 0, -100, "100.0000m", "270°00′00.00″" },
        { 0, 0, "0.0000m", "000°00′00.00″" },
        { -3, -4, "5.0000m", "233°07′48.37″" },
    };
    for (const auto& c : cases) {
        const InverseTexts bearing = CoordinateInverse(0, 0, c.x2, c.y2);
        EXPECT_EQ(bearing.distance, c.distance) << c.x2 << "," << c.y2;
        EXPECT_EQ(bearing.azimuth, c.azimuth) << c.x2 << "," << c.y2;
    }
}

// ---- 单线元 ----

ElementCalcRequest Element(std::array<const char*, 7> boxes, const char* station = "30", const char* offset = "0")
{
    // The seven boxes go in the element order: start station, end station, x, y, azimuth, start
    // radius, end radius. The station and offset default to the end of a 30 m element on the
    // centre line.
    ElementCalcRequest request;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        request.element[i] = boxes[i];
    request.station = station;
    request.offset = offset;
    return request;
}

TEST_F(Tools, ElementCalcTurnsAParameterIntoItsRadiusAfterTheCheck)
{
    // Worked numbers: for A 100, R −300 and Ls 40, 300·10000/(10000 − 12000) = −1500, and
    // r·SignOf(R) turns this into 1500. For Ls 33.3 the divisor is 10000 − 9990 = 10, which gives
    // 300000. For Ls 33.33 the divisor is 1, which gives 3000000, past the limit, so the radius is
    // 0.
    const struct {
        const char* name;
        ElementCalcRequest request;
        bool computed;
        const char* startRadius;
        const char* endRadius;
    } cases[] = {
        // 300·100²/(100² − 300·30) = 3000, with the sign of R.
        { "A in BBB", Element({ "0", "30", "0", "0", "0", "0100", "-300" }), true, "-3000", "-300" },
        { "A in CCC", Element({ "30", "0", "0", "0", "0", "-300", "0100" }), true, "-300", "-3000" },
        // A² < |R|·Ls: r·SignOf(R) keeps A = 100 for the spiral that ends on the left arc.
        { "A 100, R -300, Ls 40", Element({ "0", "40", "0", "0", "0", "0100", "-300" }), true, "1500", "-300" },
        { "a straight start is no parameter", Element({ "0", "30", "0", "0", "0", "0", "-300" }), true, "0", "-300" },
        { "a large radius", Element({ "0", "33.3", "0", "0", "0", "0100", "300" }), true, "300000", "300" },
        { "beyond 1000000", Element({ "0", "33.33", "0", "0", "0", "0100", "300" }), true, "0", "300" },
        // Refused presses leave the parameter as typed, to be read as A again.
        { "end station empty", Element({ "0", "", "0", "0", "0", "0100", "-300" }), false, "0100", "-300" },
        { "equal texts", Element({ "100", "100", "0", "0", "0", "0100", "-300" }), false, "0100", "-300" },
        { "equal values", Element({ "100", "100.0", "0", "0", "0", "0100", "-300" }), false, "0100", "-300" },
    };
    for (const auto& c : cases) {
        // Messages are cleared for each case, so each run must produce exactly one message: the
        // completion message or the element-missing one.
        user.messages.clear();
        const ElementCalcOutcome outcome = RunElementCalc(c.request, mxk, user);
        EXPECT_EQ(outcome.computed, c.computed) << c.name;
        EXPECT_EQ(outcome.startRadius, c.startRadius) << c.name;
        EXPECT_EQ(outcome.endRadius, c.endRadius) << c.name;
        const Messages expected = { c.computed ? Messages::value_type { "提示", "计算完毕！" }
                                               : Messages::value_type { "错误提示", project::kElementMissingText } };
        EXPECT_EQ(user.messages, expected) << c.name;
    }
}

// x points north and y east. A point 5 m right of an eastward line therefore has x reduced by 5,
// and station 50 adds 50 to y.
TEST_F(Tools, ElementCalcGivesThePointAndTheNextStartAzimuth)
{
    // A straight heading east: 5 m right of station 50 lies south of the centre line.
    const ElementCalcOutcome outcome
        = RunElementCalc(Element({ "0", "100", "1000", "2000", "90", "0", "0" }, "50", "5"), mxk, user);
    ASSERT_TRUE(outcome.computed);
    EXPECT_EQ(outcome.x, "995.0000");
    EXPECT_EQ(outcome.y, "2050.0000");
    EXPECT_EQ(outcome.azimuth, "090°00′00.00″");
    // The degree-minute-second text becomes a dotted dd.mmss number for the next element's start
    // azimuth.
    EXPECT_EQ(NextStartAzimuth("123°45′12.34″"), "123.451234");

    // A left arc of radius 500 over 100 m from azimuth 0: the chord and the turn by hand.
    const ElementCalcOutcome arc
        = RunElementCalc(Element({ "0", "100", "0", "0", "0", "-500", "-500" }, "100"), mxk, user);
    const double turn = 100.0 / 500.0;
    EXPECT_EQ(arc.x, engine::RoundTo(500 * std::sin(turn), 4));
    EXPECT_EQ(arc.y, engine::RoundTo(-500 * (1 - std::cos(turn)), 4));
    EXPECT_EQ(arc.azimuth, engine::DegreesToAngleText(360 - turn * 180 / engine::kPi));
}

// ---- 交点线元 ----

PiElementsRequest Pi(const char* k, const char* t1, const char* ls1, const char* l, const char* ls2, const char* r)
{
    // Every request here shares the PI at x 5000, y 3000 with an incoming azimuth of 0. The
    // callers supply the station, lengths and radius.
    PiElementsRequest request;
    request.station = k;
    request.x = "5000";
    request.y = "3000";
    request.azimuth = "0";
    request.tangent = t1;
    request.spiral1 = ls1;
    request.length = l;
    request.spiral2 = ls2;
    request.radius = r;
    return request;
}

using Boxes = std::array<std::string, kPiRows>;

TEST_F(Tools, PiConversionOfACircularCurveBothTurns)
{
    for (const bool right : { true, false }) {
        PiElementsRequest request = Pi("1000", "100", "0", "150", "0", "500");
        request.turnsRight = right;
        const PiElementsOutcome outcome = RunPiElements(request, mxk, user);
        ASSERT_TRUE(outcome.computed);
        // s is the side the curve moves toward in y: +1 for a right turn, −1 for a left one.
        const double s = right ? 1 : -1;
        const double turn = 150.0 / 500.0;
        const std::string radius = right ? "500" : "-500";
        const PiColumns& columns = outcome.columns;
        // Without spirals the first and last columns stay empty, and only ZY and YZ are filled.
        EXPECT_EQ(columns[0].title, "");
        EXPECT_EQ(columns[0].boxes, Boxes {});
        EXPECT_EQ(columns[1].title, "ZY点线元要素");
        // ZY lies T1 = 100 back from the PI: station 900, x 5000 − 100 = 4900. It ends after L =
        // 150, at station 1050.
        EXPECT_EQ(columns[1].boxes, (Boxes { "K0+900.000", "K1+050.000", "4900", "3000", "0", radius, radius }));
        EXPECT_EQ(columns[2].title, "YZ点线元要素");
        const double azimuth = right ? turn * 180 / engine::kPi : 360 - turn * 180 / engine::kPi;
        EXPECT_EQ(columns[2].boxes,
            (Boxes { "K1+050.000", "", engine::RoundedNumberText(4900 + 500 * std::sin(turn), 4),
                engine::RoundedNumberText(3000 + s * 500 * (1 - std::cos(turn)), 4),
                engine::GeneralNumberText(engine::DegreesToDms(azimuth)), "", "" }));
        EXPECT_EQ(columns[3].title, "");

        const fs::path file = root / kPiElementsFileName;
        // The save adds to an existing file, as the later save test shows with two saves giving
        // four lines. The file is removed so that each turn sees only its own two lines.
        fs::remove(file);
        ASSERT_TRUE(RunPiElementsSave(columns, file, user));
        const std::vector<std::string> lines = Lines(file);
        ASSERT_EQ(lines.size(), 2u);
        // Stations are written as plain metres. Empty boxes in the YZ column, its end station and
        // radii, are written as 0.
        EXPECT_EQ(lines[0], "900,1050,4900,3000,0," + radius + "," + radius);
        EXPECT_EQ(lines[1],
            "1050,0," + columns[2].boxes[kPiX] + "," + columns[2].boxes[kPiY] + "," + columns[2].boxes[kPiAzimuth]
                + ",0,0");
        EXPECT_EQ(user.messages.back(), (Messages::value_type { "提示", kPiSavedText }));
    }
}

// Spiral, arc, spiral between two tangents 30° apart: the HZ point lands on the outgoing tangent at
// the tangent length from the PI (shift p and tangent extension q by their series).
TEST_F(Tools, PiConversionOfASymmetricSpiralCurveEndsOnTheOutgoingTangent)
{
    // p is the spiral's shift and q the tangent extension, both from their series. T = (R +
    // p)·tan(α/2) + q, and L = Rα + Ls because two spirals of 100 m replace Ls of arc.
    const double r = 500, ls = 100, alpha = 30 * engine::kPi / 180;
    const double p = ls * ls / (24 * r) - std::pow(ls, 4) / (2688 * std::pow(r, 3));
    const double q = ls / 2 - std::pow(ls, 3) / (240 * r * r);
    const double t = (r + p) * std::tan(alpha / 2) + q;
    const double l = r * alpha + ls;
    // T1 and L start empty here. They are set just below from the hand-computed values.
    PiElementsRequest request = Pi("2000", "", "100", "", "100", "500");
    request.azimuth = "45";
    request.tangent = engine::GeneralNumberText(t);
    request.length = engine::GeneralNumberText(l);
    const PiElementsOutcome outcome = RunPiElements(request, mxk, user);
    ASSERT_TRUE(outcome.computed);
    const PiColumns& columns = outcome.columns;
    EXPECT_EQ(columns[0].title, "ZH点线元要素");
    EXPECT_EQ(columns[1].title, "HY点线元要素");
    EXPECT_EQ(columns[2].title, "YH点线元要素");
    EXPECT_EQ(columns[3].title, "HZ点线元要素");
    EXPECT_EQ(columns[0].boxes[kPiStartRadius], "0");
    EXPECT_EQ(columns[0].boxes[kPiEndRadius], "500");
    EXPECT_EQ(columns[2].boxes[kPiEndRadius], "0");
    EXPECT_EQ(columns[0].boxes[kPiAzimuth], "45");
    const double outgoing = 45 * engine::kPi / 180 + alpha;
    EXPECT_NEAR(engine::NumericValue(columns[3].boxes[kPiX]), 5000 + t * std::cos(outgoing), 0.001);
    EXPECT_NEAR(engine::NumericValue(columns[3].boxes[kPiY]), 3000 + t * std::sin(outgoing), 0.001);
    // The outgoing tangent, up to the hundredths of a second the element azimuths are rounded to.
    EXPECT_NEAR(engine::DmsToRadians(engine::NumericValue(columns[3].boxes[kPiAzimuth])), outgoing, 0.02 / 206265);
    // The HZ station is the PI station minus T plus the curve length L, rounded half-even to the
    // millimetre.
    EXPECT_EQ(engine::StationValue(columns[3].boxes[kPiStart]), engine::RoundHalfEven(2000 - t + l, 3));
}

TEST_F(Tools, PiConversionWithParametersGivesIncompleteSpirals)
{
    PiElementsRequest request = Pi("1000", "200", "60", "200", "40", "500");
    request.completeCurve = false;
    // Unlike the complete-curve requests, this one gives the spirals by parameter A. This is what
    // makes the spirals incomplete.
    request.parameter1 = "300"; // 500·300²/(300² − 500·60) = 750
    request.parameter2 = "141.4214"; // A² = 20000 = 500·40: a radius beyond 100000, a straight
    const PiElementsOutcome outcome = RunPiElements(request, mxk, user);
    ASSERT_TRUE(outcome.computed);
    EXPECT_EQ(outcome.columns[0].boxes[kPiStartRadius], "750");
    EXPECT_EQ(outcome.columns[2].boxes[kPiEndRadius], "0");

    // With the second parameter cleared and the turn reversed, the first spiral keeps its
    // magnitude 750 and takes the sign of a left turn.
    request.parameter2 = "";
    request.turnsRight = false;
    EXPECT_EQ(RunPiElements(request, mxk, user).columns[0].boxes[kPiStartRadius], "-750");
}

TEST_F(Tools, PiConversionRefusesMissingAndContradictoryLengths)
{
    // A refusal must leave the columns empty and give exactly one message, the one named.
    const auto refused = [&](PiElementsRequest request, const char* message) {
        user.messages.clear();
        const PiElementsOutcome outcome = RunPiElements(request, mxk, user);
        EXPECT_FALSE(outcome.computed) << message;
        EXPECT_EQ(outcome.columns[1].boxes, Boxes {}) << message;
        EXPECT_EQ(user.messages, (Messages { { "提示", message } }));
    };
    // An empty radius and an empty T1 are both missing data.
    refused(Pi("1000", "100", "0", "150", "0", ""), kPiDataMissingText);
    refused(Pi("1000", "", "0", "150", "0", "500"), kPiDataMissingText);
    PiElementsRequest noParameters = Pi("1000", "100", "50", "150", "50", "500");
    noParameters.completeCurve = false;
    // An incomplete curve without parameters is also treated as missing data.
    refused(noParameters, kPiDataMissingText);
    // A negative T1 or a negative spiral is refused with the lengths message. So are spirals of 80
    // + 80 = 160 against an L of 150.
    refused(Pi("1000", "-1", "0", "150", "0", "500"), kPiLengthsText);
    refused(Pi("1000", "100", "-20", "150", "0", "500"), kPiLengthsText);
    refused(Pi("1000", "100", "0", "150", "-20", "500"), kPiLengthsText);
    refused(Pi("1000", "100", "80", "150", "80", "500"), kPiLengthsText);

    // At the first tangent point T1 plays no part; L = Ls1 + Ls2 (no arc) is a curve.
    PiElementsRequest atTangentPoint = Pi("1000", "-1", "75", "150", "75", "500");
    atTangentPoint.givenAtIntersection = false;
    const PiElementsOutcome outcome = RunPiElements(atTangentPoint, mxk, user);
    ASSERT_TRUE(outcome.computed);
    EXPECT_EQ(outcome.columns[0].boxes[kPiStart], "K1+000.000");
    EXPECT_EQ(outcome.columns[0].boxes[kPiX], "5000");
    EXPECT_EQ(outcome.columns[1].boxes[kPiStart], outcome.columns[1].boxes[kPiEnd]);
}

TEST_F(Tools, PiSaveKeepsTheSignAndReadsStationsAsKilometresAndMetres)
{
    const fs::path file = root / kPiElementsFileName;
    // Nothing computed: nothing written.
    EXPECT_FALSE(RunPiElementsSave(PiColumns {}, file, user));
    EXPECT_EQ(user.messages, (Messages { { "提示", kPiDataMissingText } }));
    EXPECT_FALSE(fs::exists(file));

    // 50 − 100 = −50, which is shown with a leading minus.
    const PiElementsOutcome negative = RunPiElements(Pi("50", "100", "0", "150", "0", "500"), mxk, user);
    EXPECT_EQ(negative.columns[1].boxes[kPiStart], "-K0+050.000");
    // 1999.9996 is written K1+1000.000 and reads back as 2000.
    const PiElementsOutcome roundUp = RunPiElements(Pi("1999.9996", "0", "0", "150", "0", "500"), mxk, user);
    EXPECT_EQ(roundUp.columns[1].boxes[kPiStart], "K1+1000.000");
    ASSERT_TRUE(RunPiElementsSave(negative.columns, file, user));
    ASSERT_TRUE(RunPiElementsSave(roundUp.columns, file, user));
    // Two appended saves of two lines each give four lines. The negative start and its end, −50 +
    // 150 = 100, keep their signs, and the rounded station reads back as 2000.
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("-50,100,")) << lines[0];
    EXPECT_TRUE(lines[2].starts_with("2000,2150,")) << lines[2];
}

// ---- 曲参 ----

TEST(SpiralParams, DefaultDataAndTheMessagesOfEachGroup)
{
    // The defaults are copied into the fourteen input texts that SpiralParamsResults takes.
    std::array<std::string, 14> defaults;
    std::copy(kSpiralParamsDefaults.begin(), kSpiralParamsDefaults.end(), defaults.begin());
    const std::array<std::string, 9> expected = { "1200.000000", "9000.00000", "160.0000", "464.7580", "120.0000",
        "1080.00000", "5400.00007", "1014.08451", "7999.99970" };
    EXPECT_EQ(SpiralParamsResults(defaults), expected);

    // A missing or zero Lo and a missing radius each return a message in place of a number.
    EXPECT_EQ(CompleteSpiralRadius("1200", ""), "Lo不能为0");
    EXPECT_EQ(CompleteSpiralRadius("1200", "0"), "Lo不能为0");
    EXPECT_EQ(CompleteSpiralLength("1200", ""), "半径R不能为0");
    // The full length runs to the smaller radius, whichever box holds it.
    EXPECT_EQ(IncompleteSpiral("5400", "1800", "80"), (TextPair { "464.7580", "120.0000" }));
    // Equal radii, a missing length and a zero radius all give the same pair of messages.
    const TextPair notGiven { "半径R1≠R2≠0 ", "曲线长Lo≠0" };
    EXPECT_EQ(IncompleteSpiral("1800", "1800", "80"), notGiven);
    EXPECT_EQ(IncompleteSpiral("1800", "5400", ""), notGiven);
    EXPECT_EQ(IncompleteSpiral("0", "5400", "80"), notGiven);
    // 120² = 14400 = 1800·8, so A² equals R·Ls and the radii are refused. A slightly larger A
    // gives a finite radius and a huge second value.
    EXPECT_EQ(EggSpiralRadii("1800", "120", "8"), (TextPair { "需A*A≠R*Ls", "完整缓和曲线" }));
    EXPECT_EQ(EggSpiralRadii("1800", "120.0001", "8"), (TextPair { "900.00075", "1E+45" }));
}

// ---- 揪心 ----

TEST_F(Tools, SpiralSolveWorkedExamples)
{
    // Each case lists the five result boxes and every message in order. The 30, 40 straight gives
    // 50 m at 53°07′48.37″, and L is corrected to that distance. The equal-radius arcs turn ±90°
    // over a quarter circle of 157.0796.
    const struct {
        const char* name;
        SpiralInputs inputs;
        bool computed;
        SpiralResults boxes;
        Messages messages;
    } cases[] = {
        { "数据举例", kSpiralExample, true, { "80", "464.758002", "+001°41′51.55″", "359°10′04.89″", "000°51′56.44″" },
            { { "", "不完整缓和曲线/卵形曲线/回旋曲线！" } } },
        { "straight without L", { "0", "0", "0", "30", "40", "0", "" }, true,
            { "50.0000", "", "0°00′00.00″", "053°07′48.37″", "053°07′48.37″" },
            { { "", "直线！" }, { "", "您输入的起终点直线距离≠线元长度，已经帮您校正，请检查数据,重新计算！" } } },
        { "arc turning right", { "0", "0", "100", "100", "100", "100", "157.0796" }, true,
            { "157.0796", "", "+090°00′00.00″", "000°00′00.00″", "090°00′00.00″" },
            { { "", "输入的起终点半径相等，属于圆曲线>！" } } },
        { "arc turning left", { "0", "0", "-100", "100", "-100", "-100", "" }, true,
            { "157.0796", "", "-090°00′00.00″", "000°00′00.00″", "270°00′00.00″" },
            { { "", "输入的起终点半径相等，属于圆曲线>！" },
                { "", "您输入的曲线长≠圆弧长，已经帮您校正，请检查数据！" } } },
        { "chord beyond the diameter", { "0", "0", "100", "0", "250", "100", "300" }, false,
            { "0.0000", "", "", "", "" },
            { { "", "输入的起终点半径相等，属于圆曲线>！" },
                { "", "您输入的数据的玄长已超过圆直径长度，请检查您数据的真实存在性和正确性！" } } },
        { "chord beyond the length", { "0", "0", "0", "0", "90", "300", "80" }, false, { "80", "", "", "", "" },
            { { "", " 完整缓和曲线！" }, { "", "您输入的数据的两点距离>线元长度，请检查您数据的真实性和存在性！" } } },
        { "no length between coincident points", { "5", "5", "300", "5", "5", "0", "0" }, false,
            { "0", "", "", "", "" },
            { { "", "完整缓和曲线！" }, { "", "您输入的数据的两点距离>线元长度，请检查您数据的真实性和存在性！" } } },
        { "radii of opposite signs", { "0", "0", "300", "0", "50", "-300", "60" }, false, { "60", "", "", "", "" },
            { { "错误提示", "输入的起终点半径，要不全为正，要不全为负！" } } },
        { "spiral without L", { "0", "0", "300", "0", "50", "600", "" }, false, { "", "", "", "", "" },
            { { "", "已知数据“曲线长L”不能为空”" } } },
        { "L not a number", { "0", "0", "300", "0", "50", "600", "6.0.1" }, false, { "6.0.1", "", "", "", "" },
            { { "", "已知数据“曲线长L”必须全部为“数字”，不能包含“文字或字母”" } } },
        { "a radius missing", { "0", "0", "", "0", "50", "600", "60" }, false, { "60", "", "", "", "" },
            { { "", "缺少数据，已知数据“X1、Y1、R1、X2、Y2、R2”不能为空数据，必须全部输入！" } } },
        { "a coordinate not a number", { "1.2.3", "0", "300", "0", "50", "600", "60" }, false, { "60", "", "", "", "" },
            { { "", "已知数据“X1、Y1、R1、X2、Y2、R2”必须全部为“数字”，不能包含“文字或字母”" } } },
    };
    // Messages are cleared per case, so each expected list holds only that run's messages.
    for (const auto& c : cases) {
        user.messages.clear();
        const SpiralSolveOutcome outcome = RunSpiralSolve(c.inputs, mxk, user);
        EXPECT_EQ(outcome.computed, c.computed) << c.name;
        // On a failure, every result box is printed to show which field differs.
        EXPECT_EQ(outcome.boxes, c.boxes)
            << c.name << ": " << outcome.boxes.length << "," << outcome.boxes.parameter << "," << outcome.boxes.turn
            << "," << outcome.boxes.startAzimuth << "," << outcome.boxes.endAzimuth;
        EXPECT_EQ(user.messages, c.messages) << c.name;
    }
}

// Spirals built with ElementPoint (complete, egg-shaped, turning left, opening out to a straight)
// are solved back to their parameter and their start and end tangents.
TEST_F(Tools, SpiralSolveFindsTheSpiralsThatElementPointBuilds)
{
    const struct {
        double r1, r2, length, startAzimuth;
    } spirals[] = {
        { 0, 300, 100, 30.2015 },
        { 1000, 300, 120, 200 },
        { -800, -250, 90, 359.3 },
        { 0, -400, 150, 10 },
        { 450, 0, 80, 135.4530 },
    };
    const double x0 = 2500.25, y0 = 4100.75;
    for (const auto& s : spirals) {
        // This builds the spiral forward from a fixed start. Its computed end point and end
        // azimuth become the solver's inputs.
        mxk.ElementPoint(s.length, 0, 90, 0, s.length, x0, y0, s.startAzimuth, s.r1, s.r2);
        const engine::PointResult end = mxk.pointResult();
        const SpiralInputs inputs { engine::GeneralNumberText(x0), engine::GeneralNumberText(y0),
            engine::GeneralNumberText(s.r1), engine::GeneralNumberText(end.x), engine::GeneralNumberText(end.y),
            engine::GeneralNumberText(s.r2), engine::GeneralNumberText(s.length) };
        const SpiralSolveOutcome outcome = RunSpiralSolve(inputs, mxk, user);
        ASSERT_TRUE(outcome.computed) << s.r1 << " " << s.r2;
        // A zero radius stands for a straight, which has curvature 0. A = √(L/|1/R1 − 1/R2|): for
        // 0 to 300 over 100 m this is √30000 ≈ 173.205.
        const double curvatureChange = std::fabs((s.r1 == 0 ? 0 : 1 / s.r1) - (s.r2 == 0 ? 0 : 1 / s.r2));
        EXPECT_EQ(outcome.boxes.parameter, engine::RoundTo(std::sqrt(s.length / curvatureChange), 6))
            << s.r1 << " " << s.r2;
        // Both azimuths are compared in arc-seconds, taking the shorter way around 360°, so that
        // 359°59′ and 0°00′ count as near.
        const auto near = [](const std::string& text, double dmmss) {
            const double seconds = 3600 * 180 / engine::kPi;
            double difference = std::fabs(engine::DmsToRadians(engine::NumericValue(engine::AngleTextToDmsText(text)))
                                    - engine::DmsToRadians(dmmss))
                * seconds;
            return std::min(difference, 360 * 3600 - difference) < 0.02;
        };
        EXPECT_PRED2(near, outcome.boxes.startAzimuth, s.startAzimuth);
        EXPECT_PRED2(near, outcome.boxes.endAzimuth, end.azimuthDms);
        // The turn text begins with + when the radii sum is positive, that is, for a right-hand
        // turn, and with − otherwise.
        EXPECT_EQ(outcome.boxes.turn.front(), s.r1 + s.r2 > 0 ? '+' : '-');
    }
}

TEST_F(Tools, SpiralFilesRecordTheInputsAndTheReport)
{
    const fs::path data = root / kSpiralDataFileName;
    const std::string now = "2026/12/13 14:05:09星期日";
    // Loading a file that does not exist fails with two messages, the first titled as an error.
    EXPECT_FALSE(RunSpiralLoad(data, user));
    EXPECT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].first, "错误提示！");

    // With R2 cleared, the save is refused and no file is created.
    SpiralInputs empty = kSpiralExample;
    empty.r2.clear();
    user.messages.clear();
    EXPECT_FALSE(RunSpiralSaveData(empty, data, now, user));
    EXPECT_EQ(user.messages, (Messages { { "错误提示！", "保存的数据全为空，请输入数据后再保存！" } }));
    EXPECT_FALSE(fs::exists(data));

    // X1 is stored exactly as typed, with its padding zeros. On loading it reads back as plain
    // number text.
    SpiralInputs typed = kSpiralExample;
    typed.x1 = "091412.1640";
    ASSERT_TRUE(RunSpiralSaveData(typed, data, now, user));
    // The second save appends, so two records of six lines each give twelve lines.
    ASSERT_TRUE(RunSpiralSaveData({ "1", "2", "3", "4", "5", "6", "7" }, data, now, user));
    const std::vector<std::string> saved = Lines(data);
    ASSERT_EQ(saved.size(), 12u);
    // A record holds a header, the two rows of coordinates and radius, the length, a timestamp
    // indented by 30 spaces and a line of 55 tildes.
    EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 6),
        (std::vector<std::string> { "  坐标X     坐标Y   半径R", "091412.1640,79684.008,5400",
            "91492.161,79683.834,1800", "80", std::string(30, ' ') + now, std::string(55, '~') }));
    user.messages.clear();
    // The first record, numbers as plain number text.
    const std::optional<SpiralInputs> loaded = RunSpiralLoad(data, user);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, kSpiralExample);
    EXPECT_EQ(user.messages, (Messages { { "", "揪心参数导入完毕！" } }));

    const fs::path report = root / kSpiralResultFileName;
    const SpiralResults results = RunSpiralSolve(kSpiralExample, mxk, user).boxes;
    ASSERT_TRUE(RunSpiralSaveResult(kSpiralExample, results, report, now, user));
    const std::vector<std::string> lines = Lines(report);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[1], now);
    EXPECT_EQ(lines[4], "起点坐标X1：91412.164     起点坐标Y1：79684.008     起点半径R1：5400");
    EXPECT_EQ(lines[6], "缓和曲线长：80");
    EXPECT_EQ(lines[8], "计算结果 ");
    EXPECT_EQ(lines[9], "曲线参数A： 464.758002" + std::string(17, ' ') + "起点方位角F1：359°10′04.89″");
    EXPECT_EQ(lines[10], "曲线总转角: +001°41′51.55″" + std::string(12, ' ') + "终点方位角F2：000°51′56.44″");
    EXPECT_EQ(lines[12], "以上数据仅供参数,请自己结合设计验证！");
    EXPECT_EQ(lines[13].substr(0, 41), std::string(40, ' ') + "Q");
    EXPECT_EQ(lines[15], std::string(76, '~'));
    EXPECT_EQ(user.messages.back(), (Messages::value_type { "", "计算结果保存完毕！" }));
}

} // namespace
} // namespace qv::route
