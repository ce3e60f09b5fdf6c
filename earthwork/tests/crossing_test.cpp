/*
 * Checks the crossing geometry, the run that lists the corner arcs and draws the crossing, the
 * workbook it writes, and the screen. The geometry tests call ComputeCrossing on inputs built from
 * typed requests and compare the points, either by value or by the tangency and offsets that
 * define them. The CrossingRun fixture passes the HeadlessRun root, engine, CAD and recording user
 * to RunCrossing and then inspects the rows, messages, drawn entities and files. The LibreOffice
 * and ezdxf checks skip themselves when those tools are missing.
 */
#include "earthwork/crossing.h"
#include "earthwork/crossing_screen.h"
#include "earthwork/crossing_workbook.h"

#include "drawing/cad_application.h"
#include "engine/text.h"
#include "tests/support/ezdxf_reader.h"
#include "tests/support/headless_run.h"
#include "tests/support/office_reader.h"
#include "tests/support/screen_fixture.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>

namespace qv::earthwork {
namespace {

// This absolute tolerance applies to coordinates and angles that the right-angled case gives
// exactly.
constexpr double kTight = 1e-9;

/// A crossing as typed into the boxes, with the spacing 1 and the widths 40 and 30.
CrossingRequest Typed(double x, double y, double a, double b, std::array<std::optional<double>, 4> radii)
{
    // The braces follow the request fields in order: cross X and Y, the main azimuth and side
    // angle in DMS, the four radii, spacing 1, main width 40, side width 30, and listing the
    // stations turned on.
    return { x, y, a, b, radii, 1, 40, 30, true };
}

/// The right-angled crossing at the origin: main road north (A = 0), side road east (B = 90°), all
/// radii 10.
CrossingRequest RightAngle()
{
    // Azimuths count from X, which points north, with Y east, so a side angle of 90 sends the side
    // road east.
    return Typed(0, 0, 0, 90, { 10, 10, 10, 10 });
}

CrossingInput InputOf(const CrossingRequest& request)
{
    // Every optional is dereferenced, so only fully filled requests such as Typed and RightAngle
    // may be passed in. The DMS angles become radians here, as the run would convert them.
    return { { *request.crossX, *request.crossY }, engine::DmsToRadians(*request.mainAzimuthDms),
        engine::DmsToRadians(*request.sideAngleDms),
        { *request.radiiM[0], *request.radiiM[1], *request.radiiM[2], *request.radiiM[3] }, *request.mainWidthM,
        *request.sideWidthM };
}

void ExpectNear(const SurveyPoint& actual, SurveyPoint expected, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, kTight) << name;
    EXPECT_NEAR(actual.y, expected.y, kTight) << name;
}

// Each centre lies R + w1 from the main axis and R + w2 from the side axis, in its corner: corner 1
// left of the main road ahead, 2 right ahead, 3 right behind, 4 left behind.
TEST(Crossing, RightAngledCornersLieWhereTheEdgesAreOffsetByTheirRadius)
{
    // The half widths are w1 = 40/2 = 20 for the main road and w2 = 30/2 = 15 for the side road.
    // O1 therefore lies 10+15 = 25 along X from the side axis and 10+20 = 30 across Y from the
    // main axis, on the left (−Y) side.
    const CrossingPoints p = ComputeCrossing(InputOf(RightAngle()));
    ExpectNear(p.centres[0], { 25, -30 }, "O1");
    ExpectNear(p.centres[1], { 25, 30 }, "O2");
    ExpectNear(p.centres[2], { -25, 30 }, "O3");
    ExpectNear(p.centres[3], { -25, -30 }, "O4");
    // Points 6 and 7 are where the corner-1 arc touches the main and side edges. The vertices are
    // where the edges themselves cross, at (±15, ±20).
    ExpectNear(p.p6, { 25, -20 }, "6");
    ExpectNear(p.p7, { 15, -30 }, "7");
    ExpectNear(p.vertices[0], { 15, -20 }, "V1");
    ExpectNear(p.vertices[1], { 15, 20 }, "V2");
    ExpectNear(p.vertices[2], { -15, 20 }, "V3");
    ExpectNear(p.vertices[3], { -15, -20 }, "V4");
    // M+ lies 200 m ahead on the main axis, point 5 on the left main edge level with it, and point
    // 13 200 m out on a side-road edge.
    ExpectNear(p.mainAhead, { 200, 0 }, "M+");
    ExpectNear(p.p5, { 200, -20 }, "5");
    ExpectNear(p.p13, { -15, 200 }, "13");

    // The wider side road (w1 15, w2 20) and equal roads (the centres built from C itself).
    CrossingRequest wideSide = RightAngle();
    wideSide.mainWidthM = 30;
    wideSide.sideWidthM = 40;
    ExpectNear(ComputeCrossing(InputOf(wideSide)).centres[0], { 30, -25 }, "O1 wide side");
    ExpectNear(ComputeCrossing(InputOf(wideSide)).centres[2], { -30, 25 }, "O3 wide side");
    // With both widths at 40, both offsets are 10+20 = 30, which puts O2 at (30, 30).
    CrossingRequest equal = RightAngle();
    equal.sideWidthM = 40;
    ExpectNear(ComputeCrossing(InputOf(equal)).centres[1], { 30, 30 }, "O2 equal");
}

double RightOffset(const SurveyPoint& p, const SurveyPoint& origin, double azimuthRad)
{
    // This is the signed distance to the right of the line through origin at the given azimuth,
    // with X north and Y east. At azimuth 0 it reduces to dy, so O1 (25, −30) gives −30, which
    // means left.
    return -(p.x - origin.x) * std::sin(azimuthRad) + (p.y - origin.y) * std::cos(azimuthRad);
}

double Distance(const SurveyPoint& a, const SurveyPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The example of 举例: a skew crossing (B ≈ 99.9°), all four radii and both widths different. Checked
// by what defines the points rather than by their values.
TEST(Crossing, TheSkewExampleKeepsEveryCornerTangentToBothEdges)
{
    // The half widths are again 20 and 15, while the radii 20, 30, 40 and 50 differ for each
    // corner.
    const CrossingInput input = InputOf(Typed(2596.1252, 4578.2539, 349.581266, 99.5350545, { 20, 30, 40, 50 }));
    const CrossingPoints p = ComputeCrossing(input);
    const double a = input.mainAzimuthRad;
    const double side = a + input.sideAngleRad;
    const SurveyPoint c = input.cross;
    // On the main road corners 1 and 4 lie to the left (−1) and 2 and 3 to the right. On the side
    // road corners 1 and 2 lie to the left and 3 and 4 to the right.
    const double mainSide[] = { -1, 1, 1, -1 };
    const double sideSide[] = { -1, -1, 1, 1 };
    // Each pair is a corner's tangent point on the main edge, followed by its tangent point on the
    // side edge.
    const std::array<std::pair<SurveyPoint, SurveyPoint>, 4> tangents { { { p.p6, p.p7 }, { p.p10, p.p11 },
        { p.p15, p.p14 }, { p.p19, p.p18 } } };
    for (std::size_t i = 0; i < 4; ++i) {
        const double r = input.radiiM[i];
        const SurveyPoint& o = p.centres[i];
        // A corner centre lies r plus the half width from each axis, on the side given by the
        // corner's signs.
        EXPECT_NEAR(RightOffset(o, c, a), mainSide[i] * (r + 20), 1e-8) << i;
        EXPECT_NEAR(RightOffset(o, c, side), sideSide[i] * (r + 15), 1e-8) << i;
        const auto& [onMain, onSide] = tangents[i];
        // Both tangent points lie on the edges, at exactly the half width from their axes, and
        // both lie r from the centre.
        EXPECT_NEAR(RightOffset(onMain, c, a), mainSide[i] * 20, 1e-8) << i;
        EXPECT_NEAR(RightOffset(onSide, c, side), sideSide[i] * 15, 1e-8) << i;
        EXPECT_NEAR(Distance(onMain, o), r, 1e-8) << i;
        EXPECT_NEAR(Distance(onSide, o), r, 1e-8) << i;
        // Each vertex lies on both edges, so its offsets equal the two half widths.
        EXPECT_NEAR(RightOffset(p.vertices[i], c, a), mainSide[i] * 20, 1e-8) << i;
        EXPECT_NEAR(RightOffset(p.vertices[i], c, side), sideSide[i] * 15, 1e-8) << i;
        // Corners 1 and 3 span B, corners 2 and 4 the rest of a half turn.
        const double span = 2 * std::asin(Distance(onMain, onSide) / (2 * r));
        EXPECT_NEAR(span, i % 2 == 0 ? input.sideAngleRad : engine::kPi - input.sideAngleRad, 1e-8) << i;
    }
    // Because B exceeds a right angle, the spans B and π − B differ, so the loop really tells
    // corners 1 and 3 from corners 2 and 4.
    EXPECT_GT(input.sideAngleRad, engine::kHalfPi);
}

struct CrossingRun : ::testing::Test, testsupport::HeadlessRun {
    // RunCrossing gets the fixture's root folder, engine, CAD and recording user, which the tests
    // then read back.
    CrossingOutcome Run(const CrossingRequest& request) { return RunCrossing(request, Root(), mxk, cad, user); }
};

// The arcs of 10 m over a right angle are 15.708 m long: at spacing 1 each block lists 0 to 15 and
// a closing row at 15.708 with the next k; two empty rows follow it.
TEST_F(CrossingRun, EachCornerArcIsListedStationByStation)
{
    const CrossingOutcome outcome = Run(RightAngle());
    ASSERT_TRUE(outcome.drawn);
    // Each arc is 10·π/2 ≈ 15.708 m long: stations 0…15 make 16 rows, plus the closing row, so 17
    // rows per corner and 68 in all. Empty rows are not in `rows`.
    ASSERT_EQ(outcome.rows.size(), 4 * 17u);
    const CrossingRow& first = outcome.rows[0];
    // The sheet has two heading rows, so block 1 fills sheet rows 3…19 and runs from tangent point
    // 6 (25, −20) to point 7 (15, −30).
    EXPECT_EQ(first.sheetRow, 3);
    EXPECT_EQ(first.stationText, "AK0+000.000");
    EXPECT_EQ(first.xText, "25.0000");
    EXPECT_EQ(first.yText, "-20.0000");
    const CrossingRow& closing = outcome.rows[16];
    EXPECT_EQ(closing.sheetRow, 19);
    EXPECT_EQ(closing.k, 17);
    EXPECT_EQ(closing.stationText, "AK0+015.708");
    EXPECT_EQ(closing.xText, "15.0000");
    EXPECT_EQ(closing.yText, "-30.0000");
    EXPECT_EQ(outcome.rows[15].stationText, "AK0+015.000");
    // Block 2 starts at point 18 of corner 4, block 3 at 15 of corner 3, block 4 at 11 of corner 2.
    const std::tuple<std::size_t, int, const char*, const char*, const char*> starts[] = {
        { 17, 22, "DK0+000.000", "-15.0000", "-30.0000" },
        { 34, 41, "CK0+000.000", "-25.0000", "20.0000" },
        { 51, 60, "BK0+000.000", "15.0000", "30.0000" },
    };
    for (const auto& [index, row, station, x, y] : starts) {
        EXPECT_EQ(outcome.rows[index].sheetRow, row);
        EXPECT_EQ(outcome.rows[index].stationText, station);
        EXPECT_EQ(outcome.rows[index].xText, x);
        EXPECT_EQ(outcome.rows[index].yText, y);
    }
    EXPECT_EQ(outcome.workbook, Root() / "平交口逐桩坐标.xlsx");
    // The run opens the workbook itself, exactly once, and shows a single done message.
    EXPECT_EQ(user.opened, std::vector<std::filesystem::path> { outcome.workbook });
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], std::make_pair(std::string("Quorvane提示"), std::string(kCrossingDoneText)));
}

