/*
 * Implements PlotPoints in four steps: refuse while another drawing runs, hold a busy mark on the
 * connection, open the plan drawing, then draw every point and set the point display and zoom. CAD
 * errors from the layer, each point and the display settings are swallowed, so one refused call
 * does not stop the rest. Only a failed save is reported.
 */
#include "route/plot_points.h"

#include "drawing/plan_drawing_open.h"

namespace qv::route {

namespace {

constexpr int kPointLayer = 4;
constexpr int kPointMode = 2; ///< a cross
constexpr double kPointSize = 2; ///< drawing units

constexpr const char* kHint = "提示";
constexpr const char* kError = "错误提示";

} // namespace

PlotPointsEnd PlotPoints(const std::vector<MeasuredPoint>& points, const std::filesystem::path& planDrawing,
    drawing::CadConnection& cad, engine::UserPort& user, engine::Progress& progress)
{
    if (drawing::RefuseWhileDrawing(cad, user))
        return PlotPointsEnd::Stopped;
    // The mark lives until return, so RefuseWhileDrawing turns away other runs during the question
    // and the save too.
    const drawing::CadBusyMark drawing(cad);
    switch (drawing::OpenPlanDrawing(cad, planDrawing, user, kNoPlanDrawingQuestion)) {
    case drawing::PlanOpening::NotConnected:
        return PlotPointsEnd::NotConnected;
    case drawing::PlanOpening::Stopped:
        return PlotPointsEnd::Stopped;
    case drawing::PlanOpening::Opened:
    case drawing::PlanOpening::ActiveKept:
        break;
    }
    progress.Start(static_cast<std::int64_t>(points.size()));
    try {
        cad.SetLayer(kPointLayer);
    } catch (const drawing::CadError&) {
    }
    std::int64_t done = 0;
    for (const MeasuredPoint& point : points) {
        try {
            // The point's y goes first and x second, giving the (Y, X, Z) order the header states.
            cad.DrawPoint(drawing::Vertex { point.y, point.x, point.z });
        } catch (const drawing::CadError&) {
        }
        ++done;
        // The step counts a refused point too, so `done` always reaches points.size().
        progress.Step(done, PointProgressText(done, point));
    }
    try {
        drawing::Document& document = cad.ActiveDocument();
        document.SetVariable("PDMODE", kPointMode);
        document.SetVariable("PDSIZE", kPointSize);
        cad.Application()->ZoomExtents();
    } catch (const drawing::CadError&) {
    }
    progress.Finish();

    if (user.AskOkCancel(kHint, kSavePointsQuestion)) {
        try {
            cad.SaveAs(planDrawing);
        } catch (const drawing::CadError& e) {
            user.Message(kError, std::string("平面图保存失败：") + e.what());
        }
    }
    // This closing message is shown whether the user saved, declined or the save failed, and the
    // result is still Plotted.
    user.Message(kHint, kPointsPlottedText);
    return PlotPointsEnd::Plotted;
}

} // namespace qv::route
