/*
 * Tests the arc tool in four layers: CalculateArc turns an ArcRequest into texts and numbers,
 * RunArcDrawing and RunArcPointDrawing put the arc or one point on layers of the drawing,
 * RunArcTable writes a numbered workbook of stations, and ArcScreen wires these to its boxes and
 * buttons. Every run reports refusals through `user`, and the tests check both the results and the
 * messages left there. The fixture gets `mxk`, `cad`, `user`, `application`, OnLayer and Root from
 * HeadlessRun. Drawing coordinates are the survey (X, Y) swapped, so a survey point (9, 10) is
 * drawn at (10, 9).
 */
#include "tools/arc.h"
#include "tools/arc_screen.h"
#include "tools/arc_workbook.h"

#include "tests/support/ezdxf_reader.h"
#include "tests/support/headless_run.h"
#include "tests/support/office_reader.h"
#include "tests/support/screen_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

namespace qv::tools {
namespace {

using drawing::SurveyPoint;

// Builds a request with P1 at the origin and the major flag off; length and offset default to 0,
// which asks for the point at P1 on the centre line.
ArcRequest Arc(double x2, double y2, double radius, double length = 0, double offset = 0)
{
    return ArcRequest { 0, 0, x2, y2, radius, length, offset, false };
}

struct ArcFixture : ::testing::Test, testsupport::HeadlessRun { };

// P1 (0, 0) to P2 (0, 20) with R 10 is a half circle about (0, 10): θ = π, S = 10π. To the right it
// leaves P1 northwards; a quarter along (L = 5π) it heads east at (10, 10), and 1 m to its right is
// (9, 10). The azimuth 0 comes out as 360°: φ − θ/2 lies a hair below 0 and wraps to a full turn.
TEST_F(ArcFixture, AHalfCircleEitherWay)
{
    // A positive radius turns right; the length 5π with offset 1 gives the point a quarter along,
    // 1 m to the right of the centre line.
    const std::optional<ArcSolution> right = CalculateArc(Arc(0, 20, 10, 5 * engine::kPi, 1), mxk, user);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->lengthText, "31.4159");
    EXPECT_EQ(right->endStationText, "31.416");
    EXPECT_EQ(right->centreXText, "0.0000");
    EXPECT_EQ(right->centreYText, "10.0000");
    EXPECT_EQ(right->pointXText, "9.0000");
    EXPECT_EQ(right->pointYText, "10.0000");
    EXPECT_EQ(right->azimuthText, "090°00′00.00″");
    // With length 0 the azimuth is taken at P1, where the right-hand half circle heads north.
    EXPECT_EQ(CalculateArc(Arc(0, 20, 10), mxk, user)->azimuthText, "360°00′00.00″");

    // A negative radius turns left about the same centre, so the arc leaves P1 southwards and the
    // azimuth is 180°.
    const std::optional<ArcSolution> left = CalculateArc(Arc(0, 20, -10), mxk, user);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->centreXText, "0.0000");
    EXPECT_EQ(left->centreYText, "10.0000");
    EXPECT_EQ(left->azimuthText, "180°00′00.00″");
    // Both solved requests leave no message.
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(ArcFixture, TheMajorArcOfCloseEndsIsAlmostAFullCircle)
{
    // The ends lie 0.01 apart, so with the major flag the arc is the circumference 20π less the
    // short arc of about 0.01.
    ArcRequest request = Arc(0, 0.01, 10);
    request.major = true;
    const std::optional<ArcSolution> arc = CalculateArc(request, mxk, user);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->lengthM, 20 * engine::kPi - 0.01, 1e-6);
    // A radius of 0 is a straight: the arc is as long as its chord.
    EXPECT_EQ(CalculateArc(Arc(0, 20, 0), mxk, user)->lengthText, "20.0000");
}