// Layer 8 the vertex outline, layer 9 both axes and the arrowhead, layer 10 the edges going round
// with the corner arcs between them; in drawing coordinates (Y, X).
TEST_F(CrossingRun, TheDrawingGoesRoundTheCrossing)
{
    ASSERT_TRUE(Run(RightAngle()).drawn);
    std::string kinds;
    for (const drawing::Entity& entity : Drawn()) {
        // Each entity becomes its standard layer number followed by a for an arc, l for a line or
        // p for anything else. This gives the whole drawing order as one string.
        kinds += std::to_string(drawing::StandardLayerNumber(entity.layer));
        kinds += entity.As<drawing::Arc>() ? "a " : (entity.As<drawing::Line>() ? "l " : "p ");
    }
    // The drawing is the outline, two axis polylines and two arrowhead lines, then one
    // edge-arc-edge group for each of the four corners.
    EXPECT_EQ(kinds, "8p 9p 9p 9l 9l 10p 10a 10p 10p 10a 10p 10p 10a 10p 10p 10a 10p ");
    using V = drawing::Polyline::Vertex2;
    // Drawing coordinates are (Y, X), so vertex V1 (15, −20) becomes (−20, 15).
    EXPECT_EQ(Drawn()[0].As<drawing::Polyline>()->vertices,
        (std::vector<V> { { -20, 15 }, { 20, 15 }, { 20, -15 }, { -20, -15 }, { -20, 15 } }));
    const auto* arc1 = Drawn()[6].As<drawing::Arc>();
    // The first arc is O1 (25, −30) swapped to (−30, 25). It runs from −π/2 to 0 in the drawing's
    // angles.
    EXPECT_EQ(arc1->centre, (drawing::Vertex { -30, 25, 0 }));
    EXPECT_NEAR(arc1->startAngle, -engine::kHalfPi, kTight);
    EXPECT_NEAR(arc1->endAngle, 0, kTight);
    // The arrowhead points along the main road: both strokes run back from M+ (0, 200).
    for (int i : { 3, 4 }) {
        const auto* stroke = Drawn()[static_cast<std::size_t>(i)].As<drawing::Line>();
        EXPECT_EQ(stroke->start, (drawing::Vertex { 0, 200, 0 }));
        // Each stroke runs 30 back from M+ at 20° to the axis, so its end y is 200 − 30·cos 20° ≈
        // 171.81.
        EXPECT_NEAR(stroke->end.y, 200 - 30 * std::cos(20 * engine::kPi / 180), 1e-9);
    }
    EXPECT_EQ(application->Log().Named("ZoomExtents").size(), 1u);
}

