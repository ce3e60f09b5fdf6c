#pragma once
// The work of the bearing-pad and pile-group screen 支座桩基 without its window: the record of a
// bridge's pads and piles, the pads and piles of one pier, and 平面展图, which draws them for every
// pier into the project's plan drawing.

#include "bridge/piers.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv::engine {
class Progress;
}

namespace qv::bridge {

inline constexpr const char* kPadPileRecordFileName = "支座桩基参数.txt";
inline constexpr const char* kNothingChosenText = "支座垫石和群桩基础必须至少选择一个！";
inline constexpr const char* kMissingPadText = "您输入的【垫石】数据有空缺，检查数据的完整性！";
inline constexpr const char* kMissingPileText = "您输入的【群桩】基础数据有空缺，检查数据的完整性！";
inline constexpr const char* kUnequalListsText = "偏距a和心轴b的数据个数必须一一对应！";
/// 记录数据 says what the bridge screen's 记录 says for a missing box.
inline constexpr const char* kMissingRecordText = "缺少数据，请检查盖梁、墩柱数据的完整性！";
inline constexpr const char* kSavePadPileQuestion = "您确定把【垫石群桩】加载到平面图中并保存吗？";
inline constexpr const char* kPadCaption = "垫石序号";
inline constexpr const char* kPileCaption = "群桩序号";

/// The input boxes of the screen in record order.
enum class PadPileBox { KM, KQ, KZ, KJ, KX, J1, A1, B1, c1, d1, J2, A2, B2, d2 };
inline constexpr std::size_t kPadPileBoxCount = 14;
inline constexpr std::array<const char*, kPadPileBoxCount> kPadPileBoxNames
    = { "KM", "KQ", "KZ", "KJ", "KX", "J1", "A1", "B1", "c1", "d1", "J2", "A2", "B2", "d2" };

/// The texts of the boxes, exactly as typed: one pad and pile record.
struct PadPileTexts {
    std::array<std::string, kPadPileBoxCount> boxes;

    std::string& operator[](PadPileBox box) { return boxes[static_cast<std::size_t>(box)]; }
    const std::string& operator[](PadPileBox box) const { return boxes[static_cast<std::size_t>(box)]; }
};

/// The record line: the 14 texts joined by ",".
std::string PadPileRecordLine(const PadPileTexts& texts);
/// A record line read back: missing fields are empty, extra fields ignored.
PadPileTexts ParsePadPileRecord(std::string_view line);

/// The numbers of a list box, split at ";" (an empty entry reads 0).
std::vector<double> ListValues(std::string_view text);

/// One pad or pile position: offset a along the pier axis, distance b from it along the route.
struct Position {
    double offsetM = 0;
    double axisDistanceM = 0;
};

/// The pads of a bridge.
struct PadShape {
    double skewDmmss = 90; ///< α of the pier axis
    double widthM = 0; ///< c: along the pier axis
    double lengthM = 0; ///< d: along the route
};

/// A pad's corners G1 to G4 and its two centre lines (along the pier axis, along the route).
struct Pad {
    std::array<SurveyPoint, 4> corners;
    std::array<SurveyPoint, 2> acrossLine;
    std::array<SurveyPoint, 2> alongLine;
};
/// The pads of position `at` about `centre` in drawing order: left ahead, left back (only when
/// b ≠ 0), right ahead, right back (only when b ≠ 0).
std::vector<Pad> PadSet(SurveyPoint centre, double azimuthRad, const PadShape& shape, Position at);
/// The pile centres of position `at` in drawing order: left ahead, left back, right ahead, right
/// back; only left and right when b = 0. The pile rows run at `skewDmmss` to the route.
std::vector<SurveyPoint> PileCentres(SurveyPoint centre, double azimuthRad, double skewDmmss, Position at);

/// Which of the two the run draws.
struct PadPileChoice {
    bool pads = true; ///< 支座垫石
    bool piles = true; ///< 群桩基础
};

/// The pads (or piles) of every position at one station.
template <class Item>
struct AtStation {
    bool onAlignment = false;
    std::vector<Item> items;
};
/// The pads at `stationM` after the pad checks of 平面展图 (a refusal is shown).
std::variant<AtStation<Pad>, Refusal> RunPads(
    const PadPileTexts& texts, double stationM, engine::Mxk& mxk, engine::UserPort& user);
/// The pile centres at `stationM` after the pile checks; the radius is d/2.
std::variant<AtStation<SurveyPoint>, Refusal> RunPiles(
    const PadPileTexts& texts, double stationM, engine::Mxk& mxk, engine::UserPort& user);
/// The pile radius of the boxes (m).
double PileRadius(const PadPileTexts& texts);

struct PadPileOutcome {
    enum class End {
        Drawn, ///< drawn; `saved` tells whether the drawing was saved
        Refused, ///< a message stopped the run (`refusal`); what was drawn before stays, unsaved
        NotOpened, ///< the plan drawing was not opened
        OutOfRange, ///< a pier outside the alignment ended the run silently
    };
    End end = End::Drawn;
    Refusal refusal;
    bool saved = false;
};

/// Told, before each position is drawn, whether pads or piles are drawn and the position's number
/// (1-based) of `count`.
using PositionShown = std::function<void(const char* caption, std::size_t position, std::size_t count)>;

/// 平面展图: the pads, then the piles of every pier, as `choice` asks. `progress` counts the piers
/// of each kind (a pass each); each step's text is the pier's station text.
PadPileOutcome RunPadPileDrawing(const PadPileTexts& texts, PadPileChoice choice, const DrawingPlaces& places,
    engine::UserPort& user, engine::Progress& progress, const PositionShown& positionShown = {});

/// 记录数据: all 14 boxes must hold text; appends the record line to `recordFile` and says so.
bool RunSavePadPileRecord(const PadPileTexts& texts, const std::filesystem::path& recordFile, engine::UserPort& user);

} // namespace qv::bridge