TEST_F(ArcFixture, MissingBoxesAndAChordLongerThanTheDiameterAreRefused)
{
    ArcRequest missing = Arc(0, 20, 10);
    // Clearing only the offset box is enough to refuse the request with the missing-data prompt.
    missing.offsetM.reset();
    EXPECT_FALSE(CalculateArc(missing, mxk, user));
    // A chord of 20.001 exceeds the diameter 20 and draws the error caption rather than the plain
    // prompt.
    EXPECT_FALSE(CalculateArc(Arc(0, 20.001, 10), mxk, user));
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0], std::make_pair(std::string("提示"), std::string(kMissingArcDataText)));
    EXPECT_EQ(user.messages[1], std::make_pair(std::string("错误提示"), std::string(kChordTooLongText)));
    // The drawing run is refused for the same missing box and never zooms the view.
    EXPECT_FALSE(RunArcDrawing(missing, mxk, cad, user));
    EXPECT_TRUE(application->Log().Named("ZoomExtents").empty());
}

// A quarter circle from (0, 0) to (10, 10) turning right: it starts north about (0, 10); the end
// tangents meet at T (10, 0). In drawing order (Y, X) the arc runs counterclockwise about (10, 0)
// from π/2 (P2) to π (P1).
TEST_F(ArcFixture, TheArcIsDrawnWithItsConstructionLines)
{
    ASSERT_TRUE(RunArcDrawing(Arc(10, 10, 10), mxk, cad, user));
    // Two radii and the two tangent lines meet on this layer; radii[0] runs from P1 to the centre,
    // drawn at (10, 0), and radii[3] from P2 to T, drawn at (0, 10).
    const auto radii = OnLayer("结构物轴线");
    ASSERT_EQ(radii.size(), 4u);
    using V = drawing::Polyline::Vertex2;
    EXPECT_EQ(radii[0]->As<drawing::Polyline>()->vertices, (std::vector<V> { { 0, 0 }, { 10, 0 } }));
    EXPECT_EQ(radii[3]->As<drawing::Polyline>()->vertices, (std::vector<V> { { 10, 10 }, { 0, 10 } }));
    const auto chords = OnLayer("多段线");
    ASSERT_EQ(chords.size(), 2u);
    // The second polyline runs from T to the centre of the arc.
    EXPECT_EQ(chords[1]->As<drawing::Polyline>()->vertices, (std::vector<V> { { 0, 10 }, { 10, 0 } }));
    const auto arcs = OnLayer("道路中心线");
    ASSERT_EQ(arcs.size(), 1u);
    const auto* arc = arcs[0]->As<drawing::Arc>();
    EXPECT_EQ(arc->centre, (drawing::Vertex { 10, 0, 0 }));
    EXPECT_EQ(arc->radius, 10);
    // The angles are measured in the swapped drawing frame, so the arc starts at π/2 (P2) and ends
    // at π (P1).
    EXPECT_NEAR(arc->startAngle, engine::kHalfPi, 1e-12);
    EXPECT_NEAR(arc->endAngle, engine::kPi, 1e-12);
    EXPECT_EQ(arcs[0]->color, 1);
    // After drawing, the active layer is left on the station-label layer rather than on the last
    // layer drawn.
    EXPECT_EQ(application->ActiveDocument()->ActiveLayer(), "桩号标注");
    EXPECT_EQ(application->Log().Named("ZoomExtents").size(), 1u);
}

// The tangents of a half circle are parallel: T lies out of reach and the lines through it are left out.
TEST_F(ArcFixture, AHalfCircleHasNoTangentPoint)
{
    ASSERT_TRUE(RunArcDrawing(Arc(0, 20, 10), mxk, cad, user));
    // Only the two radii remain, and the single polyline is the chord: both tangent lines and the
    // line from T are left out.
    EXPECT_EQ(OnLayer("结构物轴线").size(), 2u);
    EXPECT_EQ(OnLayer("多段线").size(), 1u);
    EXPECT_EQ(OnLayer("道路中心线").size(), 1u);
}

