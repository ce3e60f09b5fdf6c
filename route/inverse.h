#pragma once
// The work of the inverse-station screen without its window: measured-point files, the single
// inverse and the batch table 批量反算k.csv.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::engine {
class Mxk;
}

namespace qv::route {

/// One measured point: name as in the file, X north, Y east, Z elevation (metres).
struct MeasuredPoint {
    std::string name;
    double x = 0;
    double y = 0;
    double z = 0;
};

/// A measured-point file as loaded: every line (for the list) and the points of the lines that
/// hold one. A line holds a point when it has at least five comma-separated fields
/// (name, code, Y, X, Z) and Y and X begin with a number (Z is read by its leading number, so an
/// empty Z is 0); other lines (empty ones included) are listed but not computed, and their
/// 1-based numbers are kept so the user can be told.
struct PointFile {
    std::vector<std::string> lines;
    std::vector<MeasuredPoint> points;
    std::vector<std::int64_t> incompleteLines;
};

/// The format hint shown before the file dialog.
std::string PointFileHint();

/// The file dialog's filter, as the file chooser service takes it.
inline constexpr const char* kPointFileFilter = "测量数据文件(*.dat);;文本文件(*.txt)";

/// True when the last three characters of `name` are exactly "dat" or "txt" (capitals refused).
bool IsSupportedPointFileName(std::string_view name);

/// Reads a measured-point file (GBK text). Empty error text on success.
struct PointFileReading {
    PointFile file;
    std::string error;
};
PointFileReading ReadPointFile(const std::filesystem::path& path);

/// The message telling which lines were left out, or empty when every line holds a point.
std::string IncompleteLinesText(const PointFile& file);

/// The X (field 3) and Y (field 2) texts of a listed line, as typed; nullopt when the line has
/// fewer than four fields.
struct LineCoordinates {
    std::string x;
    std::string y;
};
std::optional<LineCoordinates> ListLineCoordinates(std::string_view line);

/// The number of decimals read from the decimals box: its leading number, whole part.
int DecimalsFromText(std::string_view text);
/// True for the decimals the result texts can be written with (0 to 6).
bool DecimalsSupported(int decimals);

/// The text shown in the result fields of a point the inverse cannot place on the route.
inline constexpr const char* kNotPlacedText = "无法反算！";

/// Reads the alignment's current range into the engine (PointAtStation(0, 0, 0)): the inverse walk
/// starts from its first station, and elements added since the project was chosen may have moved it.
/// False when the alignment has no element: the engine has said so once, and no point can be
/// placed (a walk would repeat the message at every pass, a batch at every point).
bool LearnAlignmentRange(engine::Mxk& mxk);

/// Station and offset texts of one inverse: station as StationTextFixed of the station rounded to
/// `decimals`, offset as RoundText(offset, decimals); both kNotPlacedText when the point cannot be
/// placed. `decimals` must be supported.
struct InverseTexts {
    std::string station;
    std::string offset;
    std::string elevation; ///< the design centre-line elevation text of the engine
    bool placed = false;
};
InverseTexts InverseSingle(engine::Mxk& mxk, double x, double y, int decimals, const std::string& prefix);
/// The texts of a point that cannot be placed: kNotPlacedText in every field.
InverseTexts NotPlacedTexts();

/// Called after every point: points done, total and the point.
using InverseProgressFn = std::function<void(std::int64_t done, std::int64_t total, const MeasuredPoint& point)>;

struct InverseBatchOutcome {
    std::optional<std::string> refusal; ///< nothing written; the message ("错误提示")
    std::filesystem::path file;
    std::int64_t rows = 0;
    std::string writeProblem; ///< rows left out or a write that failed part-way
};

/// Writes "批量反算k.csv" (first free k) into `resultFolder`: the header and one row per point
/// (the alignment's range is learnt first).
InverseBatchOutcome RunInverseBatch(engine::Mxk& mxk, const std::vector<MeasuredPoint>& points, int decimals,
                                    const std::string& prefix, const std::filesystem::path& resultFolder,
                                    const InverseProgressFn& progress = {});

/// The closing message of a batch.
inline constexpr const char* kInverseBatchDoneText = "批量反算计算完毕，请自行查看表格！";

} // namespace qv::route
