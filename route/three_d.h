#pragma once
// The work of the 3D calculation screen without its window: the common station range, the single
// calculation, stepping, and the batch table of coordinates and elevations written to 计算结果.

#include "engine/progress.h"
#include "engine/station_ranges.h"
#include "engine/station_steps.h"
#include "engine/user_port.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qv::route {

/// The question of the quit button (title "提示").
inline constexpr const char* kQuitQuestion = "你确定要退出本应用程序吗？如果退出，请保存好数据哦";

/// What the screen shows on opening: the common range, its label and the proposed batch range.
struct ThreeDOpening {
    engine::CommonRange range;
    std::string rangeLabel;
    engine::ProposedRange proposed;
};

/// Learns the ranges of the project; when alignment and profile have no station in common, tells
/// the user so (engine::kNoOverlapText, title "错误提示").
ThreeDOpening OpenThreeD(engine::Mxk& mxk, const std::string& prefix, engine::UserPort& user);

/// What a calculation gives: plane coordinates, the centre-line elevation, or both.
enum class ThreeDMode { Coordinates, Elevation, ThreeD };

/// The boxes a single calculation fills; a box whose field is empty stays as it was.
struct SingleResult {
    std::optional<std::string> x, y, azimuth, z;
};

/// One station in `mode`: coordinates from PointAtStation(station, offset, skew), the elevation of
/// the centre line from ElevationAt(station). Out-of-range stations give the engine's texts.
SingleResult CalculateSingle(engine::Mxk& mxk, ThreeDMode mode, double station, double offset, double skewDmmss);

/// The station one step back (forward = false) or forward from `station`, staying in `range`:
/// a step that would leave the range keeps the station where it was.
double StepStation(double station, double step, bool forward, const engine::CommonRange& range);

/// A batch run's input.
struct BatchRequest {
    double first = 0; ///< a
    double last = 0; ///< b
    double offset = 0; ///< d, metres, square to the tangent
    double step = 0; ///< h, may be negative to run downwards
    ThreeDMode mode = ThreeDMode::Coordinates;
    std::string prefix = "K";
    std::filesystem::path resultFolder; ///< the project's 计算结果
};

/// How a batch run ended.
struct BatchOutcome {
    std::filesystem::path file; ///< the table written (empty when the run was refused: told)
    std::int64_t total = 0; ///< stations in the range
    std::int64_t rows = 0; ///< rows written
    bool stoppedOutOfRange = false;
    bool writeFailed = false; ///< a row could not be written or was left out (told): the table is incomplete
    /// The station for the end label: the last station of the run, or the one before the
    /// station at which the run stopped.
    double lastStation = 0;
};

/// Writes the batch table into the first free "批量坐标k [a--b].csv" of the result folder: a header
/// line and one row per station of the range, each field followed by ",", lines ended by CR LF,
/// in GBK. In modes Coordinates and 3D a station outside the alignment ends the run before its
/// row; in mode Elevation a station outside the profile writes its row and ends the run. A range
/// that cannot be walked, a first station outside the alignment (modes Coordinates and 3D) or the
/// profile (mode Elevation), no free name or a file that cannot be written is told (错误提示), the
/// first two before any file is made.
/// `progress` starts once the table is open and steps after every row.
BatchOutcome RunBatch(
    const BatchRequest& request, engine::Mxk& mxk, engine::UserPort& user, engine::Progress& progress);

/// The percentage label of the batch: "00.0" in mode Coordinates, two decimals in mode Elevation,
/// three in mode 3D, followed by "%".
int PercentDecimals(ThreeDMode mode);

} // namespace qv::route