TEST_F(ArcFixture, OnePointIsDrawnWithItsDisplayMode)
{
    ASSERT_TRUE(RunArcPointDrawing(Arc(0, 20, 10, 5 * engine::kPi, 1), mxk, cad, user));
    const auto points = OnLayer("点");
    ASSERT_EQ(points.size(), 1u);
    // The survey point (9, 10) from the first test lands at (10, 9) in drawing order.
    EXPECT_EQ(points[0]->As<drawing::Point>()->position, (drawing::Vertex { 10, 9, 0 }));
    // The point drawing also sets the point display mode and size variables so the point is
    // visible.
    EXPECT_EQ(application->ActiveDocument()->GetVariable("PDMODE"), drawing::HeaderValue(2));
    EXPECT_EQ(application->ActiveDocument()->GetVariable("PDSIZE"), drawing::HeaderValue(2.0));
    EXPECT_EQ(application->ActiveDocument()->ActiveLayer(), "桩号标注");
}

TEST_F(ArcFixture, TheDrawingOpensInAnIndependentReader)
{
    ASSERT_TRUE(RunArcDrawing(Arc(10, 10, 10), mxk, cad, user));
    const std::filesystem::path path = Root() / "圆弧.dxf";
    // The saved file is read back by the ezdxf script, which prints the audit error count and each
    // entity with its layer and points.
    cad.SaveAs(path);
    const char* script = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    if e.dxftype() == "ARC":
        print("arc", e.dxf.layer, e.dxf.color, e.dxf.center.x, e.dxf.center.y, e.dxf.radius, round(e.dxf.start_angle, 6), round(e.dxf.end_angle, 6))
    else:
        print(e.dxftype(), e.dxf.layer, [tuple(p) for p in e.get_points("xy")])
)";
    const std::optional<std::string> out = testsupport::RunEzdxf(script, path);
    // Without ezdxf there is nothing to compare, so the test is skipped rather than failed.
    if (!out)
        GTEST_SKIP() << "/usr/bin/python3 has no ezdxf";
    EXPECT_NE(out->find("errors 0\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("LWPOLYLINE 结构物轴线 [(0.0, 0.0), (10.0, 0.0)]\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("LWPOLYLINE 多段线 [(0.0, 10.0), (10.0, 0.0)]\n"), std::string::npos) << *out;
    // DXF stores arc angles in degrees, so the π/2 to π of the earlier test reads back as 90 to
    // 180.
    EXPECT_NE(out->find("arc 道路中心线 1 10.0 0.0 10.0 90.0 180.0\n"), std::string::npos) << *out;
}

