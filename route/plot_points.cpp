#include "route/plot_points.h"

#include "drawing/plan_drawing_open.h"
#include "engine/text.h"

namespace qv::route {

namespace {

constexpr int kPointLayer = 4;
constexpr int kPointMode = 2; ///< a cross
constexpr double kPointSize = 2; ///< drawing units

constexpr const char* kHint = "提示";
constexpr const char* kError = "错误提示";

} // namespace

std::string PlotPointText(std::int64_t number, const MeasuredPoint& point)
{
    using engine::GeneralNumberText;
    return std::to_string(number) + ":" + GeneralNumberText(point.x) + "," + GeneralNumberText(point.y) + ","
        + GeneralNumberText(point.z);
}

PlotPointsEnd PlotPoints(drawing::CadConnection& cad, const std::vector<MeasuredPoint>& points,
    const std::filesystem::path& planDrawing, engine::UserPort& messages, const PlotPointsProgress& progress)
{
    switch (drawing::OpenPlanDrawing(cad, planDrawing, messages, kNoPlanDrawingQuestion)) {
    case drawing::PlanOpening::NotConnected:
        return PlotPointsEnd::NotConnected;
    case drawing::PlanOpening::Stopped:
        return PlotPointsEnd::Stopped;
    case drawing::PlanOpening::Opened:
    case drawing::PlanOpening::ActiveKept:
        break;
    }
    if (progress.started)
        progress.started(static_cast<std::int64_t>(points.size()));
    try {
        cad.SetLayer(kPointLayer);
    } catch (const drawing::CadError&) {
    }
    std::int64_t done = 0;
    for (const MeasuredPoint& point : points) {
        try {
            cad.DrawPoint(drawing::Vertex { point.y, point.x, point.z });
        } catch (const drawing::CadError&) {
        }
        ++done;
        if (progress.step)
            progress.step(done, PlotPointText(done, point));
    }
    try {
        drawing::Document& document = cad.ActiveDocument();
        document.SetVariable("PDMODE", kPointMode);
        document.SetVariable("PDSIZE", kPointSize);
        cad.Application()->ZoomExtents();
    } catch (const drawing::CadError&) {
    }
    if (progress.finished)
        progress.finished();

    if (messages.AskOkCancel(kHint, kSavePointsQuestion)) {
        try {
            cad.SaveAs(planDrawing);
        } catch (const drawing::CadError& e) {
            messages.Message(kError, std::string("平面图保存失败：") + e.what());
        }
    }
    messages.Message(kHint, kPointsPlottedText);
    return PlotPointsEnd::Plotted;
}

} // namespace qv::route
