/*
 * Computes one circular arc from two points and a signed radius, and runs three actions on top of
 * that calculation. CalculateArc gets the chord and its azimuth from `mxk`, derives the central
 * angle, start tangent, centre and tangent meeting point, then asks `mxk.ElementPoint` for the
 * wanted point. RunArcDrawing and RunArcPointDrawing connect to CAD only after the calculation
 * succeeds, and draw on fixed layers. RunArcTable counts and fills table rows through repeated
 * ElementPoint calls on the same `mxk`, then saves the workbook and opens it. Each action returns
 * the calculation even when a later step stops.
 */
#include "tools/arc.h"

#include "drawing/plan_drawing_open.h"
#include "engine/arc_element.h"
#include "engine/text.h"
#include "files/result_names.h"
#include "tools/arc_workbook.h"

#include <cmath>

namespace qv::tools {

namespace {

using drawing::SurveyPoint;
using engine::kHalfPi;
using engine::kPi;
using engine::kTwoPi;

constexpr std::string_view kErrorTitle = "错误提示";
constexpr std::string_view kTableWorkbookName = "圆弧批量计算";
constexpr std::string_view kTableNotSavedText = "圆弧批量计算表格无法保存：";
/// The radius that stands in for 0: a straight for all practical purposes.
constexpr double kStraightRadiusM = 10000000;
/// |cos(θ/2)| below which the end tangents count as parallel (a half circle): their meeting point
/// lies beyond any drawing.
constexpr double kParallelTangents = 1e-9;
constexpr int kShownDecimals = 4;
constexpr int kEndStationDecimals = 3;
constexpr int kTableDecimals = 3;
constexpr double kSquareSkew = 90; ///< D.MMSS: offsets square to the tangent
constexpr int kRadiusLayer = 6;
constexpr int kChordLayer = 2;
constexpr int kArcLayer = 1;
constexpr int kArcColour = 1;
constexpr int kPointLayer = 4;
constexpr int kFinalLayer = 3;
constexpr int kPointMode = 2;
constexpr int kPointSize = 2;
constexpr int kTableFirstRow = 4;
/// Data rows a sheet holds: the frame runs two rows past the last one.
constexpr std::int64_t kMaxTableRows = workbook::kMaxRow - kTableFirstRow - 1;

// Steps along an azimuth measured from +x towards +y: x grows by the cosine, y by the sine, so 10
// m at π/2 from (0, 0) reaches about (0, 10).
SurveyPoint Moved(const SurveyPoint& from, double distance, double azimuthRad)
{
    return { from.x + distance * std::cos(azimuthRad), from.y + distance * std::sin(azimuthRad) };
}

/// The number of arc lengths first + i·step (i = 0, 1, …) not beyond `last`; nullopt beyond the
/// sheet. Each length is computed from its index, so a grid value equal to `last` is kept.
std::optional<std::int64_t> TableRowCount(double first, double last, double step)
{
    // The test flips for a negative step, so first 20, last 0 and step −5 count 20, 15, 10, 5 and
    // 0.
    const auto within = [&](std::int64_t i) {
        const double l = first + static_cast<double>(i) * step;
        return step > 0 ? l <= last : l >= last;
    };
    // Rounding may put this guess one off; first 0, last 25 and step 5 give floor(5) + 1 = 6 rows.
    const double estimate = std::floor((last - first) / step) + 1;
    // The negated ≤ also refuses a NaN or infinite estimate.
    if (!(estimate <= static_cast<double>(kMaxTableRows) + 1))
        return std::nullopt;
    // A last lying before the first, in the step's direction, gives a negative estimate and so no
    // rows.
    std::int64_t count = estimate > 0 ? static_cast<std::int64_t>(estimate) : 0;
    // The count is corrected against the computed lengths: down while the last counted one
    // overshoots, then up while the next still fits.
    while (count > 0 && !within(count - 1))
        --count;
    while (count <= kMaxTableRows && within(count))
        ++count;
    // The upward loop stops one past the limit only while lengths still fit, so the sheet would
    // overflow.
    if (count > kMaxTableRows)
        return std::nullopt;
    return count;
}

SurveyPoint RoundedPoint(double x, double y)
{
    return { engine::RoundHalfEven(x, kTableDecimals), engine::RoundHalfEven(y, kTableDecimals) };
}

std::vector<ArcTableRow> TableRows(
    const ArcSolution& arc, double first, double step, std::int64_t count, double edgeM, engine::Mxk& mxk)
{
    // Every row uses one element built from the length rounded to 4 decimals, the A1 value;
    // CalculateArc uses the unrounded length.
    const engine::ElementRecord element = engine::ArcElement(
        arc.start.x, arc.start.y, arc.startAzimuthRad, arc.radiusM, engine::RoundHalfEven(arc.lengthM, kShownDecimals));
    std::vector<ArcTableRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        ArcTableRow row;
        row.sheetRow = kTableFirstRow + static_cast<int>(i);
        row.lengthM = first + static_cast<double>(i) * step;
        row.stationText = engine::StationTextFixed(row.lengthM, "K");
        // The negative offset gives the left point; the same call records the zero-offset point
        // and the azimuth read next.
        mxk.ElementPoint(row.lengthM, -edgeM, kSquareSkew, element);
        row.left = RoundedPoint(mxk.pointResult().x, mxk.pointResult().y);
        row.centre = RoundedPoint(mxk.centrePoint().x, mxk.centrePoint().y);
        row.azimuthText = mxk.pointResult().azimuthText;
        // This call overwrites the point records, which is why everything from the first call was
        // read before it.
        mxk.ElementPoint(row.lengthM, edgeM, kSquareSkew, element);
        row.right = RoundedPoint(mxk.pointResult().x, mxk.pointResult().y);
        rows.push_back(std::move(row));
    }
    return rows;
}

void DrawLine(drawing::CadConnection& cad, const SurveyPoint& a, const SurveyPoint& b)
{
    drawing::DrawSurveyPolyline(cad, { a, b });
}

/// Connects after the calculation; false when the drawing cannot begin.
bool BeginDrawing(drawing::CadConnection& cad, engine::UserPort& user)
{
    if (drawing::RefuseWhileDrawing(cad, user))
        return false;
    // Runs only after a successful calculation, so a refused one never reaches CAD.
    cad.ConnectCad();
    return !cad.Failed();
}

void EndDrawing(drawing::CadConnection& cad)
{
    cad.SetLayer(kFinalLayer);
    cad.Application()->ZoomExtents();
}

} // namespace

