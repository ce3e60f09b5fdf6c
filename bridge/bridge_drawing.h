#pragma once
// 平面展图保存数据 of the bridge screen: every pier of the bridge drawn into the project's plan
// drawing (cap beams and columns, pile caps, axes, pier number and station) and listed in the
// coordinate list 计算结果/【name】坐标.csv.

#include "bridge/pier.h"

#include <filesystem>
#include <string>

namespace qv::engine {
class Progress;
}

namespace qv::bridge {

inline constexpr const char* kSaveBridgeQuestion = "您确定把【桥盖梁墩柱承台】加载到平面图中并保存吗？";

/// Layers of the bridge drawing (numbers of SetLayer).
inline constexpr int kCapLayer = 7; ///< 桥盖梁垫石柱: cap beams, columns, pads
inline constexpr int kPileCapLayer = 8; ///< 桥承台桩基: pile caps, piles
inline constexpr int kAxisLayer = 9; ///< 桥轴线
inline constexpr int kLabelLayer = 12; ///< 桥桩序号

/// The coordinate list of the bridge `name` in `resultFolder`: 【name】坐标.csv.
std::filesystem::path CoordinateListPath(const std::filesystem::path& resultFolder, std::string_view name);

/// The coordinate list lines of one pier: the pier line, the 8 cap-beam corners, the 4 columns and,
/// with the pile cap, its 8 corners. `number` is the pier's number.
std::vector<std::string> PierListLines(
    const PierLayout& layout, double stationM, double number, std::string_view prefix);

struct BridgeDrawingOutcome {
    enum class End {
        Drawn, ///< every pier drawn and listed; `saved` tells whether the drawing was saved
        Refused, ///< a message stopped the run before anything was written (`refusal`)
        NotOpened, ///< the plan drawing was not opened (no CAD application, or the user stopped)
        OutOfRange, ///< a pier outside the alignment ended the run silently; the list keeps its rows
        NotWritten, ///< the coordinate list could not be written (told)
    };
    End end = End::Drawn;
    Refusal refusal;
    std::filesystem::path list; ///< the coordinate list, once created
    bool saved = false;
};

/// Opens the plan drawing, checks the boxes as the stepping buttons do, then draws and lists every
/// pier. `progress` counts the piers; each step's text is the pier's station text.
BridgeDrawingOutcome RunBridgeDrawing(
    const BridgeTexts& texts, const DrawingPlaces& places, engine::UserPort& user, engine::Progress& progress);

} // namespace qv::bridge