TEST_F(CrossingRun, ACornerWithoutRadiusHasNoArcAndItsEdgesMeetAtTheVertex)
{
    CrossingRequest request = RightAngle();
    // With radius 0, points 6 and 7 both collapse onto V1 (15, −20). Corner 1 then draws no arc,
    // and its block holds only a start row and a closing row, both at station 0.
    request.radiiM[0] = 0;
    const CrossingOutcome outcome = Run(request);
    ASSERT_TRUE(outcome.drawn);
    int arcs = 0;
    for (const drawing::Entity& entity : Drawn())
        arcs += entity.As<drawing::Arc>() != nullptr;
    EXPECT_EQ(arcs, 3);
    ExpectNear(outcome.points->p6, { 15, -20 }, "6");
    ExpectNear(outcome.points->p7, { 15, -20 }, "7");
    EXPECT_EQ(outcome.rows[0].stationText, "AK0+000.000");
    EXPECT_EQ(outcome.rows[1].stationText, "AK0+000.000");
    EXPECT_EQ(outcome.rows[2].stationText, "DK0+000.000");
}

// Every refusal comes before anything is drawn or written, in the order: empty box, side angle,
// spacing, rows.
TEST_F(CrossingRun, InputThatCannotGiveACrossingIsRefusedFirst)
{
    // Each case changes RightAngle and names the single error message expected. The paired changes
    // show which refusal wins when two apply.
    struct Case {
        const char* name;
        void (*change)(CrossingRequest&);
        std::string_view message;
    };
    const Case cases[] = {
        { "empty", [](CrossingRequest& r) { r.radiiM[2].reset(); }, kMissingCrossingDataText },
        { "empty before angle", [](CrossingRequest& r) { r.mainWidthM.reset(), r.sideAngleDms = 0; },
            kMissingCrossingDataText },
        { "parallel", [](CrossingRequest& r) { r.sideAngleDms = 0; }, kSideAngleText },
        { "opposite", [](CrossingRequest& r) { r.sideAngleDms = 180; }, kSideAngleText },
        { "beyond", [](CrossingRequest& r) { r.sideAngleDms = 200; }, kSideAngleText },
        { "angle before spacing", [](CrossingRequest& r) { r.sideAngleDms = 180, r.spacingM = 0; }, kSideAngleText },
        { "no spacing", [](CrossingRequest& r) { r.spacingM = 0; }, kSpacingText },
        { "tiny spacing", [](CrossingRequest& r) { r.spacingM = 1e-5; }, kTooManyStationRowsText },
    };
    for (const Case& c : cases) {
        user.messages.clear();
        CrossingRequest request = RightAngle();
        c.change(request);
        const CrossingOutcome outcome = Run(request);
        EXPECT_FALSE(outcome.drawn) << c.name;
        ASSERT_EQ(user.messages.size(), 1u) << c.name;
        EXPECT_EQ(user.messages[0], std::make_pair(std::string("错误提示"), std::string(c.message))) << c.name;
    }
    // No case draws anything or writes into the root folder.
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(std::filesystem::is_empty(Root()));

    // Without the table the spacing is not used.
    CrossingRequest untabled = RightAngle();
    untabled.spacingM = 0;
    // With listing turned off, a zero spacing is accepted. The crossing is still drawn, but there
    // are no rows and no workbook.
    untabled.listStations = false;
    const CrossingOutcome outcome = Run(untabled);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_TRUE(outcome.rows.empty());
    EXPECT_TRUE(std::filesystem::is_empty(Root()));
}

