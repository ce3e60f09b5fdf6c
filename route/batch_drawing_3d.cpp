/*
 * Runs the batch drawing in a fixed order: refuse while another drawing runs, keep the busy mark,
 * build and check the station steps, compute every point, connect to the CAD application, draw the
 * polyline, and optionally draw ticks and labels. The points and azimuths kept from pass 1 feed
 * pass 2, so it makes no engine call. Each CAD call goes through Skippable, so one refused call
 * does not stop the run.
 */
#include "route/batch_drawing_3d.h"

#include "drawing/plan_drawing_open.h"
#include "engine/station_ranges.h"
#include "engine/station_steps.h"
#include "engine/text.h"

#include <variant>
#include <vector>

namespace qv::route {

namespace {

constexpr int kPolylineLayer = 2;
constexpr int kLabelLayer = 3;
constexpr int kLabelStyle = 1;
constexpr double kTickLength = 1; ///< m, to the right of the route
constexpr double kLabelHeight = 2; ///< m

/// Runs one drawing call; a call the CAD application refuses is left out.
template <class Call>
void Skippable(Call&& call)
{
    // Only CadError is caught; any other exception leaves RunBatchDrawing.
    try {
        call();
    } catch (const drawing::CadError&) {
    }
}

BatchDrawingOutcome Drawn(const BatchDrawingOutcome& outcome, engine::UserPort& user, engine::Progress& progress)
{
    // Progress is finished before the closing message; the outcome keeps its default end, Drawn.
    progress.Finish();
    user.Message("提示", kBatchDrawingDoneText);
    return outcome;
}

} // namespace

BatchDrawingOutcome RunBatchDrawing(const BatchDrawingRequest& request, engine::Mxk& mxk, drawing::CadConnection& cad,
    engine::UserPort& user, engine::Progress& progress)
{
    BatchDrawingOutcome outcome;
    if (drawing::RefuseWhileDrawing(cad, user)) {
        outcome.end = BatchDrawingOutcome::End::Refused;
        return outcome;
    }
    // Kept alive until the function returns, on every path below.
    const drawing::CadBusyMark drawing(cad);
    const auto steps = engine::MakeStationSteps(request.first, request.last, request.step);
    if (const auto* refusal = std::get_if<engine::StationStepsRefusal>(&steps)) {
        user.Message(engine::kStationStepsTitle, refusal->text);
        outcome.end = BatchDrawingOutcome::End::Refused;
        return outcome;
    }
    const engine::StationSteps& stations = std::get<engine::StationSteps>(steps);
    if (!engine::WalkStartsInRange(mxk, stations.At(0), engine::WalkTable::Alignment, request.prefix, user)) {
        outcome.end = BatchDrawingOutcome::End::Refused;
        return outcome;
    }
    // Set before pass 1, so an OutOfRange outcome carries it too.
    outcome.lastStation = stations.At(stations.count - 1);

    // Pass 1: every point first, so that a station outside the alignment draws nothing at all.
    // The label pass draws from the same points and azimuths.
    std::vector<double> coordinates;
    std::vector<double> azimuths;
    // Two values a station, Y then X: station i's Y sits at 2i and its X at 2i+1, the order the
    // polyline and pass 2 read.
    coordinates.reserve(static_cast<std::size_t>(2 * stations.count));
    azimuths.reserve(static_cast<std::size_t>(stations.count));
    const auto stationText
        = [&](double s, const char* pass) { return engine::StationTextFixed(s, request.prefix) + pass; };
    progress.Start(stations.count);
    for (std::int64_t i = 0; i < stations.count; ++i) {
        const double s = stations.At(i);
        mxk.PointAtStation(s, request.offset, 90);
        // Returns before ConnectCad, so a station outside the alignment leaves nothing drawn and
        // shows no message.
        if (mxk.alignmentStatus() == engine::kAlignmentOutOfRange) {
            outcome.end = BatchDrawingOutcome::End::OutOfRange;
            return outcome;
        }
        // The coordinates come from the point's texts, so the drawing holds the values as they are
        // printed.
        coordinates.push_back(engine::NumericValue(mxk.pointText().y));
        coordinates.push_back(engine::NumericValue(mxk.pointText().x));
        azimuths.push_back(mxk.pointResult().azimuthRad);
        progress.Step(i + 1, stationText(s, "算"));
    }

    cad.ConnectCad();
    if (cad.Failed()) {
        outcome.end = BatchDrawingOutcome::End::NotConnected;
        return outcome;
    }
    Skippable([&] { cad.SetLayer(kPolylineLayer); });
    Skippable([&] { cad.DrawPolyline(coordinates); });
    Skippable([&] { cad.Application()->ZoomExtents(); });
    if (!request.labelStations)
        return Drawn(outcome, user, progress);

    Skippable([&] { cad.SetLayer(kLabelLayer); });
    Skippable([&] { cad.SetTextStyle(kLabelStyle); });
    progress.StartPass(stations.count);
    for (std::int64_t i = 0; i < stations.count; ++i) {
        const double s = stations.At(i);
        const auto k = static_cast<std::size_t>(i);
        const double y = coordinates[2 * k];
        const double x = coordinates[2 * k + 1];
        const double azimuth = azimuths[k];
        // Adding half pi to the azimuth turns the tick square to the tangent, on the right of the
        // route.
        Skippable([&] { cad.DrawLinePolar(x, y, azimuth + engine::kHalfPi, kTickLength); });
        Skippable([&] { cad.DrawTextMiddleLeft(engine::StationText(s, request.prefix), x, y, azimuth, kLabelHeight); });
        progress.Step(i + 1, stationText(s, "图"));
    }
    return Drawn(outcome, user, progress);
}

} // namespace qv::route