// The arc of the half circle above, table from 0 in steps of 5 with edges 5 m out: K2 = 31.416, rows
// at 0, 5, …, 30. At l = 5 the centre line lies 0.5 rad round from P1 about (0, 10): azimuth from
// the centre 270° + 28.6479°, so (4.794, 1.224); the left edge on the circle of radius 15
// (7.191, −3.164), the right edge on radius 5 (2.397, 5.612); the tangent 28°38′52.40″.
TEST_F(ArcFixture, TheBatchTableListsEveryStepUpToTheArcLength)
{
    // The table request is start, edge distance and step; from 0 by 5, the stations up to K2 =
    // 31.416 are 0, 5, …, 30, seven rows.
    const ArcTableOutcome outcome = RunArcTable(Arc(0, 20, 10), { 0, 5, 5 }, Root(), mxk, user);
    ASSERT_EQ(outcome.rows.size(), 7u);
    const ArcTableRow& row = outcome.rows[1];
    // The first row sits on sheet row 4, so the second row is on row 5.
    EXPECT_EQ(row.sheetRow, 5);
    EXPECT_EQ(row.stationText, "K0+005.000");
    EXPECT_EQ(row.left, (SurveyPoint { 7.191, -3.164 }));
    EXPECT_EQ(row.centre, (SurveyPoint { 4.794, 1.224 }));
    EXPECT_EQ(row.right, (SurveyPoint { 2.397, 5.612 }));
    EXPECT_EQ(row.azimuthText, "028°38′52.40″");
    EXPECT_EQ(outcome.rows.back().stationText, "K0+030.000");
    // Each run writes the next free number: this is 1, and the repeated run below gets 2.
    EXPECT_EQ(outcome.file, Root() / "圆弧批量计算1.xlsx");
    // The written workbook is opened once for the user.
    EXPECT_EQ(user.opened, std::vector<std::filesystem::path> { outcome.file });
    EXPECT_EQ(RunArcTable(Arc(0, 20, 10), { 0, 5, 5 }, Root(), mxk, user).file, Root() / "圆弧批量计算2.xlsx");

    // Downwards from beyond the end: 40, then 35 (30 lies before K2).
    EXPECT_EQ(RunArcTable(Arc(0, 20, 10), { 40, 5, -5 }, Root(), mxk, user).rows.size(), 2u);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(ArcFixture, ABatchThatWouldNotEndIsRefused)
{
    // Each case is one way of never ending or never starting: no edge distance, a step of 0, or a
    // step so small the row count is refused.
    const std::pair<ArcTableRequest, std::string_view> cases[] = {
        { { 0, std::nullopt, 5 }, kMissingTableDataText },
        { { 0, 5, 0 }, kZeroStepText },
        { { 0, 5, 1e-5 }, kTooManyRowsText },
    };
    for (const auto& [table, message] : cases) {
        user.messages.clear();
        const ArcTableOutcome outcome = RunArcTable(Arc(0, 20, 10), table, Root(), mxk, user);
        EXPECT_TRUE(outcome.file.empty());
        // The arc itself is still solved; only the table is refused, each time with exactly one
        // prompt.
        EXPECT_TRUE(outcome.solution);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0], std::make_pair(std::string("提示"), std::string(message)));
    }
    // Nothing at all is written into Root when the table is refused.
    EXPECT_TRUE(std::filesystem::is_empty(Root()));
}

TEST_F(ArcFixture, TheBatchWorkbookHasItsLayoutAndOpensInLibreOffice)
{
    const ArcTableOutcome outcome = RunArcTable(Arc(0, 20, 10), { 0, 5, 5 }, Root(), mxk, user);
    // The workbook is rebuilt from the rows of the run, with 5 as the edge distance of the
    // request.
    const auto book = BuildArcTableWorkbook(outcome.rows, 5);
    const workbook::Worksheet& sheet = *book->Sheet(kArcTableSheet);
    using workbook::CellRange;
    // A merge counts only when all four bounds match exactly, so a wider or narrower merge fails.
    const auto merged = [&](CellRange range) {
        for (const CellRange& m : sheet.Merges())
            if (m.firstRow == range.firstRow && m.firstColumn == range.firstColumn && m.lastRow == range.lastRow
                && m.lastColumn == range.lastColumn)
                return true;
        return false;
    };
    // The title spans the nine columns of row 1, the number, station and azimuth headings span
    // rows 2–3, and each pair of X/Y headings spans two columns of row 2.
    for (const CellRange& range : { CellRange { 1, 1, 1, 9 }, CellRange { 2, 1, 3, 1 }, CellRange { 2, 2, 3, 2 },
             CellRange { 2, 3, 2, 4 }, CellRange { 2, 5, 2, 6 }, CellRange { 2, 7, 2, 8 }, CellRange { 2, 9, 3, 9 } })
        EXPECT_TRUE(merged(range)) << range.firstRow << "," << range.firstColumn;
    EXPECT_EQ(sheet.ColumnWidth(1), 5);
    EXPECT_EQ(sheet.ColumnWidth(8), 15);
    EXPECT_EQ(sheet.ColumnWidth(9), 18);
    EXPECT_EQ(sheet.CellStyle(1, 1).fontSize, 16);
    EXPECT_EQ(sheet.CellStyle(5, 3).numberFormat, "0.000");
    EXPECT_EQ(sheet.CellStyle(5, 3).align, workbook::Worksheet::Style::Align::Centre);
    // Seven rows from row 4: the first row after them is 11, the frame and blue figures reach row 12.
    EXPECT_TRUE(sheet.CellStyle(2, 1).border);
    EXPECT_TRUE(sheet.CellStyle(12, 9).border);
    // Row 13 lies past the frame: the border stops at the last of the seven rows plus one.
    EXPECT_FALSE(sheet.CellStyle(13, 9).border);
    EXPECT_EQ(sheet.CellStyle(12, 9).fontColorIndex, 5);
    // The heading rows keep the default font colour; only the figures are coloured.
    EXPECT_EQ(sheet.CellStyle(3, 1).fontColorIndex, std::nullopt);

    // The LibreOffice check needs soffice; without it only the in-memory layout above is checked.
    if (!testsupport::OfficeAvailable())
        GTEST_SKIP() << "soffice is not installed";
    // The written file is converted sheet by sheet to CSV lines, one per row, so lines[4] is sheet
    // row 5.
    const auto csv = testsupport::SheetsAsCsv(outcome.file);
    ASSERT_TRUE(csv);
    const std::vector<std::string>& lines = csv->at("圆弧批量计算");
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "圆弧批量计算坐标表,,,,,,,,");
    EXPECT_EQ(lines[1], "序号,桩号,左边桩5米,,中桩,,右边桩5米,,切线方位角");
    EXPECT_EQ(lines[2], ",,X坐标,Y坐标,X坐标,Y坐标,X坐标,Y坐标,");
    EXPECT_EQ(lines[4], "2,K0+005.000,7.191,-3.164,4.794,1.224,2.397,5.612,028°38′52.40″");
    // The seventh row, at sheet row 10, carries the last station, 30.
    EXPECT_EQ(lines[9].substr(0, 13), "7,K0+030.000,");
}

