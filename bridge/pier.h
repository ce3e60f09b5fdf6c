#pragma once
// The work of the bridge substructure screen 桥梁 without its window: the record of a bridge, the
// cap beams, columns and pile caps of one pier, stepping from pier to pier and saving a record.

#include "bridge/piers.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv::engine {
class Mxk;
class UserPort;
} // namespace qv::engine

namespace qv::bridge {

inline constexpr const char* kBridgeRecordFileName = "桥梁参数.txt";
inline constexpr const char* kMissingCapColumnText = "缺少数据，请检查盖梁、墩柱数据的完整性！";
inline constexpr const char* kMissingPileCapText = "缺少数据，请检查承台数据的完整性！";
inline constexpr const char* kMissingStepText = "您输入的数据有空缺，检查数据的完整性！";
inline constexpr const char* kEndSkewText = "斜做角β、γ不能为0°或180°！";

/// The input boxes of the screen in record order.
enum class BridgeBox { KM, KQ, KZ, KJ, KX, J1, J2, J3, A1, B1, c1, J4, A2, B2, c2, J5, J6, J7, A3, B3, c3 };
inline constexpr std::size_t kBridgeBoxCount = 21;
/// The boxes' objectNames, in record order.
inline constexpr std::array<const char*, kBridgeBoxCount> kBridgeBoxNames = { "KM", "KQ", "KZ", "KJ", "KX", "J1", "J2",
    "J3", "A1", "B1", "c1", "J4", "A2", "B2", "c2", "J5", "J6", "J7", "A3", "B3", "c3" };

/// The texts of the boxes, exactly as typed, and the pile-cap switch (承台): one bridge record.
struct BridgeTexts {
    std::array<std::string, kBridgeBoxCount> boxes;
    bool pileCap = false;

    std::string& operator[](BridgeBox box) { return boxes[static_cast<std::size_t>(box)]; }
    const std::string& operator[](BridgeBox box) const { return boxes[static_cast<std::size_t>(box)]; }
};

/// The record line: the 21 texts each followed by ",", then "1" or "0" for the pile cap.
std::string BridgeRecordLine(const BridgeTexts& texts);
/// A record line read back: missing fields are empty, extra fields ignored; the pile cap is on
/// when field 22 reads as the number 1.
BridgeTexts ParseBridgeRecord(std::string_view line);

/// A cap beam or a pile cap: two equal blocks on the pier axis, one each side of the route.
struct CapShape {
    double skewDmmss = 90; ///< α: pier axis against the route tangent
    double leftEndSkewDmmss = 90; ///< β: end faces of the left block against the pier axis
    double rightEndSkewDmmss = 90; ///< γ: end faces of the right block
    double gapM = 0; ///< a: pier centre to the inner end of each block
    double lengthM = 0; ///< b: length of each block along the axis
    double widthM = 0; ///< c: width square to the axis
};

/// The four columns on one line through the pier centre.
struct ColumnLine {
    double skewDmmss = 90; ///< α of the column line
    double offsetM = 0; ///< a: pier centre to each inner column
    double spacingM = 0; ///< b: inner to outer column on the same side
    double diameterM = 0; ///< d
};

/// The boxes read as numbers.
struct BridgeRequest {
    std::string name;
    double firstStationM = 0;
    double lastStationM = 0;
    double spacingM = 0;
    double firstNumber = 0;
    CapShape capBeam;
    ColumnLine columns;
    std::optional<CapShape> pileCap; ///< only with the pile cap on
};
BridgeRequest ReadBridgeRequest(const BridgeTexts& texts);

/// Corners 1 to 8 of a cap (1, 3, 5, 7 forward; 1, 2 at the outer end of the left block, 3, 4 at
/// its inner end, 5, 6 at the inner end of the right block, 7, 8 at its outer end) and the ends of
/// its axis (Q1, Q4).
struct CapCorners {
    std::array<SurveyPoint, 8> corners;
    SurveyPoint axisStart;
    SurveyPoint axisEnd;
};
/// The cap of `shape` about `centre` on a route of tangent azimuth `azimuthRad`.
CapCorners CapCornersAt(SurveyPoint centre, double azimuthRad, const CapShape& shape);
/// Column centres 0 to 3, from the left outer to the right outer column.
std::array<SurveyPoint, 4> ColumnCentres(SurveyPoint centre, double azimuthRad, const ColumnLine& columns);

/// One pier as the screen shows it.
struct PierLayout {
    PierCentre centre;
    std::string xText; ///< X0, or "平曲线超限！"
    std::string yText; ///< Y0
    std::string azimuthText; ///< M0: the engine's azimuth text
    std::string elevationText; ///< Z0: the engine's elevation text (may be "竖曲线超限！")
    CapCorners capBeam;
    std::array<SurveyPoint, 4> columns {};
    std::optional<CapCorners> pileCap;
};
/// The pier at `stationM`: centre, elevation and azimuth from the engine, then the cap beam,
/// columns and (when asked for) pile cap about the centre.
PierLayout ComputePierLayout(engine::Mxk& mxk, double stationM, const BridgeRequest& request);

/// The 44 box texts of a pier in the order X0, Y0, Z0, M0, X1, Y1 … X8, Y8, X10, Y10 … X13, Y13,
/// X21, Y21 … X28, Y28: coordinates with 4 decimals; the point boxes empty off the alignment,
/// the pile-cap boxes empty without the pile cap.
std::vector<std::string> PierBoxTexts(const PierLayout& layout);
/// The objectNames of those boxes, in the same order.
std::vector<std::string> PierBoxNames();

/// What the stepping buttons check: the empty boxes (KM may be empty), then the spacing and the
/// end-face skews (sine 0). Nullopt when the pier can be computed.
std::optional<Refusal> PierRefusal(const BridgeTexts& texts);

/// The pier at `stationM` after the stepping buttons' checks (a refusal is shown).
std::variant<PierLayout, Refusal> RunPier(
    const BridgeTexts& texts, double stationM, engine::Mxk& mxk, engine::UserPort& user);

/// A step of 上一桩号 / 下一桩号.
struct PierStep {
    double stationM = 0;
    std::string stationText; ///< QZH
    std::string numberText; ///< QXH
    PierLayout layout;
};
/// Steps from `currentM` one pier forward or back (staying on the first or last pier) and computes
/// the pier there, after the stepping buttons' checks.
std::variant<PierStep, Refusal> RunPierStep(
    const BridgeTexts& texts, double currentM, bool forward, engine::Mxk& mxk, engine::UserPort& user);

/// 记录: checks the boxes (the pile cap's only when it is on; when it is off they are saved empty),
/// then appends the record line to `recordFile` and says so. False when refused or not written.
bool RunSaveBridgeRecord(BridgeTexts texts, const std::filesystem::path& recordFile, engine::UserPort& user);

} // namespace qv::bridge
