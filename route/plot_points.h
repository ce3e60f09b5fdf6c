#pragma once
// 展点 of the inverse-station screen: the loaded measured points drawn as point objects into the
// project's plan drawing (re-opened when it exists), shown as crosses, and saved when the user
// agrees.

#include "drawing/cad_connection.h"
#include "engine/progress.h"
#include "engine/user_port.h"
#include "route/inverse.h"

#include <filesystem>
#include <vector>

namespace qv::route {

enum class PlotPointsEnd {
    Plotted, ///< drawn (saved or not, as the user answered)
    Stopped, ///< another drawing runs, or no plan drawing and the user chose to stop, or it
             ///< could not be opened (told)
    NotConnected, ///< the CAD application could not be reached (its message was shown)
};

inline constexpr const char* kNoPlanDrawingQuestion = "平面图不存在，请先点击【平面图绘制】，再展点！";
inline constexpr const char* kSavePointsQuestion = "您确定把点加载到平面图中并保存吗？";
inline constexpr const char* kPointsPlottedText = "点在平面图展点完毕，请自行查看！";

/// Refused while another drawing runs (drawing::RefuseWhileDrawing). Connects, opens `planDrawing`
/// (or, when it is missing, asks whether to go on with the drawing that is open), draws every point
/// at (Y, X, Z) on layer 4, sets PDMODE 2 and PDSIZE 2, zooms to extents, asks whether to save into
/// `planDrawing` and closes with its message. A point the CAD application refuses is left out.
/// `progress` steps after every point with PointProgressText and finishes before the question.
PlotPointsEnd PlotPoints(const std::vector<MeasuredPoint>& points, const std::filesystem::path& planDrawing,
    drawing::CadConnection& cad, engine::UserPort& user, engine::Progress& progress);

} // namespace qv::route