std::optional<ArcSolution> CalculateArc(const ArcRequest& request, engine::Mxk& mxk, engine::UserPort& user)
{
    // One empty box refuses the whole calculation.
    if (!request.startX || !request.startY || !request.endX || !request.endY || !request.radiusM || !request.lengthM
        || !request.offsetM) {
        user.Message(engine::kHintTitle, kMissingArcDataText);
        return std::nullopt;
    }
    ArcSolution arc;
    arc.start = { *request.startX, *request.startY };
    arc.end = { *request.endX, *request.endY };
    // A zero radius becomes a positive 10,000 km so later divisions stay finite; any other radius
    // keeps its sign, which chooses the turn.
    arc.radiusM = *request.radiusM == 0 ? kStraightRadiusM : *request.radiusM;
    const double radius = std::abs(arc.radiusM);
    mxk.DistanceAzimuth(arc.start.x, arc.start.y, arc.end.x, arc.end.y);
    const double chord = mxk.bearingResult().distance;
    // A chord equal to the diameter passes and gives θ = π.
    if (chord > 2 * radius) {
        user.Message(kErrorTitle, kChordTooLongText);
        return std::nullopt;
    }
    // Chord 100 and R 100 give asin(0.5) = π/6, θ = π/3 and a length of 104.7198 m.
    arc.angleRad = 2 * engine::ArcSine(std::abs(chord / (2 * arc.radiusM)));
    // The longer arc takes the rest of the circle: 5π/3 and 523.5988 m in that example.
    if (request.major)
        arc.angleRad = kTwoPi - arc.angleRad;
    arc.lengthM = arc.angleRad * radius;
    const int turn = engine::SignOf(arc.radiusM);
    // Chord azimuth 0, θ = π/3 and a right turn give −π/6, wrapped to 11π/6.
    arc.startAzimuthRad = engine::WrapRadians(mxk.bearingResult().azimuthRad - turn * arc.angleRad / 2);
    // The centre lies square to the start tangent, on the side of the turn.
    const double towardsCentre = engine::WrapRadians(arc.startAzimuthRad + turn * kHalfPi);
    arc.centre = { engine::PolarCoordinate(arc.start.x, arc.start.y, radius, towardsCentre, 1, user),
        engine::PolarCoordinate(arc.start.x, arc.start.y, radius, towardsCentre, 2, user) };
    // For R 100 and θ = π/3, T is 57.735 m along the start tangent; on the longer arc tan(θ/2) is
    // negative and T falls behind the start.
    arc.tangentsMeet = Moved(arc.start, radius * std::tan(arc.angleRad / 2), arc.startAzimuthRad);

    mxk.ElementPoint(*request.lengthM, *request.offsetM, kSquareSkew,
        engine::ArcElement(arc.start.x, arc.start.y, arc.startAzimuthRad, arc.radiusM, arc.lengthM));
    arc.point = { mxk.pointResult().x, mxk.pointResult().y };

    arc.lengthText = engine::RoundTo(arc.lengthM, kShownDecimals);
    arc.centreXText = engine::RoundTo(arc.centre.x, kShownDecimals);
    arc.centreYText = engine::RoundTo(arc.centre.y, kShownDecimals);
    arc.pointXText = engine::RoundTo(arc.point.x, kShownDecimals);
    arc.pointYText = engine::RoundTo(arc.point.y, kShownDecimals);
    arc.azimuthText = mxk.pointResult().azimuthText;
    arc.endStationText = engine::RoundTo(arc.lengthM, kEndStationDecimals);
    return arc;
}

