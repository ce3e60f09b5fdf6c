#include "route/plot_points.h"

#include "engine/text.h"

namespace qv::route {

namespace {

constexpr int kPointLayer = 4;
constexpr int kPointMode = 2; ///< a cross
constexpr double kPointSize = 2; ///< drawing units

const QString kHint = QStringLiteral("提示");
const QString kError = QStringLiteral("错误提示");

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

std::string PlotPointText(std::int64_t number, const MeasuredPoint& point)
{
    using engine::GeneralNumberText;
    return std::to_string(number) + ":" + GeneralNumberText(point.x) + "," + GeneralNumberText(point.y) + ","
        + GeneralNumberText(point.z);
}

PlotPointsEnd PlotPoints(drawing::CadConnection& cad, const std::vector<MeasuredPoint>& points,
    const std::filesystem::path& planDrawing, ui::MessageService& messages, const PlotPointsProgress& progress)
{
    cad.ConnectCad();
    if (cad.Failed())
        return PlotPointsEnd::NotConnected;
    std::error_code error;
    if (std::filesystem::exists(planDrawing, error)) {
        try {
            cad.ReopenDrawing(planDrawing);
        } catch (const drawing::CadError& e) {
            messages.Info(QStringLiteral("平面图无法打开：") + Text(e.what()), kError);
            return PlotPointsEnd::Stopped;
        }
    } else if (messages.OkCancel(QString::fromUtf8(kNoPlanDrawingQuestion), kHint)) {
        return PlotPointsEnd::Stopped;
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

    if (messages.OkCancel(QString::fromUtf8(kSavePointsQuestion), kHint)) {
        try {
            cad.SaveAs(planDrawing);
        } catch (const drawing::CadError& e) {
            messages.Info(QStringLiteral("平面图保存失败：") + Text(e.what()), kError);
        }
    }
    messages.Info(QString::fromUtf8(kPointsPlottedText), kHint);
    return PlotPointsEnd::Plotted;
}

} // namespace qv::route
