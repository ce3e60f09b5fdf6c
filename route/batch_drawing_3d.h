#pragma once
// The batch drawing of the 3D calculation screen (批量成图): the stations of the batch range as one
// polyline on the layer 多段线 and, when asked, a 1 m tick and the station text at every station.

#include "drawing/cad_connection.h"
#include "engine/mxk.h"
#include "engine/progress.h"
#include "engine/user_port.h"

#include <string>

namespace qv::route {

struct BatchDrawingRequest {
    double first = 0; ///< a
    double last = 0; ///< b
    double offset = 0; ///< d (m), square to the tangent, positive right
    double step = 0; ///< h, negative to run downwards
    bool labelStations = false; ///< 标注桩号: ticks and station texts
    std::string prefix = "K";
};

struct BatchDrawingOutcome {
    enum class End {
        Drawn, ///< finished and told: the screen shows its end labels
        Refused, ///< another drawing runs, a range that cannot be walked or that starts outside the
                 ///< alignment (told); nothing drawn
        OutOfRange, ///< a station outside the alignment ended the run silently
        NotConnected, ///< the CAD application could not be reached (its message was shown)
    };
    End end = End::Drawn;
    double lastStation = 0; ///< the last station of the range
};

/// The closing message (title "提示").
inline constexpr const char* kBatchDrawingDoneText = "批量展图已经完毕，请自行查看！";

/// Refused while another drawing runs (drawing::RefuseWhileDrawing), and when the first station lies
/// outside the alignment (engine::WalkStartsInRange). Pass 1 computes every station
/// of the range (ending silently at the first one outside the alignment, before anything is
/// drawn); then ConnectCad, the polyline on layer 2 and zoom to extents; with `labelStations`
/// pass 2 draws on layer 3 in text style 1 a 1 m tick to the right and the station text (height 2)
/// at each station; then the closing message. A drawing call that fails is left out and the run
/// goes on. `progress` starts with pass 1, starts a pass again with pass 2, and steps after every
/// station with its station text followed by "算" (pass 1) or "图" (pass 2).
BatchDrawingOutcome RunBatchDrawing(const BatchDrawingRequest& request, engine::Mxk& mxk, drawing::CadConnection& cad,
    engine::UserPort& user, engine::Progress& progress);

} // namespace qv::route
