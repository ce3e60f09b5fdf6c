// Speed of 平面展图保存数据 on a 2 km bridge with piers every 20 m (101 piers, pile caps on), drawn
// headless into a new drawing, listed in the coordinate list and saved as the plan drawing (DXF), on
// a route of a straight and a 2000 m arc; then the pads and piles of the same piers.
//
// Usage: qv_bridge_bench [runs (default 5)]

#include "bridge/bridge_drawing.h"
#include "bridge/pad_pile.h"
#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "engine/mxk.h"
#include "engine/progress.h"
#include "files/text_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "qv_bridge_bench";
    std::filesystem::remove_all(root);
    const std::filesystem::path parameters = root / "P" / "参数文件";
    const std::filesystem::path results = root / "P" / "计算结果";
    std::filesystem::create_directories(parameters);
    std::filesystem::create_directories(results);
    files::AppendLines(parameters / "平曲线参数.txt",
        { "0,1000,3400000,500000,35,0,0", "1000,3000,3400819.1520,500573.5764,35,-2000,-2000" });
    files::AppendLines(parameters / "竖曲线参数.txt", { "0,100,0", "3000,130,0" });

    const bridge::BridgeTexts bridgeTexts
        = bridge::ParseBridgeRecord("大桥,500,2500,20,1,90,80,100,1.2,5.5,1.8,90,1.5,3.5,1.4,90,80,100,1.5,6,3.2,1");
    const bridge::PadPileTexts padTexts
        = bridge::ParsePadPileRecord("大桥,500,2500,20,1,90,1.5;4;6,0.6;0.6;0,0.4,0.6,90,2;5,1.5;1.5,1.5");

    double bridgeMs = 0, padMs = 0;
    std::size_t entities = 0;
    for (int run = 0; run < runs; ++run) {
        engine::NullUserPort quiet;
        engine::Mxk mxk(quiet);
        mxk.SetParameterFolder(parameters);
        auto application = std::make_shared<drawing::CadApplication>();
        drawing::CadConnection cad(quiet, application);
        const bridge::DrawingPlaces places { mxk, cad, results / "平面图【P】.dxf", results };
        std::filesystem::remove(places.planDrawing);
        engine::RecordingUserPort user;
        user.answers = { false, true }; // no plan drawing yet: draw into the open one; save
        engine::NullProgress progress;
        auto start = Clock::now();
        const auto outcome = bridge::RunBridgeDrawing(bridgeTexts, places, user, progress);
        bridgeMs += Ms(start);
        if (outcome.end != bridge::BridgeDrawingOutcome::End::Drawn || !outcome.saved) {
            std::fprintf(stderr, "the bridge was not drawn\n");
            return 1;
        }
        engine::RecordingUserPort padUser; // the plan drawing exists now and is reopened; save
        start = Clock::now();
        bridge::RunPadPileDrawing(padTexts, {}, places, padUser, progress);
        padMs += Ms(start);
        entities = application->ActiveDocument()->ModelSpace().Entities().size();
    }
    std::printf("2 km bridge, 101 piers with pile caps, drawn, listed and saved: %.1f ms (mean of %d)\n",
        bridgeMs / runs, runs);
    std::printf(
        "pads and piles of the same piers added to the saved plan drawing and saved again: %.1f ms\n", padMs / runs);
    std::printf("entities in the plan drawing: %zu\n", entities);
    std::filesystem::remove_all(root);
    return 0;
}
