#pragma once
// The work of the subgrade and pavement screen 路基 without its window: the opening range, the
// section view of one station and its stepping, the side-stake table 路基批量k [a--b].csv and the
// break-point table 断面变化点批量k [a--b].csv.

#include "engine/mxk.h"
#include "engine/progress.h"
#include "engine/station_ranges.h"
#include "engine/station_steps.h"
#include "engine/user_port.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv::earthwork {

/// The message of a station range that cannot be walked (title "错误提示").
inline constexpr const char* kMissingRangeText = "缺少起终点桩号和桩间距数据，请重新输入！";
inline constexpr const char* kSubgradeErrorTitle = "错误提示";
inline constexpr const char* kStakesDoneText = "路基批量计算完毕，请自行查看表格！";
inline constexpr const char* kBreaksDoneText = "断面变化点批量计算完毕，请自行查看表格！";
inline constexpr const char* kSubgradeQuitQuestion = "你确定要退出本应用程序吗？请保存好数据哦！";
/// Z of a stake on a side whose cross-section tables do not reach the station.
inline constexpr const char* kOutsideSectionText = "横断面超限！";

/// What the screen shows when it opens.
struct SubgradeOpening {
    engine::CommonRange range;
    std::string rangeLabel; ///< Label1: "【first～last】", empty when alignment and profile do not overlap
    std::string firstStation; ///< PD and PQ, plain number text
    std::string lastStation; ///< PZ
};

/// Learns the common range (PointAtStation(0, 0, 0), ElevationAt(0)), tells the user when the
/// alignment and the profile have no station in common, and proposes the batch range.
SubgradeOpening RunOpening(engine::Mxk& mxk, const std::string& prefix, engine::UserPort& user);

/// The labels of the section view, each empty when not shown.
struct SectionView {
    std::string station; ///< PK
    std::array<std::string, 7> elevations; ///< BZ1 … BZ7: left e3, e2, e1, centre h, right e1, e2, e3
    std::array<std::string, 8> widths; ///< BL1 … BL8: left w3, w2, w1, W, right w1, w2, w3, W
    std::array<std::string, 2> slopes; ///< BI1, BI2: the band-2 slopes with "%"

    /// The 18 texts in the order PK, BZ1 … BZ7, BL1 … BL8, BI1, BI2.
    std::vector<std::string> Texts() const;
};

/// The section view at `station`. A side whose tables do not reach the station keeps its labels
/// empty; a station outside the profile shows "竖曲线超限！" for every elevation.
SectionView ViewSection(engine::Mxk& mxk, double station, const std::string& prefix);

/// The station `step` back (forward = false) or forward from `station`; a step that would leave
/// `range` keeps the station.
double StepSection(double station, double step, bool forward, const engine::CommonRange& range);

/// The station range of the batches as the boxes PQ, PZ, PJJ hold it (an empty box: nullopt).
struct SubgradeRange {
    std::optional<double> firstStationM; ///< PQ
    std::optional<double> lastStationM; ///< PZ
    double stepM = 0; ///< PJJ
};

/// The nine side-stake offset boxes, in the order LZ4, LZ3, LZ2, LZ1, LZY, LY1, LY2, LY3, LY4.
using StakeOffsets = std::array<std::optional<double>, 9>;
/// The stations of `range`, or nullopt after telling the user why it cannot be walked: first the
/// boxes' check (PQ and PZ filled, PJJ ≠ 0, PZ > PQ), then the refusals of the station walk.
std::optional<engine::StationSteps> WalkRange(const SubgradeRange& range, engine::UserPort& user);

/// One half of the cross-section at a station, as CrossSectionAt(station, ∓100.001) leaves it.
struct HalfSection {
    engine::SectionCover cover = engine::SectionCover::TableShort;
    double centre = 0; ///< the centre elevation the call gave (0 outside the profile)
    bool profileOut = false; ///< the station lies outside the profile
    engine::SectionResult result; ///< the half's values; only when `cover` is Defined
    bool Defined() const { return cover == engine::SectionCover::Defined; }
};
/// The left half for `left`, else the right half.
HalfSection ReadHalfSection(engine::Mxk& mxk, double station, bool left);

/// Their defaults: -13, -12.25, -6, -1, 0, 1, 6, 12.25, 13.
StakeOffsets DefaultStakeOffsets();

/// A batch table's input.
struct SubgradeTableRequest {
    SubgradeRange range;
    double layerThicknessM = 0; ///< PH, subtracted from every elevation written
    StakeOffsets offsetsM = DefaultStakeOffsets(); ///< the side-stake table's offsets (negative: left)
    std::string prefix = "K";
    std::filesystem::path resultFolder; ///< the project's 计算结果
};

/// How a batch table ended.
struct SubgradeTableOutcome {
    enum class End {
        Refused, ///< told why; nothing written
        Completed, ///< every station has its row; told
        Stopped, ///< the table ended early, silently
        Failed, ///< a write failed; told
    };
    End end = End::Refused;
    std::filesystem::path file; ///< the table (empty when refused)
    std::int64_t rows = 0;
};

/// 批量计算中边桩: the side-stake table. Refused ranges and failed writes are told; a station
/// outside the alignment ends the table silently; a completed table is told.
SubgradeTableOutcome RunSideStakes(
    const SubgradeTableRequest& request, engine::Mxk& mxk, engine::UserPort& user, engine::Progress& progress);

/// 断面变化点计算: the break-point table. Ends silently at a station outside the alignment or where
/// either side's cross-section is not defined.
SubgradeTableOutcome RunBreakPoints(
    const SubgradeTableRequest& request, engine::Mxk& mxk, engine::UserPort& user, engine::Progress& progress);

} // namespace qv::earthwork