TEST_F(CrossingRun, TheTableIsReplacedByEveryRunAndOpensInLibreOffice)
{
    CrossingRequest coarse = RightAngle();
    coarse.spacingM = 5;
    // The coarse run writes the workbook first. The second run must replace it, so the CSV below
    // shows only the rows at spacing 1.
    Run(coarse);
    const CrossingOutcome outcome = Run(RightAngle());
    // The workbook is rebuilt in memory from the rows, so that styles, merges and widths can be
    // read without an office suite.
    const auto book = BuildCrossingWorkbook(outcome.rows);
    const workbook::Worksheet& sheet = *book->Sheet(kCrossingSheet);
    ASSERT_EQ(sheet.Merges().size(), 1u);
    EXPECT_EQ(sheet.Merges()[0].lastColumn, 5);
    EXPECT_EQ(sheet.ColumnWidth(1), 5);
    EXPECT_EQ(sheet.ColumnWidth(5), 15);
    EXPECT_EQ(sheet.CellStyle(1, 1).fontSize, 19);
    EXPECT_EQ(sheet.CellStyle(3, 3).numberFormat, "0.0000");
    EXPECT_EQ(sheet.CellStyle(3, 3).align, workbook::Worksheet::Style::Align::Centre);
    EXPECT_EQ(sheet.CellStyle(1, 9).fontColor, 0xFF0000u);
    // The last closing row is 76: frame and blue figures to row 78.
    EXPECT_TRUE(sheet.CellStyle(78, 5).border);
    EXPECT_FALSE(sheet.CellStyle(79, 5).border);
    EXPECT_FALSE(sheet.CellStyle(2, 6).border);
    EXPECT_EQ(sheet.CellStyle(78, 5).fontColorIndex, 5);
    EXPECT_EQ(sheet.CellStyle(2, 1).fontColorIndex, std::nullopt);

    if (!testsupport::OfficeAvailable())
        GTEST_SKIP() << "soffice is not installed";
    const auto csv = testsupport::SheetsAsCsv(outcome.workbook);
    ASSERT_TRUE(csv);
    // The sheet name read back carries a trailing space, and the first key is printed when it is
    // missing.
    ASSERT_TRUE(csv->count("平交口逐桩坐标 ")) << csv->begin()->first;
    const std::vector<std::string>& lines = csv->at("平交口逐桩坐标 ");
    ASSERT_GE(lines.size(), 76u);
    EXPECT_EQ(lines[0], "平交口逐桩坐标表,,,,");
    EXPECT_EQ(lines[1], "序号,桩号,X坐标,Y坐标,备注");
    EXPECT_EQ(lines[2], "1,AK0+000.000,25.0000,-20.0000,");
    EXPECT_EQ(lines[18], "17,AK0+015.708,15.0000,-30.0000,");
    EXPECT_EQ(lines[19], ",,,,");
    EXPECT_EQ(lines[21], "1,DK0+000.000,-15.0000,-30.0000,");
    EXPECT_EQ(lines[75], "17,BK0+015.708,25.0000,20.0000,");
}