std::optional<ArcSolution> RunArcDrawing(
    const ArcRequest& request, engine::Mxk& mxk, drawing::CadConnection& cad, engine::UserPort& user)
{
    std::optional<ArcSolution> arc = CalculateArc(request, mxk, user);
    if (!arc || !BeginDrawing(cad, user))
        return arc;
    // At θ near π, T lies at an enormous distance, so the lines through it are skipped.
    const bool tangentsMeet = std::abs(std::cos(arc->angleRad / 2)) >= kParallelTangents;
    cad.SetLayer(kRadiusLayer);
    DrawLine(cad, arc->start, arc->centre);
    DrawLine(cad, arc->end, arc->centre);
    if (tangentsMeet) {
        DrawLine(cad, arc->start, arc->tangentsMeet);
        DrawLine(cad, arc->end, arc->tangentsMeet);
    }
    cad.SetLayer(kChordLayer);
    DrawLine(cad, arc->start, arc->end);
    if (tangentsMeet)
        DrawLine(cad, arc->tangentsMeet, arc->centre);

    cad.SetLayer(kArcLayer);
    // Drawing vertices take (y, x), so an azimuth a from the centre is the drawing angle π/2 − a;
    // the start lies at a0 − π/2 from the centre on a right turn and a0 + π/2 on a left, giving π
    // − a0 and 2π − a0. For a0 = 0 and θ = π/3 a right arc runs from 2π/3 to π.
    const double a0 = arc->startAzimuthRad;
    const double theta = arc->angleRad;
    // Drawing angles run counterclockwise from east; the arc turns clockwise on screen for a right turn.
    const double startAngle = arc->radiusM > 0 ? kPi - a0 - theta : kTwoPi - a0;
    const double endAngle = arc->radiusM > 0 ? kPi - a0 : kTwoPi - a0 + theta;
    const drawing::Vertex centre { drawing::DrawingCoordinate(arc->centre.y), drawing::DrawingCoordinate(arc->centre.x),
        0 };
    // The radius goes in as a size; the turn lives in the angles.
    drawing::Entity& drawn = cad.ModelSpace().AddArc(centre, std::abs(arc->radiusM), startAngle, endAngle);
    cad.ActiveDocument().SetColor(drawn, kArcColour);
    EndDrawing(cad);
    return arc;
}

std::optional<ArcSolution> RunArcPointDrawing(
    const ArcRequest& request, engine::Mxk& mxk, drawing::CadConnection& cad, engine::UserPort& user)
{
    std::optional<ArcSolution> arc = CalculateArc(request, mxk, user);
    if (!arc || !BeginDrawing(cad, user))
        return arc;
    cad.SetLayer(kPointLayer);
    cad.DrawPoint({ drawing::DrawingCoordinate(arc->point.y), drawing::DrawingCoordinate(arc->point.x), 0 });
    cad.ActiveDocument().SetVariable("PDMODE", kPointMode);
    cad.ActiveDocument().SetVariable("PDSIZE", kPointSize);
    EndDrawing(cad);
    return arc;
}

ArcTableOutcome RunArcTable(const ArcRequest& request, const ArcTableRequest& table,
    const std::filesystem::path& dataRoot, engine::Mxk& mxk, engine::UserPort& user)
{
    ArcTableOutcome outcome;
    outcome.solution = CalculateArc(request, mxk, user);
    if (!outcome.solution)
        return outcome;
    // When these boxes refuse, the solution is still returned for the result boxes.
    if (!table.firstM || !table.edgeM || !table.stepM) {
        user.Message(engine::kHintTitle, kMissingTableDataText);
        return outcome;
    }
    // A zero step would divide by zero in TableRowCount.
    if (*table.stepM == 0) {
        user.Message(engine::kHintTitle, kZeroStepText);
        return outcome;
    }
    // The table ends at K2, which the calculation has just set to the arc length.
    const double last = engine::NumericValue(outcome.solution->endStationText);
    // K2 holds 3 decimals, so an arc of 104.7198 m gives a last length of 104.72.
    const std::optional<std::int64_t> count = TableRowCount(*table.firstM, last, *table.stepM);
    if (!count) {
        user.Message(engine::kHintTitle, kTooManyRowsText);
        return outcome;
    }
    // Only the size of K3 counts: left points always take −e.
    const double edge = std::abs(*table.edgeM);
    outcome.rows = TableRows(*outcome.solution, *table.firstM, *table.stepM, *count, edge, mxk);

    const std::optional<std::filesystem::path> file = files::FirstFreeResultPath(dataRoot, kTableWorkbookName, ".xlsx");
    const auto book = BuildArcTableWorkbook(outcome.rows, edge);
    const workbook::WorkbookStatus saved
        = file ? book->SaveAs(*file) : workbook::WorkbookStatus::Failed("没有可用的文件名");
    if (!saved) {
        user.Message(kErrorTitle, std::string(kTableNotSavedText) + saved.message);
        return outcome;
    }
    // Set only after a successful save; a failed save keeps the rows but leaves this empty.
    outcome.file = *file;
    user.OpenFile(outcome.file);
    return outcome;
}

} // namespace qv::tools
