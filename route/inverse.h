#pragma once
// The work of the inverse-station screen without its window: measured-point files, the single
// inverse and the batch table 批量反算k.csv.

#include "engine/progress.h"
#include "engine/user_port.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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
    /// Lines (1-based) holding bytes that are not GBK: listed, not computed (their names could not
    /// be written into the result table).
    std::vector<std::int64_t> notGbkLines;
    bool utf8 = false; ///< the file looks like UTF-8 text
};

/// The format hint shown before the file dialog (title kDataHintTitle).
std::string PointFileHint();
inline constexpr const char* kDataHintTitle = "数据提示";

/// The file dialog's filter, as the file chooser service takes it. Instruments write upper-case
/// names too, and some choosers match patterns case by case.
inline constexpr const char* kPointFileFilter = "测量数据文件(*.dat *.DAT);;文本文件(*.txt *.TXT)";

/// True when the last three characters of `name` are "dat" or "txt", in any case.
bool IsSupportedPointFileName(std::string_view name);

/// Reads a measured-point file (GBK text). Empty error text on success.
struct PointFileReading {
    PointFile file;
    std::string error;
};
PointFileReading ReadPointFile(const std::filesystem::path& path);
/// The same reading of a file's bytes.
PointFile ParsePointFile(std::string_view bytes);

/// The message telling which lines were left out, or empty when every line holds a point.
std::string IncompleteLinesText(const PointFile& file);
/// The message telling which lines hold bytes that are not GBK (or that the file is UTF-8 text), or
/// empty when the file is GBK text.
std::string NotGbkLinesText(const PointFile& file);

/// The message of a file whose name does not end in "dat" or "txt" (title "警告").
inline constexpr const char* kUnsupportedFileText = "不支持的文件格式，只支持txt、dat格式数据！";

/// Loads a measured-point file for the list and the batch. A name that is not supported
/// (kUnsupportedFileText) and a file that cannot be read (错误提示) are told and give nothing; lines
/// that hold no point are told (kDataHintTitle) and the file is loaded without them.
std::optional<PointFile> LoadPointFile(const std::filesystem::path& file, engine::UserPort& user);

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
/// The message of decimals that cannot be written (title "提示").
inline constexpr const char* kDecimalsText = "保留位数及格式参数只能是0，1，2，3，4，5，6！";

/// The text shown in the result fields of a point the inverse cannot place on the route.
inline constexpr const char* kNotPlacedText = "无法反算！";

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

/// The message of a single inverse without both coordinates (title "错误提示").
inline constexpr const char* kNoCoordinatesText = "反算的坐标数据为空！";

/// A single inverse as typed: X and Y (nothing for an empty box), the decimals and the prefix.
struct SingleInverseRequest {
    std::optional<double> xM;
    std::optional<double> yM;
    int decimals = 3;
    std::string prefix = "K";
};

/// The texts of one typed point. Both coordinates are needed (kNoCoordinatesText) and supported
/// decimals (kDecimalsText); otherwise told, and nothing computed. The alignment's current range is
/// read first (engine::LearnAlignmentRange): the inverse walk starts from its first station, and
/// elements added since the project was chosen may have moved it. Without an element the engine
/// has said so once and the point is not placed.
std::optional<InverseTexts> RunSingleInverse(
    const SingleInverseRequest& request, engine::Mxk& mxk, engine::UserPort& user);

/// The batch: the points, the decimals, the prefix and the result folder.
struct InverseBatchRequest {
    std::span<const MeasuredPoint> points;
    int decimals = 3;
    std::string prefix = "K";
    std::filesystem::path resultFolder;
};

struct InverseBatchOutcome {
    std::filesystem::path file; ///< empty when the batch was refused (told)
    std::int64_t rows = 0;
    bool incomplete = false; ///< rows left out or a write that failed part-way (told)
};

/// The current-item text of a point of a batch: its number, ":", then X, Y and Z as plain numbers.
std::string PointProgressText(std::int64_t number, const MeasuredPoint& point);

/// Writes "批量反算k.csv" (first free k) into the result folder: the header and one row per point
/// (the alignment's range is learnt first), then the closing message kInverseBatchDoneText.
/// Unsupported decimals (kDecimalsText), no free name or a file that cannot be written (错误提示)
/// are told and write nothing. `progress` steps after every point with PointProgressText.
InverseBatchOutcome RunInverseBatch(
    const InverseBatchRequest& request, engine::Mxk& mxk, engine::UserPort& user, engine::Progress& progress);

/// The closing message of a batch (title "提示").
inline constexpr const char* kInverseBatchDoneText = "批量反算计算完毕，请自行查看表格！";

} // namespace qv::route
