#pragma once
// The batch drawing of the 3D calculation screen (批量成图): the stations of the batch range as one
// polyline on the layer 多段线 and, when asked, a 1 m tick and the station text at every station.

#include "drawing/cad_connection.h"
#include "engine/mxk.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qv::route {

struct BatchDrawingRequest {
    double first = 0;  ///< a
    double last = 0;   ///< b
    double offset = 0; ///< d (m), square to the tangent, positive right
    double step = 0;   ///< h, negative to run downwards
    bool labelStations = false; ///< 标注桩号: ticks and station texts
    std::string prefix = "K";
};

/// Told at the start of each pass (1: calculation, 2: labels) the number of stations, and after
/// every station the pass, the stations done, the total and the station. Either may be empty.
struct BatchDrawingObserver {
    std::function<void(int pass, std::int64_t total)> started;
    std::function<void(int pass, std::int64_t done, std::int64_t total, double station)> step;
};

struct BatchDrawingOutcome {
    enum class End {
        Drawn,        ///< finished: the screen shows its end labels and the closing message
        Refused,      ///< a range that cannot be walked: `refusal` is the message, nothing drawn
        OutOfRange,   ///< a station outside the alignment ended the run silently
        NotConnected, ///< the CAD application could not be reached (its message was shown)
    };
    End end = End::Drawn;
    std::string refusal;
    std::string refusalTitle;
    double lastStation = 0; ///< the last station of the range
};

/// The closing message (title "提示").
inline constexpr const char* kBatchDrawingDoneText = "批量展图已经完毕，请自行查看！";

/// Pass 1 computes every station of the range (ending silently at the first one outside the
/// alignment, before anything is drawn); then ConnectCad, the polyline on layer 2 and zoom to
/// extents; with `labelStations` pass 2 draws on layer 3 in text style 1 a 1 m tick to the right
/// and the station text (height 2) at each station. A drawing call that fails is left out and the
/// run goes on.
BatchDrawingOutcome RunBatchDrawing(engine::Mxk& mxk, drawing::CadConnection& cad, const BatchDrawingRequest& request,
    const BatchDrawingObserver& observer = {});

} // namespace qv::route
