// Speed of the plan drawing and of the viewer on a generated 20 km route of 100 elements
// (straight, spiral, arc, spiral, repeated, turning left and right by turns), edges at 7.5 m:
//   (a) the plan drawing drawn headless (every label, tick and marker, the table) and saved as DXF;
//   (b) the viewer's scene built from the drawing, then painted into a 1600 × 1000 image at the
//       drawing's extents and on a 300 m window (mean of several paints).
// Optionally the 3D batch drawing of the whole route at a 1 m step with station labels is added
// first (tens of thousands of entities more).
//
// Usage: qv_plan_drawing_bench [batch-step (default: none)]
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "drawing/viewer_builder.h"
#include "drawing/viewer_scene.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "route/batch_drawing_3d.h"
#include "route/plan_drawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

/// 100 elements, 20 050 m, each starting where the one before ended.
std::vector<engine::ElementRecord> MakeRoute()
{
    engine::NullUserPort quiet;
    engine::Mxk mxk(quiet);
    const double radii[] = { 600, 800, 1000, 450, 1200 };
    const double spirals[] = { 120, 150, 100, 90, 160 };
    const double arcs[] = { 220, 180, 300, 140, 260 };
    const double straights[] = { 310, 420, 260, 380, 300 };
    std::vector<engine::ElementRecord> route;
    double station = 0, x = 3400000, y = 500000, azimuth = 35; // azimuth in D.MMSS
    auto add = [&](double length, double r1, double r2) {
        const engine::ElementRecord e { station, station + length, x, y, azimuth, r1, r2 };
        route.push_back(e);
        mxk.ElementPoint(e.endStation, 0, 90, e);
        x = mxk.centrePoint().x;
        y = mxk.centrePoint().y;
        azimuth = mxk.pointResult().azimuthDms;
        station = e.endStation;
    };
    for (int i = 0; route.size() < 100; ++i) {
        const double r = radii[i % 5] * (i % 2 == 0 ? 1 : -1);
        add(straights[i % 5], 0, 0);
        add(spirals[i % 5], 0, r);
        add(arcs[i % 5], r, r);
        add(spirals[i % 5], r, 0);
    }
    return route;
}

double MeanPaintMs(
    const drawing::ViewerScene& scene, const drawing::ViewerView& view, const drawing::ViewerOptions& options)
{
    QImage image(view.size, QImage::Format_RGB32);
    QPainter painter(&image);
    scene.Paint(painter, view, options); // the first paint also makes the glyph outlines in view
    constexpr int kPaints = 10;
    const auto start = Clock::now();
    for (int i = 0; i < kPaints; ++i)
        scene.Paint(painter, view, options);
    return Ms(start) / kPaints;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    const std::filesystem::path parameters = std::filesystem::path(folder.path().toStdString()) / "P" / "参数文件";
    std::filesystem::create_directories(parameters);
    const std::vector<engine::ElementRecord> route = MakeRoute();
    {
        std::ofstream file(parameters / "平曲线参数.txt", std::ios::binary);
        for (const auto& e : route)
            file << engine::GeneralNumberText(e.startStation) << ',' << engine::GeneralNumberText(e.endStation) << ','
                 << engine::GeneralNumberText(e.startX) << ',' << engine::GeneralNumberText(e.startY) << ','
                 << engine::GeneralNumberText(e.startAzimuth) << ',' << engine::GeneralNumberText(e.startRadius) << ','
                 << engine::GeneralNumberText(e.endRadius) << "\r\n";
    }
    // The engine trusts its reading of a parameter file only once the file has been left alone for
    // a moment; a user's project is never this fresh.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    engine::NullUserPort quiet;
    engine::Mxk mxk(quiet);
    mxk.SetParameterFolder(parameters);
    auto application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad(quiet, application);
    engine::NullProgress noProgress;

    if (argc > 1) {
        const double step = std::atof(argv[1]);
        const auto start = Clock::now();
        route::RunBatchDrawing({ 0, route.back().endStation, 3, step, true, "K" }, mxk, cad, quiet, noProgress);
        std::printf("3D batch drawing, step %g m with labels: %.0f ms\n", step, Ms(start));
    }
    route::PlanDrawingOptions options;
    options.width = 7.5;
    auto start = Clock::now();
    const auto status = route::DrawPlan(options, mxk, cad, quiet, noProgress);
    const double drawMs = Ms(start);
    start = Clock::now();
    cad.SaveAs(std::filesystem::path(folder.path().toStdString()) / "plan.dxf");
    const double saveMs = Ms(start);
    const drawing::Document& document = *application->ActiveDocument();
    std::printf(
        "plan drawing of %zu elements, %.0f m: %s, %zu model-space entities; drawn in %.0f ms, saved in %.0f ms\n",
        route.size(), route.back().endStation, status == route::PlanDrawingStatus::Drawn ? "drawn" : "FAILED",
        document.ModelSpace().Entities().size(), drawMs, saveMs);

    drawing::ViewerScene scene;
    start = Clock::now();
    drawing::BuildScene(document, scene);
    std::printf("viewer scene: %zu items built in %.0f ms\n", scene.ItemCount(), Ms(start));
    const QSize size(1600, 1000);
    const drawing::ViewerOptions display = drawing::OptionsOf(document, true);
    const drawing::ViewerView extents = drawing::ViewerScene::ExtentsView(scene.Extents(), size);
    std::printf("paint at extents: %.1f ms\n", MeanPaintMs(scene, extents, display));
    mxk.PointAtStation(10000, 0, 90);
    const drawing::ViewerView window { QPointF(mxk.centrePoint().y, mxk.centrePoint().x), size.height() / 300.0, size };
    std::printf("paint of a 300 m window at K10: %.1f ms\n", MeanPaintMs(scene, window, display));
    return 0;
}