TEST(ArcScreen, TheBoxesShowTheCalculationAndARefusalClearsThem)
{
    testsupport::ScreenFixture fixture;
    ArcScreen screen(fixture.context);
    using testsupport::Find;
    // Both drawing buttons stay disabled until a calculation has succeeded.
    EXPECT_FALSE(Find<QPushButton>(screen, "绘图")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(screen, "绘点")->isEnabled());
    for (const auto& [name, text] :
        { std::pair { "X1", "0" }, { "Y1", "0" }, { "X2", "0" }, { "Y2", "20" }, { "R", "10" } })
        Find<QLineEdit>(screen, name)->setText(QString::fromUtf8(text));
    testsupport::Click(screen, "计算");
    EXPECT_EQ(Find<QLineEdit>(screen, "A1")->text(), QStringLiteral("31.4159"));
    EXPECT_EQ(Find<QLineEdit>(screen, "A3")->text(), QStringLiteral("10.0000"));
    EXPECT_EQ(Find<QLineEdit>(screen, "K2")->text(), QStringLiteral("31.416"));

    // The batch writes under the data root, so the directory must exist before the click.
    std::filesystem::create_directories(ui::ToFsPath(fixture.workspace.DataRoot()));
    testsupport::Click(screen, "批量");
    ASSERT_EQ(fixture.services.launcher.calls.size(), 1u);
    // The workbook is opened through the launcher, not directly, and carries the first free
    // number.
    EXPECT_TRUE(fixture.services.launcher.calls[0].target.endsWith(QStringLiteral("/圆弧批量计算1.xlsx")));

    // With R empty the calculation is refused with the missing-data prompt, and the result boxes
    // from the earlier run are emptied.
    Find<QLineEdit>(screen, "R")->clear();
    testsupport::Click(screen, "计算");
    EXPECT_EQ(fixture.services.messages.Last().text, QStringLiteral("缺少数据，请输入完整数据！"));
    EXPECT_EQ(Find<QLineEdit>(screen, "A1")->text(), QString());
    EXPECT_EQ(Find<QLineEdit>(screen, "A6")->text(), QString());
}

} // namespace
} // namespace qv::tools