TEST_F(CrossingRun, TheDrawingOpensInAnIndependentReader)
{
    ASSERT_TRUE(Run(RightAngle()).drawn);
    const std::filesystem::path path = Root() / "平交口.dxf";
    // The drawing is saved as DXF and read by a Python script that prints the audit error count,
    // the entity count per layer and type, and the first arc.
    cad.SaveAs(path);
    const char* script = R"(import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
print(sorted(Counter((e.dxf.layer, e.dxftype()) for e in doc.modelspace()).items()))
arc = doc.modelspace().query("ARC")[0]
print("arc", arc.dxf.center.x, arc.dxf.center.y, arc.dxf.radius, round(arc.dxf.start_angle, 6), round(arc.dxf.end_angle, 6))
)";
    const std::optional<std::string> out = testsupport::RunEzdxf(script, path);
    if (!out)
        GTEST_SKIP() << "/usr/bin/python3 has no ezdxf";
    EXPECT_NE(out->find("errors 0\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("[(('桥承台桩基', 'LWPOLYLINE'), 1), (('桥轴线', 'LINE'), 2), (('桥轴线', 'LWPOLYLINE'), 2), "
                        "(('横断面线', 'ARC'), 4), (('横断面线', 'LWPOLYLINE'), 8)]"),
        std::string::npos)
        << *out;
    // ezdxf gives the arc angles in degrees, and −90 to 0 matches the −π/2 to 0 checked in radians
    // above.
    EXPECT_NE(out->find("arc -30.0 25.0 10.0 -90.0 0.0"), std::string::npos) << *out;
}

