// Speed of the subgrade screen's batches on a 20 km route of 40 elements (500 m straights and arcs
// by turns), a rising profile and band widths that change along the road:
//   (a) the side-stake table at a 1 m step (20,001 rows, nine stakes);
//   (b) the break-point table at a 1 m step;
//   (c) the cross-sections of 2,000 stations drawn headless and saved;
//   (d) the same drawn with the viewer window following every zoom (the program's way).
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "drawing/cad_application.h"
#include "drawing/viewer_window.h"
#include "earthwork/section_drawing.h"
#include "earthwork/subgrade.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "files/text_file.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

constexpr double kRouteLength = 20000;

/// Straights and arcs of 500 m, each starting where the one before ended.
std::vector<std::string> RouteLines()
{
    engine::NullUserPort quiet;
    engine::Mxk mxk(quiet);
    std::vector<std::string> lines;
    engine::ElementRecord e { 0, 500, 3400000, 500000, 35, 0, 0 };
    for (int i = 0; e.startStation < kRouteLength; ++i) {
        const double r = i % 2 == 0 ? 0 : (i % 4 == 1 ? 1500 : -1500);
        e.startRadius = e.endRadius = r;
        lines.push_back(engine::GeneralNumberText(e.startStation) + "," + engine::GeneralNumberText(e.endStation) + ","
            + engine::GeneralNumberText(e.startX) + "," + engine::GeneralNumberText(e.startY) + ","
            + engine::GeneralNumberText(e.startAzimuth) + "," + engine::GeneralNumberText(r) + ","
            + engine::GeneralNumberText(r));
        mxk.ElementPoint(e.endStation, 0, 90, e);
        e = { e.endStation, e.endStation + 500, mxk.centrePoint().x, mxk.centrePoint().y, mxk.pointResult().azimuthDms,
            0, 0 };
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const std::filesystem::path project = std::filesystem::path(folder.path().toStdString()) / "P";
    const std::filesystem::path parameters = project / "参数文件";
    const std::filesystem::path results = project / "计算结果";
    std::filesystem::create_directories(parameters);
    std::filesystem::create_directories(results);
    files::RewriteLines(parameters / "平曲线参数.txt", RouteLines());
    files::RewriteLines(parameters / "竖曲线参数.txt", { "0,100,0", "10000,180,20000", "20000,120,0" });
    for (const char* name : { "左宽.txt", "右宽.txt" })
        files::RewriteLines(
            parameters / name, { "0,1,11.25,0.75", "8000,1,11.25,0.75", "9000,1,14.75,0.75", "20000,1,14.75,0.75" });
    for (const char* name : { "左横.txt", "右横.txt" })
        files::RewriteLines(parameters / name, { "0,0,-2,-4", "20000,0,-2,-4" });
    // The engine trusts its reading of a parameter file only once the file has been left alone for
    // a moment; a user's project is never this fresh.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    engine::NullUserPort quiet;
    engine::NullProgress progress;
    engine::Mxk mxk(quiet);
    mxk.SetParameterFolder(parameters);

    earthwork::SubgradeTableRequest table;
    table.range = { 0, kRouteLength, 1 };
    table.layerThicknessM = 0.2;
    table.resultFolder = results;
    auto start = Clock::now();
    const auto stakes = earthwork::RunSideStakes(table, mxk, quiet, progress);
    std::printf("side-stake table, 20 km at 1 m: %lld rows, nine stakes, %.0f ms (%ju bytes)\n",
        static_cast<long long>(stakes.rows), Ms(start), std::filesystem::file_size(stakes.file));
    start = Clock::now();
    const auto breaks = earthwork::RunBreakPoints(table, mxk, quiet, progress);
    std::printf(
        "break-point table, 20 km at 1 m: %lld rows, %.0f ms\n", static_cast<long long>(breaks.rows), Ms(start));

    auto application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad(quiet, application);
    earthwork::SectionDrawingRequest drawing;
    drawing.range = { 0, 19990, 10 };
    drawing.drawingPath = earthwork::SectionDrawingPath(results, "P");
    start = Clock::now();
    const auto sections = earthwork::RunSectionDrawing(drawing, mxk, cad, quiet, progress);
    std::printf("cross-sections: %lld stations, %zu objects, drawn and saved in %.0f ms (%ju bytes)\n",
        static_cast<long long>(sections.sections), application->ActiveDocument()->ModelSpace().Entities().size(),
        Ms(start), std::filesystem::file_size(drawing.drawingPath));

    auto shown = std::make_shared<drawing::CadApplication>();
    drawing::ViewerWindow window(*shown, quiet);
    shown->SetWindow(&window);
    drawing::CadConnection viewed(quiet, shown);
    start = Clock::now();
    earthwork::RunSectionDrawing(drawing, mxk, viewed, quiet, progress);
    std::printf("the same with the viewer window: %.0f ms\n", Ms(start));
    return 0;
}
