#pragma once
// 展点 of the inverse-station screen: the loaded measured points drawn as point objects into the
// project's plan drawing (re-opened when it exists), shown as crosses, and saved when the user
// agrees.

#include "drawing/cad_connection.h"
#include "route/inverse.h"
#include "engine/user_port.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qv::route {

/// Progress: `started` with the number of points, `step` after each point with its number
/// (1-based) and the current-item text, `finished` after the last point (before the question).
struct PlotPointsProgress {
    std::function<void(std::int64_t total)> started;
    std::function<void(std::int64_t done, const std::string& current)> step;
    std::function<void()> finished;
};

enum class PlotPointsEnd {
    Plotted,      ///< drawn (saved or not, as the user answered)
    Stopped,      ///< no plan drawing and the user chose to stop, or it could not be opened
    NotConnected, ///< the CAD application could not be reached (its message was shown)
};

inline constexpr const char* kNoPlanDrawingQuestion = "平面图不存在，请先点击【平面图绘制】，再展点！";
inline constexpr const char* kSavePointsQuestion = "您确定把点加载到平面图中并保存吗？";
inline constexpr const char* kPointsPlottedText = "点在平面图展点完毕，请自行查看！";

/// The current-item text of a point: its number, ":", then X, Y and Z as plain numbers.
std::string PlotPointText(std::int64_t number, const MeasuredPoint& point);

/// Connects, opens `planDrawing` (or, when it is missing, asks whether to go on with the drawing
/// that is open), draws every point at (Y, X, Z) on layer 4, sets PDMODE 2 and PDSIZE 2, zooms to
/// extents, asks whether to save into `planDrawing` and closes with its message. A point the CAD
/// application refuses is left out.
PlotPointsEnd PlotPoints(drawing::CadConnection& cad, const std::vector<MeasuredPoint>& points,
    const std::filesystem::path& planDrawing, engine::UserPort& messages, const PlotPointsProgress& progress = {});

} // namespace qv::route