TEST(CrossingScreen, TheExampleFillsTheBoxesAndTheRunShowsTheTable)
{
    testsupport::ScreenFixture fixture;
    // Connecting a CAD application turns on the screen's drawing, and creating the data root gives
    // the run somewhere to write.
    drawing::CadConnection cad(fixture.engineMessages, std::make_shared<drawing::CadApplication>());
    fixture.context.cad = &cad;
    std::filesystem::create_directories(ui::ToFsPath(fixture.workspace.DataRoot()));
    CrossingScreen screen(fixture.context);
    using testsupport::Find;
    EXPECT_TRUE(Find<QCheckBox>(screen, "Check1")->isChecked());
    testsupport::Click(screen, "查看数据");
    // Before any run there is no workbook, so 查看数据 only reports that it is missing.
    EXPECT_EQ(fixture.services.messages.Last().text, QString::fromUtf8(kNoCrossingWorkbookText.data()));

    testsupport::Click(screen, "举例");
    EXPECT_EQ(Find<QLineEdit>(screen, "Text4")->text(), QStringLiteral("99.5350545"));
    EXPECT_EQ(Find<QLineEdit>(screen, "Text9")->text(), QStringLiteral("1"));
    EXPECT_EQ(Find<QLineEdit>(screen, "Text11")->text(), QStringLiteral("30"));
    testsupport::Click(screen, "计算绘图");
    EXPECT_EQ(fixture.services.messages.Last().text, QStringLiteral("计算绘图完毕，请自行查看！"));
    testsupport::Click(screen, "查看数据");
    // The run already opened the workbook once, so the view button makes the second launcher call.
    ASSERT_EQ(fixture.services.launcher.calls.size(), 2u);
    EXPECT_TRUE(fixture.services.launcher.calls[1].target.endsWith(QStringLiteral("/平交口逐桩坐标.xlsx")));
}

} // namespace
} // namespace qv::earthwork
