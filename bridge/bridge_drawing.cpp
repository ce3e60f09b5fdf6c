/*
 * Draws every pier of a bridge into the plan drawing and writes its coordinate list.
 * RunBridgeDrawing opens the plan, keeps the first refusal from the pier, name and
 * station-sequence checks, and rewrites the list with a title line and a heading line. For each
 * pier it then computes the layout, zooms to the pier centre, draws the caps, columns and axes,
 * queues the pier's list lines and draws the number and station labels. Every CAD call is wrapped
 * in Skippable. The list is flushed once after the loop, and only a run that reaches every pier
 * asks to save the drawing.
 */
#include "bridge/bridge_drawing.h"

#include "drawing/cad_connection.h"
#include "drawing/skippable.h"
#include "engine/mxk.h"
#include "engine/progress.h"
#include "engine/text.h"
#include "files/result_table.h"

namespace qv::bridge {

namespace {

using drawing::Skippable;

// Magnification handed to ZoomCenter for each pier centre.
constexpr double kZoomMagnification = 30;
constexpr double kNumberBeyondCap = 8; ///< m beyond the left cap beam's outer end
constexpr double kStationBeyondCap = 6; ///< m beyond the right one's
constexpr double kNumberHeight = 1.3;
constexpr double kNumberCircleRadius = 2;
constexpr double kStationHeight = 2;

// Headings of the list's second line. The pier line of PierListLines fills all seven columns in
// this order, while a point line fills only the third to fifth.
const char* const kHeadings[] = { "桥位序号", "设计桩号", "位置点号", "X坐标X", "Y坐标", "设计高程", "中桩切线方位角" };

// Two empty leading cells put the label under the third heading; x and y go through RoundTo with
// 4.
std::string PointLine(std::string_view label, SurveyPoint p)
{
    return files::TableLine({ "", "", label, engine::RoundTo(p.x, 4), engine::RoundTo(p.y, 4) });
}

/// A number as the list writes it: one blank before (a "-" instead for a negative number), one after.
std::string ListNumber(double number)
{
    return (number < 0 ? "" : " ") + PierNumberText(number) + " ";
}

// Visits the corners in the order first, first+1, first+3, first+2 and back to first, so the
// polyline closes on its starting corner.
void DrawClosed(drawing::CadConnection& cad, const CapCorners& cap, std::size_t first)
{
    const auto& c = cap.corners;
    Skippable([&] {
        cad.DrawPolyline(DrawingCoordinates({ c[first], c[first + 1], c[first + 3], c[first + 2], c[first] }));
    });
}

// Sets the layer once, then outlines corners 0 to 3 and corners 4 to 7 of the eight stored.
void DrawCap(drawing::CadConnection& cad, const CapCorners& cap, int layer)
{
    Skippable([&] { cad.SetLayer(layer); });
    DrawClosed(cad, cap, 0);
    DrawClosed(cad, cap, 4);
}

void DrawAxis(drawing::CadConnection& cad, SurveyPoint from, SurveyPoint to)
{
    Skippable([&] { cad.SetLayer(kAxisLayer); });
    Skippable([&] { cad.DrawPolyline(DrawingCoordinates({ from, to })); });
}

// Expects at least four columns, since columns[3] ends the column axis. Each column is a circle of
// half the diameter at its rounded centre. The pile cap and its axis are drawn only when the
// layout holds one.
void DrawPier(drawing::CadConnection& cad, const PierLayout& layout, double columnDiameterM)
{
    DrawCap(cad, layout.capBeam, kCapLayer);
    DrawAxis(cad, layout.capBeam.axisStart, layout.capBeam.axisEnd);
    // The layer is set again because DrawAxis left the axis layer current.
    Skippable([&] { cad.SetLayer(kCapLayer); });
    for (const SurveyPoint& column : layout.columns) {
        const SurveyPoint c = Rounded4(column);
        Skippable([&] { cad.DrawCircleXY(c.x, c.y, columnDiameterM / 2); });
    }
    DrawAxis(cad, layout.columns[0], layout.columns[3]);
    if (!layout.pileCap)
        return;
    DrawCap(cad, *layout.pileCap, kPileCapLayer);
    DrawAxis(cad, layout.pileCap->axisStart, layout.pileCap->axisEnd);
}

/// The point `offsetM` square to the route at `stationM`, rounded as drawn, and its azimuth.
std::pair<SurveyPoint, double> LabelPoint(engine::Mxk& mxk, double stationM, double offsetM)
{
    // Offset and the angle 90 set the point; it is then read back from its text form, so the label
    // sits where the point's text puts it.
    mxk.PointAtStation(stationM, offsetM, 90);
    const SurveyPoint p { engine::NumericValue(mxk.pointText().x), engine::NumericValue(mxk.pointText().y) };
    return { Rounded4(p), mxk.pointResult().azimuthRad };
}

void DrawLabels(engine::Mxk& mxk, drawing::CadConnection& cad, double stationM, double number, const CapShape& cap)
{
    Skippable([&] { cad.SetLayer(kLabelLayer); });
    // The reach is the distance from the centre line to a cap's outer end. For example, gap 1.5
    // and length 4 give a reach of 5.5, which puts the number at offset −13.5 and the station at
    // 11.5.
    const double reach = cap.gapM + cap.lengthM;
    const auto [left, leftAzimuth] = LabelPoint(mxk, stationM, -(reach + kNumberBeyondCap));
    Skippable([&] { cad.DrawTextMiddleCenter(PierNumberText(number), left.x, left.y, leftAzimuth, kNumberHeight); });
    Skippable([&] { cad.DrawCircleXY(left.x, left.y, kNumberCircleRadius); });
    const auto [right, rightAzimuth] = LabelPoint(mxk, stationM, reach + kStationBeyondCap);
    Skippable([&] {
        cad.DrawTextMiddleLeft(
            engine::StationText(stationM, mxk.StationPrefix()), right.x, right.y, rightAzimuth, kStationHeight);
    });
}

} // namespace

std::filesystem::path CoordinateListPath(const std::filesystem::path& resultFolder, std::string_view name)
{
    return resultFolder / ("【" + std::string(name) + "】坐标.csv");
}

std::vector<std::string> PierListLines(
    const PierLayout& layout, double stationM, double number, std::string_view prefix)
{
    std::vector<std::string> lines;
    lines.push_back(files::TableLine({ ListNumber(number), PierStationText(stationM, prefix), "设计中桩", layout.xText,
        layout.yText, layout.elevationText, layout.azimuthText }));
    for (std::size_t i = 0; i < 8; ++i)
        lines.push_back(PointLine("盖梁" + std::to_string(i + 1) + "#", layout.capBeam.corners[i]));
    for (std::size_t i = 0; i < 4; ++i)
        lines.push_back(PointLine("墩柱" + PierNumberText(number) + "-" + std::to_string(i) + "#", layout.columns[i]));
    if (layout.pileCap) {
        for (std::size_t i = 0; i < 8; ++i)
            lines.push_back(PointLine("承台" + std::to_string(i + 1) + "#", layout.pileCap->corners[i]));
    }
    return lines;
}

BridgeDrawingOutcome RunBridgeDrawing(
    const BridgeTexts& texts, const DrawingPlaces& places, engine::UserPort& user, engine::Progress& progress)
{
    BridgeDrawingOutcome outcome;
    if (!OpenBridgePlan(places, user)) {
        outcome.end = BridgeDrawingOutcome::End::NotOpened;
        return outcome;
    }
    // Only the first refusal is kept, taken in this order: pier checks, name, sequence. The
    // request is read and the sequence built even when an earlier check has already refused.
    std::optional<Refusal> refusal = PierRefusal(texts);
    if (!refusal)
        refusal = NameRefusal(texts[BridgeBox::KM]);
    const BridgeRequest request = ReadBridgeRequest(texts);
    const auto sequence
        = MakePierSequence(request.firstStationM, request.lastStationM, request.spacingM, request.firstNumber);
    if (!refusal && std::holds_alternative<Refusal>(sequence))
        refusal = std::get<Refusal>(sequence);
    if (refusal) {
        user.Message(refusal->title, refusal->text);
        outcome.end = BridgeDrawingOutcome::End::Refused;
        outcome.refusal = *refusal;
        return outcome;
    }
    // With no refusal, the sequence is known to hold a PierSequence.
    const PierSequence& piers = std::get<PierSequence>(sequence);

    // The list is made anew on every run.
    outcome.list = CoordinateListPath(places.resultFolder, request.name);
    std::vector<std::string> head { files::TableLine({ "【" + request.name + "】坐标" }) };
    head.push_back(files::TableLine(std::vector<std::string>(std::begin(kHeadings), std::end(kHeadings))));
    // The heading lines are written before any drawing, so a list that cannot be written stops the
    // run with nothing drawn.
    if (const files::WriteResult written = files::RewriteLines(outcome.list, head); !written.ok()) {
        user.Message(kErrorTitle, files::WriteFailureText(outcome.list, written));
        outcome.end = BridgeDrawingOutcome::End::NotWritten;
        return outcome;
    }
    // Pier lines queue in the writer and are checked only by Flush after the loop.
    files::TableWriter list(outcome.list);

    engine::Mxk& mxk = places.mxk;
    drawing::CadConnection& cad = places.cad;
    const std::string prefix = mxk.StationPrefix();
    // Progress counts piers; step i+1 carries the pier's station text.
    progress.Start(piers.Count());
    for (std::int64_t i = 0; i < piers.Count(); ++i) {
        const double station = piers.Station(i);
        const PierLayout layout = ComputePierLayout(mxk, station, request);
        // A pier off the alignment ends the loop; the piers before it stay drawn and listed.
        if (!layout.centre.onAlignment) {
            outcome.end = BridgeDrawingOutcome::End::OutOfRange;
            break;
        }
        const SurveyPoint o = layout.centre.point;
        // The centre goes into the vertex as y first, then x.
        Skippable([&] { cad.Application()->ZoomCenter(drawing::Vertex { o.y, o.x, 0 }, kZoomMagnification); });
        DrawPier(cad, layout, request.columns.diameterM);
        for (std::string& line : PierListLines(layout, station, piers.Number(i), prefix))
            list.Write(std::move(line));
        DrawLabels(mxk, cad, station, piers.Number(i), request.capBeam);
        progress.Step(i + 1, PierStationText(station, prefix));
    }
    progress.Finish();
    // The list is flushed even after OutOfRange, so the rows already written are kept. A flush
    // failure replaces OutOfRange with NotWritten.
    if (!list.Flush()) {
        user.Message(kErrorTitle, list.ErrorText());
        outcome.end = BridgeDrawingOutcome::End::NotWritten;
        return outcome;
    }
    // A run cut short by an off-alignment pier never asks to save.
    if (outcome.end == BridgeDrawingOutcome::End::OutOfRange)
        return outcome;
    outcome.saved = FinishBridgePlan(places, kSaveBridgeQuestion, user);
    return outcome;
}

} // namespace qv::bridge
