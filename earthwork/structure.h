#pragma once
// The work of the structures screen 结构 without its window: a structure on the route (barrel and
// wing walls at a station), the project's list of structures in 参数文件/结构物参数.txt, the
// coordinate table 结构物坐标[K…].csv, the structures drawn into the plan drawing, and the slope tool.

#include "earthwork/structure_geometry.h"
#include "engine/user_port.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::engine {
class Mxk;
}
namespace qv::drawing {
class CadConnection;
}

namespace qv::earthwork {

/// The structure record file's name in the project's 参数文件.
inline constexpr std::string_view kStructureRecordFileName = "结构物参数.txt";

inline constexpr std::string_view kExtraAngleGapText = "您输入的数据斜斜角有空缺，检查数据的完整性！";
inline constexpr std::string_view kCalculatedText = "结构物坐标计算完毕，请自行展图或保存！";
inline constexpr std::string_view kRecordGapText = "缺少数据，请检查数据的完整性！";
inline constexpr std::string_view kRecordAddedText = "添加完毕！";
inline constexpr std::string_view kTableSavedText = "结构物坐标保存完毕，请自行查看表格！";
inline constexpr std::string_view kNoAlignmentText = "请检查项目的平曲线参数！";
inline constexpr std::string_view kNoPlanDrawingQuestion = "平面图不存在，请点击【平面图绘制】！";
inline constexpr std::string_view kSavePlanQuestion = "您确定把结构物加载到平面图中并保存吗？";
inline constexpr std::string_view kSlopeAngleText = "轴线右夹角范围:0<夹角>180，请检查并重新输入！";

/// The boxes of one structure as typed (kept as text: the record file stores them unchanged).
struct StructureInputs {
    std::string station; ///< PK: where the axis crosses the centre line
    std::string skew; ///< PJ: α, D.MMSS
    std::string leftEnd; ///< PJJ: β (DoubleSkew only)
    std::string rightEnd; ///< PJJJ: γ (DoubleSkew only)
    std::string turn; ///< PJJJJ: θ
    std::string leftWingLine; ///< PJ1: δ (DoubleSkew only)
    std::string rightWingLine; ///< PJ2: ε (DoubleSkew only)
    std::string left; ///< A1: a (m)
    std::string right; ///< B1: b (m)
    std::string leftWing; ///< c1: c (m)
    std::string rightWing; ///< d1: d (m)
    std::string width; ///< E1: e (m)
    StructureMode mode = StructureMode::Skew;
};

/// A record line: fields 0 to 11 into the boxes in record order, field 12 the mode (1 Skew, 2 Square,
/// anything else DoubleSkew). Fields a hand-edited line lacks read empty.
StructureInputs ParseStructureRecord(std::string_view line);
/// The record line of `inputs`: the twelve texts and the mode number joined by ",".
std::string StructureRecordLine(const StructureInputs& inputs);

/// The names of the twelve points in table order, and the boxes that show each (X box, Y box).
inline constexpr std::array<std::string_view, 12> kStructurePointNames = { "左前", "左中", "左后", "右前", "右中",
    "右后", "八左前1", "八左中2", "八左后3", "八右前4", "八右中5", "八右后6" };
inline constexpr std::array<std::array<std::string_view, 2>, 12> kStructurePointBoxes
    = { { { "X1", "Y1" }, { "X5", "Y5" }, { "X2", "Y2" }, { "X3", "Y3" }, { "X6", "Y6" }, { "X4", "Y4" },
        { "BX1", "BY1" }, { "BX2", "BY2" }, { "BX3", "BY3" }, { "BX4", "BY4" }, { "BX5", "BY5" }, { "BX6", "BY6" } } };

/// The twelve points in table order.
std::array<PlanePoint, 12> TableOrder(const StructurePoints& points);

/// What a computation shows and keeps.
struct StructureCalculation {
    /// The message that stopped the computation (already told); nullopt when it ran to its end.
    std::optional<std::string> refusal;
    bool centreShown = false; ///< the centre boxes below were filled (the gap check passed)
    std::string x0, y0, z0, azimuth; ///< X0, Y0, Z0, TX
    /// The 24 point texts in table order (X, Y of each point, four decimals); all empty unless computed.
    std::array<std::string, 24> texts;
    bool computed = false; ///< the points were computed
    // Of a computed structure, for the table and the drawing:
    double stationM = 0;
    double skewDmmss = 0; ///< the number in PJ
    PlanePoint centre; ///< C: the X0 and Y0 texts read back
    double tangentRad = 0; ///< φ
    StructurePoints points; ///< rounded to four decimals, as the boxes show them
};

/// The computation: the gap check, the centre from the alignment, the checks of the angles, then
/// the points. A station outside the alignment fills the centre boxes with the engine's texts and
/// computes nothing, without a message.
StructureCalculation CalculateStructure(const StructureInputs& inputs, engine::Mxk& mxk, engine::UserPort& user);
/// 计算: the computation, then the completion message when it computed.
StructureCalculation RunStructureCalculation(const StructureInputs& inputs, engine::Mxk& mxk, engine::UserPort& user);

/// The range label "【平:first～last】" of the alignment; a project without an alignment range is
/// told (错误提示) and gives an empty label.
std::string StructureRangeLabel(engine::Mxk& mxk, engine::UserPort& user);

/// The lines of the record file; nullopt when there is no record file.
std::optional<std::vector<std::string>> ReadStructureRecords(const std::filesystem::path& recordFile);

/// How 记录 ended.
struct RecordOutcome {
    std::optional<std::string> refusal; ///< the message that stopped the writing
    bool written = false; ///< the record was appended
    bool reload = false; ///< the list is to be reloaded with its last item chosen
};

/// 记录: checks the fields of the mode, then appends the record (the four extra angles empty in
/// modes Skew and Square) to `recordFile`. A gap among the extra angles of DoubleSkew ends there; a
/// gap among the common fields still reloads the list.
RecordOutcome RunAddStructureRecord(
    const StructureInputs& inputs, const std::filesystem::path& recordFile, engine::UserPort& user);

/// The table's name for the station: "结构物坐标[" + StationTextFixed + "].csv".
std::string StructureTableName(double stationM, std::string_view prefix);

/// 保存: writes the table for the structure at `stationM` with the 24 point texts as they stand
/// into `resultFolder`, replacing a table of that name. The written path, or nullopt when the
/// write failed (told).
std::optional<std::filesystem::path> RunSaveStructureTable(double stationM, std::string_view prefix,
    const std::array<std::string, 24>& texts, const std::filesystem::path& resultFolder, engine::UserPort& user);

/// How 平面展图 ended.
struct StructurePlanOutcome {
    /// The computation of each structure, in order (empty when another drawing was running).
    std::vector<StructureCalculation> calculations;
    bool drawn = false; ///< at least one structure was drawn
    std::optional<std::filesystem::path> saved; ///< the plan drawing, when saved
    /// Structures left out: refused by a message, or at a station outside the alignment.
    std::size_t skipped = 0;
    /// Why nothing was drawn or saved when that was not the user's choice (the busy or missing-
    /// drawing texts, a failed connection or drawing).
    std::optional<std::string> stop;
};

/// 平面展图 for each of `structures`: computes them (without the completion message), re-opens the
/// plan drawing `planDrawing` (or, when it is missing, asks whether to go on in the open drawing)
/// and draws each computed one: barrel and wing walls on layer 5, the axis on layer 6, the station
/// label with its leader; then zooms to extents and saves when the user agrees.
StructurePlanOutcome RunStructurePlan(const std::vector<StructureInputs>& structures, engine::Mxk& mxk,
    drawing::CadConnection& cad, const std::filesystem::path& planDrawing, engine::UserPort& user);

/// What the slope tool shows.
struct SlopeOutcome {
    std::string run; ///< Text4: RoundText(h·m / sin angle, 3)
    bool angleReset = false; ///< the angle was out of range (told) and is to read "90"
};

/// The slope tool over the texts of 高差 h, 坡比 m and 夹角 (D.MMSS). An angle not above 0 and
/// below 180 is told and replaced by 90.
SlopeOutcome RunSlope(std::string_view height, std::string_view ratio, std::string_view angle, engine::UserPort& user);

/// The angle the slope tool puts back after an out-of-range angle.
inline constexpr std::string_view kSlopeDefaultAngle = "90";

} // namespace qv::earthwork
