/*
 * Lays out a road crossing from the crossing point, the main-road azimuth, the side road's angle
 * to it, four corner radii and the two road widths. ComputeCrossing derives axis ends, edge
 * points, corner-arc centres, tangent points and vertices. Draw puts these into the CAD drawing on
 * three layers, and TableRows lists stations and coordinates along the four corner arcs.
 * RunCrossing checks the request, computes, connects and draws, then optionally saves the table as
 * a workbook and opens it. Moved adds distance·cos(azimuth) to x and distance·sin(azimuth) to y.
 */
#include "earthwork/crossing.h"

#include "drawing/plan_drawing_open.h"
#include "earthwork/crossing_workbook.h"
#include "engine/arc_element.h"
#include "engine/text.h"

#include <cmath>

namespace qv::earthwork {

namespace {

using engine::kHalfPi;
using engine::kPi;

constexpr std::string_view kErrorTitle = "错误提示";
constexpr std::string_view kWorkbookNotSavedText = "平交口逐桩坐标表格无法保存：";
constexpr double kAxisLengthM = 200;
constexpr int kOutlineLayer = 8;
constexpr int kAxisLayer = 9;
constexpr int kEdgeLayer = 10;
/// The two strokes of the arrowhead at M+: 20° either side of the reverse direction, 30 m long.
constexpr double kArrowStroke1Rad = 2.7925268031909245;
constexpr double kArrowStroke2Rad = 3.4906585039886555;
constexpr double kArrowLengthM = 30;
constexpr int kFirstTableRow = 3;
/// Empty rows between two blocks of the table.
constexpr int kBlockGap = 2;
constexpr int kTableDecimals = 4;
constexpr double kSquareSkew = 90; ///< D.MMSS

// From (0, 0), 10 m at azimuth 0 gives (10, 0), and at π/2 gives (0, 10).
SurveyPoint Moved(const SurveyPoint& from, double distance, double azimuthRad)
{
    return { from.x + distance * std::cos(azimuthRad), from.y + distance * std::sin(azimuthRad) };
}

/// One corner arc of the table, traced as a right-turning circular element from its start point.
struct Block {
    std::string_view prefix;
    SurveyPoint start;
    double startAzimuthRad;
    double radiusM;
    double lengthM;
};

// The table order is corners 1, 4, 3, 2, using radii 0, 3, 2, 1. Each arc starts at a tangent
// point along its edge direction. Corners 1 and 3 turn through b, corners 2 and 4 through π − b:
// with b = 60° and r = 20, AK is 20·π/3 ≈ 20.94 m long.
std::array<Block, 4> Blocks(const CrossingInput& input, const CrossingPoints& points)
{
    const double a = input.mainAzimuthRad;
    const double b = input.sideAngleRad;
    const auto& r = input.radiiM;
    return { {
        { "AK", points.p6, a + kPi, r[0], r[0] * b },
        { "DK", points.p18, a + b, r[3], r[3] * (kPi - b) },
        { "CK", points.p15, a, r[2], r[2] * b },
        { "BK", points.p11, a + b + kPi, r[1], r[1] * (kPi - b) },
    } };
}

/// Rows the table lists with the spacing `spacingM`: per block the grid rows and its closing row.
double ListedRows(const std::array<Block, 4>& blocks, double spacingM)
{
    // floor(L / spacing) + 1 grid stations plus the closing row. L = 20.94 with spacing 5 gives 4
    // + 2 = 6 rows (0, 5, 10, 15, 20, 20.94). RunCrossing checks this against the limit before
    // anything is drawn.
    double rows = 0;
    for (const Block& block : blocks)
        rows += std::floor(block.lengthM / spacingM) + 2;
    return rows;
}

std::vector<CrossingRow> TableRows(const std::array<Block, 4>& blocks, double spacingM, engine::Mxk& mxk)
{
    std::vector<CrossingRow> rows;
    // Sheet rows run on across blocks. A first block of 6 rows fills rows 3 to 8, and the next
    // block starts at 11 after the gap.
    int sheetRow = kFirstTableRow;
    for (const Block& block : blocks) {
        const engine::ElementRecord element
            = engine::ArcElement(block.start.x, block.start.y, block.startAzimuthRad, block.radiusM, block.lengthM);
        const auto add = [&](int k, double s) {
            // Offset 0 puts the point on the arc itself. The result is read back from mxk right
            // after each call, so each ElementPoint must be followed directly by its row.
            mxk.ElementPoint(s, 0, kSquareSkew, element);
            rows.push_back({ sheetRow++, k, engine::StationTextFixed(s, block.prefix),
                engine::RoundTo(mxk.pointResult().x, kTableDecimals),
                engine::RoundTo(mxk.pointResult().y, kTableDecimals) });
        };
        int k = 1;
        // A running sum, so the grid is the one the table has always listed; the closing row then
        // puts the arc's end at its exact length.
        for (double s = 0; s <= block.lengthM; s += spacingM)
            add(k++, s);
        // The closing row keeps the last grid index k, since the loop has already advanced it.
        add(k, block.lengthM);
        sheetRow += kBlockGap;
    }
    return rows;
}

void Draw(drawing::CadConnection& cad, const CrossingInput& input, const CrossingPoints& p)
{
    using drawing::DrawingCoordinate;
    using drawing::DrawSurveyPolyline;
    const double a = input.mainAzimuthRad;
    const double b = input.sideAngleRad;
    const auto& v = p.vertices;
    cad.SetLayer(kOutlineLayer);
    // The outline is closed by repeating the first vertex.
    DrawSurveyPolyline(cad, { v[0], v[1], v[2], v[3], v[0] });

    cad.SetLayer(kAxisLayer);
    DrawSurveyPolyline(cad, { p.mainAhead, p.mainBehind });
    DrawSurveyPolyline(cad, { p.sideBehind, p.sideAhead });
    // The polyline helper takes survey points, but DrawLinePolar needs drawing coordinates, so the
    // arrow tip is converted here.
    const double tipX = DrawingCoordinate(p.mainAhead.x);
    const double tipY = DrawingCoordinate(p.mainAhead.y);
    cad.DrawLinePolar(tipX, tipY, a - kArrowStroke1Rad, kArrowLengthM);
    cad.DrawLinePolar(tipX, tipY, a - kArrowStroke2Rad, kArrowLengthM);

    cad.SetLayer(kEdgeLayer);
    const auto arc = [&](int corner, double from, double to) {
        // Corner indices 0 to 3 select the radius and centre of corners 1 to 4.
        const double radius = input.radiiM[static_cast<std::size_t>(corner)];
        // Without a radius the two edges meet at the vertex: there is no arc to draw.
        if (radius == 0)
            return;
        const SurveyPoint& centre = p.centres[static_cast<std::size_t>(corner)];
        cad.DrawArcXY(DrawingCoordinate(centre.x), DrawingCoordinate(centre.y), radius, from, to);
    };
    // Edges and arcs go round the crossing in order: each edge ends at the tangent point where the
    // next arc begins.
    DrawSurveyPolyline(cad, { p.p5, p.p6 });
    arc(0, a + kPi, a + b + kPi);
    DrawSurveyPolyline(cad, { p.p7, p.p8 });
    DrawSurveyPolyline(cad, { p.p9, p.p10 });
    arc(1, a + b + kPi, a);
    DrawSurveyPolyline(cad, { p.p11, p.p12 });
    DrawSurveyPolyline(cad, { p.p13, p.p14 });
    arc(2, a, a + b);
    DrawSurveyPolyline(cad, { p.p15, p.p16 });
    DrawSurveyPolyline(cad, { p.p17, p.p18 });
    arc(3, a + b, a + kPi);
    DrawSurveyPolyline(cad, { p.p19, p.p20 });
    // Fits the view to the whole crossing once everything is drawn.
    cad.Application()->ZoomExtents();
}

} // namespace

CrossingPoints ComputeCrossing(const CrossingInput& input)
{
    const SurveyPoint& c = input.cross;
    const double a = input.mainAzimuthRad;
    const double b = input.sideAngleRad;
    const auto& r = input.radiiM;
    // w1 and w2 are half widths: each edge line lies this far from its axis.
    const double w1 = input.mainWidthM / 2;
    const double w2 = input.sideWidthM / 2;
    const double cosHalf = std::cos(b / 2);
    const double sinHalf = std::sin(b / 2);

    CrossingPoints p;
    p.mainAhead = Moved(c, kAxisLengthM, a);
    p.mainBehind = Moved(c, kAxisLengthM, a + kPi);
    p.sideAhead = Moved(c, kAxisLengthM, a + b);
    p.sideBehind = Moved(c, kAxisLengthM, a + b + kPi);
    // a − π/2 and a + π/2 step off the two sides of the axis end, so p5 and p9 lie on opposite
    // main-road edges.
    p.p5 = Moved(p.mainAhead, w1, a - kHalfPi);
    p.p9 = Moved(p.mainAhead, w1, a + kHalfPi);
    p.p20 = Moved(p.mainBehind, w1, a - kHalfPi);
    p.p16 = Moved(p.mainBehind, w1, a + kHalfPi);
    p.p8 = Moved(p.sideBehind, w2, a + b - kHalfPi);
    p.p17 = Moved(p.sideBehind, w2, a + b + kHalfPi);
    p.p12 = Moved(p.sideAhead, w2, a + b - kHalfPi);
    p.p13 = Moved(p.sideAhead, w2, a + b + kHalfPi);

    // Each centre lies R + w1 from the main axis and R + w2 from the side axis: on the bisector of its
    // corner through the point Q where the edge offsets of the two roads by the difference of the
    // half-widths cross. The wider main road shifts along the side axis (QL for corners 1 and 4, QR
    // for 2 and 3), the wider side road along the main axis (QF for 1 and 2, QB for 3 and 4).
    std::array<SurveyPoint, 4> q;
    double half = 0;
    if (input.mainWidthM >= input.sideWidthM) {
        // For main 24 m and side 12 m at b = 90°, shift = 12 / 2 / 1 = 6 m along the side axis.
        const double shift = (input.mainWidthM - input.sideWidthM) / 2 / std::sin(b);
        const SurveyPoint ql = Moved(c, shift, a + b + kPi);
        const SurveyPoint qr = Moved(c, shift, a + b);
        q = { ql, qr, qr, ql };
        half = w2;
    } else {
        const double shift = (input.sideWidthM - input.mainWidthM) / 2 / std::sin(b);
        const SurveyPoint qf = Moved(c, shift, a);
        const SurveyPoint qb = Moved(c, shift, a + kPi);
        q = { qf, qf, qb, qb };
        half = w1;
    }
    // The distance from Q along the bisector is (R + half) divided by cos(b/2) or sin(b/2),
    // depending on the corner. At b = 90°, both equal √2/2, so R = 15 and half = 7.5 put the
    // centre 31.82 m from Q.
    p.centres = { Moved(q[0], (r[0] + half) / cosHalf, a + b / 2 - kHalfPi),
        Moved(q[1], (r[1] + half) / sinHalf, a + b / 2), Moved(q[2], (r[2] + half) / cosHalf, a + b / 2 + kHalfPi),
        Moved(q[3], (r[3] + half) / sinHalf, a + b / 2 + kPi) };
    const auto& o = p.centres;
    // Each tangent point lies one radius from its centre, square to an axis direction. With a zero
    // radius it coincides with the centre, as does the vertex below, which is why Draw skips that
    // arc.
    p.p6 = Moved(o[0], r[0], a + kHalfPi);
    p.p7 = Moved(o[0], r[0], a + b + kHalfPi);
    p.p10 = Moved(o[1], r[1], a - kHalfPi);
    p.p11 = Moved(o[1], r[1], a + b + kHalfPi);
    p.p14 = Moved(o[2], r[2], a + b - kHalfPi);
    p.p15 = Moved(o[2], r[2], a - kHalfPi);
    p.p18 = Moved(o[3], r[3], a + b - kHalfPi);
    p.p19 = Moved(o[3], r[3], a + kHalfPi);
    // Each vertex lies r / cos(b/2) or r / sin(b/2) from its centre, where the two edges of the
    // corner would meet without the arc.
    p.vertices = { Moved(o[0], r[0] / cosHalf, a + kHalfPi + b / 2), Moved(o[1], r[1] / sinHalf, a - kPi + b / 2),
        Moved(o[2], r[2] / cosHalf, a - kHalfPi + b / 2), Moved(o[3], r[3] / sinHalf, a + b / 2) };
    return p;
}

std::vector<std::pair<std::string_view, SurveyPoint>> NamedPoints(const CrossingPoints& p)
{
    // Labels pair with points in a fixed order: axis ends, edge ends, centres, tangent points,
    // vertices; 28 entries in all.
    const auto& o = p.centres;
    const auto& v = p.vertices;
    return { { "M+", p.mainAhead }, { "M-", p.mainBehind }, { "S+", p.sideAhead }, { "S-", p.sideBehind },
        { "5", p.p5 }, { "9", p.p9 }, { "20", p.p20 }, { "16", p.p16 }, { "8", p.p8 }, { "17", p.p17 }, { "12", p.p12 },
        { "13", p.p13 }, { "O1", o[0] }, { "O2", o[1] }, { "O3", o[2] }, { "O4", o[3] }, { "6", p.p6 }, { "7", p.p7 },
        { "10", p.p10 }, { "11", p.p11 }, { "14", p.p14 }, { "15", p.p15 }, { "18", p.p18 }, { "19", p.p19 },
        { "V1", v[0] }, { "V2", v[1] }, { "V3", v[2] }, { "V4", v[3] } };
}

CrossingOutcome RunCrossing(const CrossingRequest& request, const std::filesystem::path& dataRoot, engine::Mxk& mxk,
    drawing::CadConnection& cad, engine::UserPort& user)
{
    CrossingOutcome outcome;
    const auto& r = request.radiiM;
    // Every field is required, even when no station list is asked for, and the check runs before
    // anything is computed or drawn.
    if (!request.crossX || !request.crossY || !request.mainAzimuthDms || !request.sideAngleDms || !r[0] || !r[1]
        || !r[2] || !r[3] || !request.spacingM || !request.mainWidthM || !request.sideWidthM) {
        user.Message(kErrorTitle, kMissingCrossingDataText);
        return outcome;
    }
    CrossingInput input;
    input.cross = { *request.crossX, *request.crossY };
    input.mainAzimuthRad = engine::DmsToRadians(*request.mainAzimuthDms);
    input.sideAngleRad = engine::DmsToRadians(*request.sideAngleDms);
    input.radiiM = { *r[0], *r[1], *r[2], *r[3] };
    input.mainWidthM = *request.mainWidthM;
    input.sideWidthM = *request.sideWidthM;
    // Parallel roads have no corners: the centres would lie at infinity.
    if (!(input.sideAngleRad > 0 && input.sideAngleRad < kPi)) {
        user.Message(kErrorTitle, kSideAngleText);
        return outcome;
    }
    const double spacing = *request.spacingM;
    // The spacing is only checked when a station list is wanted.
    if (request.listStations && !(spacing > 0)) {
        user.Message(kErrorTitle, kSpacingText);
        return outcome;
    }
    const CrossingPoints points = ComputeCrossing(input);
    const std::array<Block, 4> blocks = Blocks(input, points);
    // The row limit is checked before drawing, so an over-dense table refuses the whole run rather
    // than leaving a drawing without its table.
    if (request.listStations && !(ListedRows(blocks, spacing) <= kMaxStationRows)) {
        user.Message(kErrorTitle, kTooManyStationRowsText);
        return outcome;
    }
    // Points are returned even when drawing is then refused or the connection fails.
    outcome.points = points;

    if (drawing::RefuseWhileDrawing(cad, user))
        return outcome;
    cad.ConnectCad();
    if (cad.Failed())
        return outcome;
    Draw(cad, input, points);
    outcome.drawn = true;

    if (request.listStations) {
        outcome.rows = TableRows(blocks, spacing, mxk);
        const std::filesystem::path file = dataRoot / kCrossingWorkbookName;
        const workbook::WorkbookStatus saved = BuildCrossingWorkbook(outcome.rows)->SaveAs(file);
        // A failed save returns with the drawing done and the rows filled in, but with no workbook
        // and no completion message.
        if (!saved) {
            user.Message(kErrorTitle, std::string(kWorkbookNotSavedText) + saved.message);
            return outcome;
        }
        outcome.workbook = file;
        user.OpenFile(file);
    }
    user.Message(kCrossingDoneTitle, kCrossingDoneText);
    return outcome;
}

void ShowCrossingWorkbook(const std::filesystem::path& dataRoot, engine::UserPort& user)
{
    const std::filesystem::path file = dataRoot / kCrossingWorkbookName;
    // The error_code overload turns a filesystem error into the same "no workbook" message instead
    // of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
        user.OpenFile(file);
    else
        user.Message(kErrorTitle, kNoCrossingWorkbookText);
}

} // namespace qv::earthwork
