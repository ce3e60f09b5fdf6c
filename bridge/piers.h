#pragma once
// What both bridge screens share: the piers of a bridge (where they stand, their numbers, stepping
// from one to the next), the plane geometry around a pier centre, the refusals of unusable input,
// the record files of the bridges and the opening of the plan drawing they draw into.

#include "engine/station_steps.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv::drawing {
class CadConnection;
}
namespace qv::engine {
class Mxk;
class UserPort;
} // namespace qv::engine

namespace qv::bridge {

inline constexpr const char* kHintTitle = "提示";
inline constexpr const char* kErrorTitle = "错误提示";
inline constexpr const char* kZeroSpacingText = "墩间距不能为0！";
inline constexpr const char* kBadNameText = "项目名称不能含有逗号、斜杠或无法保存的字符！";
inline constexpr const char* kRecordAddedText = "添加完毕！";
inline constexpr const char* kNoElementsText = "请检查项目的平曲线参数！";
inline constexpr const char* kNoPlanDrawingQuestion = "平面图不存在，请点击【平面图绘制】！";
inline constexpr const char* kQuitQuestion = "你确定要退出本应用程序吗？如果退出，请保存好数据哦";
inline constexpr const char* kQuitTitle = "保存提示";

/// A message that stopped an action before it computed or wrote anything: the action has shown
/// it; the caller keeps it (the command line answers with it).
struct Refusal {
    std::string title;
    std::string text;
};

/// A point in survey coordinates (m): X north, Y east.
struct SurveyPoint {
    double x = 0;
    double y = 0;
    bool operator==(const SurveyPoint&) const = default;
};

/// The point `distanceM` from `from` along the azimuth `azimuthRad` (clockwise from north).
SurveyPoint Along(SurveyPoint from, double distanceM, double azimuthRad);
/// The midpoint of a and b.
SurveyPoint Midpoint(SurveyPoint a, SurveyPoint b);
/// Both coordinates rounded to 4 decimals (half to even), as points are drawn.
SurveyPoint Rounded4(SurveyPoint p);
/// x1, y1, x2, y2 … of `points` as drawing coordinates (east, north), each rounded to 4 decimals.
std::vector<double> DrawingCoordinates(std::initializer_list<SurveyPoint> points);

/// The route centre at a pier station: the point from the engine's 4-decimal texts and the
/// tangent azimuth; `onAlignment` false when the station lies outside the alignment.
struct PierCentre {
    bool onAlignment = false;
    SurveyPoint point;
    double azimuthRad = 0;
};
/// PointAtStation(station, 0, 90), read as above.
PierCentre PierCentreAt(engine::Mxk& mxk, double stationM);

/// Stations within this distance beyond the last (or before the first) pier still count as on it.
inline constexpr double kPierTolerance = engine::kStationReachTolerance;

/// The piers of a bridge: pier i (0-based) at first + i·spacing, numbered firstNumber + i; the
/// last pier is the last station not beyond the last pier station (within kPierTolerance).
struct PierSequence {
    engine::StationSteps stations;
    double firstNumber = 0;

    std::int64_t Count() const { return stations.count; }
    double Station(std::int64_t i) const { return stations.At(i); }
    double Number(std::int64_t i) const { return firstNumber + static_cast<double>(i); }
};
/// The piers from `firstM` to `lastM` every `spacingM`; refuses a spacing of 0 (kZeroSpacingText)
/// and the ranges the station walk refuses.
std::variant<PierSequence, Refusal> MakePierSequence(double firstM, double lastM, double spacingM, double firstNumber);

/// The station one pier on (forward) or back from `currentM`; a step past the last pier (or
/// before the first) keeps `currentM`, a step within kPierTolerance of it lands on it exactly.
double StepPier(double currentM, double firstM, double lastM, double spacingM, bool forward);
/// The number of the pier at `stationM`: firstNumber + floor((station − first) / spacing + 1e-9).
double PierNumberAt(double stationM, double firstM, double spacingM, double firstNumber);
/// A pier number as plain number text.
std::string PierNumberText(double number);
/// A pier station as the screens and the coordinate list show it: three decimals, with a "-"
/// before a negative station.
std::string PierStationText(double stationM, std::string_view prefix);

/// Refuses a pier spacing of 0 (kZeroSpacingText), with which the piers would never end.
std::optional<Refusal> SpacingRefusal(double spacingM);
/// Refuses a bridge name that cannot stand in a record line or a file name: a ",", "/" or "\", a
/// control character, or a character GBK cannot hold.
std::optional<Refusal> NameRefusal(std::string_view name);

/// The range label of the bridge screens, "【平:first～last】" with `prefix`, after learning the
/// alignment's range; nullopt (after kNoElementsText) when the project has no alignment.
std::optional<std::string> AlignmentRangeLabel(engine::Mxk& mxk, std::string_view prefix, engine::UserPort& user);

/// The lines of a bridge record file (none when it is missing).
std::vector<std::string> ReadRecordLines(const std::filesystem::path& file);
/// Appends `line` to the record file and says kRecordAddedText; when the write fails, says why
/// (错误提示) and gives false.
bool AppendRecordLine(const std::filesystem::path& file, std::string_view line, engine::UserPort& user);

/// Where a bridge drawing run draws and writes.
struct DrawingPlaces {
    engine::Mxk& mxk;
    drawing::CadConnection& cad;
    std::filesystem::path planDrawing; ///< the project's plan drawing
    std::filesystem::path resultFolder; ///< the project's 计算结果
};

/// Opens the plan drawing (a missing one asks kNoPlanDrawingQuestion: OK stops, Cancel draws into
/// the active drawing). False when drawing cannot go on.
bool OpenBridgePlan(const DrawingPlaces& places, engine::UserPort& user);
/// Zooms to extents, asks `saveQuestion` and on OK saves the active drawing as the plan drawing
/// (a failed save is told). True when saved.
bool FinishBridgePlan(const DrawingPlaces& places, std::string_view saveQuestion, engine::UserPort& user);

} // namespace qv::bridge
