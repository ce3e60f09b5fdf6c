/*
 * Reads measured-point files into named X/Y/Z points, turns coordinates into station and offset
 * texts through the engine's inverse walk, and writes the batch table. ParsePointFile puts each
 * decoded line into exactly one of three lists: not-GBK, point or incomplete. LoadPointFile tells
 * the user about the first and last of these lists and still hands the file on. RunSingleInverse
 * and RunInverseBatch both check the decimals and learn the alignment range before calling
 * InverseSingle. InverseSingle runs the walk and then reads its result back from the same Mxk.
 */
#include "route/inverse.h"

#include "engine/mxk.h"
#include "engine/station_ranges.h"
#include "engine/text.h"
#include "files/number_reading.h"
#include "files/result_names.h"
#include "files/result_table.h"
#include "files/text_file.h"

#include <cctype>
#include <cmath>

namespace qv::route {

namespace {

// Message titles: kHint for refused decimals and the batch's closing message, kErrorTitle for
// missing coordinates and for read and write failures.
constexpr const char* kHint = "提示";
constexpr const char* kErrorTitle = "错误提示";

// Splits at every comma with no trimming or quoting, and the views point into `line`, so `line`
// must outlive them. An empty line gives one empty field, and "1,,5," gives four fields: "1", "",
// "5" and "".
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const auto comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

/// True when the text, after blanks, begins like a number: a sign is optional, then a digit or a
/// point followed by a digit.
bool BeginsWithNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    // So " -12", "+.5" and "3abc" pass, while "", "-", "." and "e5" do not.
    return digit(i) || (i < text.size() && text[i] == '.' && digit(i + 1));
}

std::optional<MeasuredPoint> PointOfLine(std::string_view line)
{
    const auto fields = SplitFields(line);
    // A point measured without its elevation still has a station and an offset: its Z reads 0.
    if (fields.size() < 5 || !BeginsWithNumber(fields[2]) || !BeginsWithNumber(fields[3]))
        return std::nullopt;
    // The file order is Y before X, so "P1,,3500.25,4200.5,12" gives x 4200.5 and y 3500.25. The
    // code in field 1 is never read, and fields past the fifth are ignored.
    return MeasuredPoint { std::string(fields[0]), files::LeadingNumber(fields[3]), files::LeadingNumber(fields[2]),
        files::LeadingNumber(fields[4]) };
}

} // namespace

// Three sample lines in the expected field order, each ended by CR LF, then three trailing spaces.
std::string PointFileHint()
{
    std::string hint = "反算坐标txt文本、dat数据格式如下:     \r\n";
    for (int i = 0; i < 3; ++i)
        hint += "序号,(编码),Y,X,Z            \r\n";
    return hint + "   ";
}

bool IsSupportedPointFileName(std::string_view name)
{
    if (name.size() < 3)
        return false;
    // Only the last three bytes are compared, lower-cased, so "a.TXT" passes, and so does a name
    // ending in "mytxt" that has no dot.
    std::string tail(name.substr(name.size() - 3));
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == "dat" || tail == "txt";
}

PointFileReading ReadPointFile(const std::filesystem::path& path)
{
    // On a read failure `file` keeps its defaults (no lines, no points) and only `error` is set.
    PointFileReading reading;
    const files::BytesResult raw = files::ReadBytes(path);
    if (raw.status != files::FileStatus::Ok) {
        reading.error = files::ReadFailureText(path, raw.status, raw.detail);
        return reading;
    }
    reading.file = ParsePointFile(raw.bytes);
    return reading;
}

PointFile ParsePointFile(std::string_view bytes)
{
    PointFile file;
    files::LinesResult lines = files::DecodeLines(bytes);
    file.lines = std::move(lines.lines);
    file.utf8 = lines.utf8;
    std::int64_t number = 0;
    for (const auto& line : file.lines) {
        ++number;
        // A byte that is not GBK decodes as U+FFFD, which no GBK file can hold.
        if (line.find("\uFFFD") != std::string::npos)
            file.notGbkLines.push_back(number);
        else if (auto point = PointOfLine(line))
            file.points.push_back(std::move(*point));
        else
            file.incompleteLines.push_back(number);
    }
    return file;
}

namespace {

// Up to ten line numbers joined by "、", and how many there are when more.
std::string LineNumbers(const std::vector<std::int64_t>& numbers)
{
    // With 12 numbers the text lists the first ten and then "等12行". With ten or fewer it lists
    // only the numbers.
    constexpr std::size_t kListed = 10;
    std::string text;
    for (std::size_t i = 0; i < numbers.size() && i < kListed; ++i) {
        if (i > 0)
            text += "、";
        text += std::to_string(numbers[i]);
    }
    if (numbers.size() > kListed)
        text += "等" + std::to_string(numbers.size()) + "行";
    return text;
}

} // namespace

std::string IncompleteLinesText(const PointFile& file)
{
    // Empty when every line held a point or was not GBK, and LoadPointFile then shows no message
    // for it.
    if (file.incompleteLines.empty())
        return {};
    return "第" + LineNumbers(file.incompleteLines) + "行不是完整的点数据（点号,编码,Y,X,Z），这些行不参加反算！";
}

std::string NotGbkLinesText(const PointFile& file)
{
    // With no bad lines, a file detected as UTF-8 still gets a warning about its Chinese names. A
    // plain GBK file gives empty text.
    if (file.notGbkLines.empty()) {
        if (!file.utf8)
            return {};
        return "该文件是UTF-"
               "8编码的文本，不是GBK文本，点号中的汉字会读错：请用文本编辑器另存为GBK（ANSI）编码后再打开！";
    }
    // When bad lines exist and the file is also UTF-8, the UTF-8 note goes into the same message.
    return "第" + LineNumbers(file.notGbkLines) + "行含有不是GBK编码的字节：该文件不是GBK文本"
        + (file.utf8 ? std::string("（是UTF-8编码）") : std::string())
        + "，请用文本编辑器另存为GBK（ANSI）编码后再打开。这些行不参加反算！";
}

std::optional<PointFile> LoadPointFile(const std::filesystem::path& file, engine::UserPort& user)
{
    // The name is checked before any read. The two data messages only warn: the file is still
    // returned, with the bad lines left out of `points` but kept in `lines`.
    if (!IsSupportedPointFileName(file.string())) {
        user.Message("警告", kUnsupportedFileText, engine::Icon::Critical);
        return std::nullopt;
    }
    PointFileReading reading = ReadPointFile(file);
    if (!reading.error.empty()) {
        user.Message(kErrorTitle, reading.error);
        return std::nullopt;
    }
    if (const std::string notGbk = NotGbkLinesText(reading.file); !notGbk.empty())
        user.Message(kDataHintTitle, notGbk);
    if (const std::string incomplete = IncompleteLinesText(reading.file); !incomplete.empty())
        user.Message(kDataHintTitle, incomplete);
    return std::move(reading.file);
}

std::optional<LineCoordinates> ListLineCoordinates(std::string_view line)
{
    // Unlike PointOfLine, four fields are enough and no number check is made, so the texts reach
    // the boxes exactly as typed.
    const auto fields = SplitFields(line);
    if (fields.size() < 4)
        return std::nullopt;
    return LineCoordinates { std::string(fields[3]), std::string(fields[2]) };
}

int DecimalsFromText(std::string_view text)
{
    // The !(< 1e6) form also sends NaN to -1. The whole part is taken toward zero: a leading
    // number of 2.9 gives 2, and -0.5 gives 0, which is supported.
    const double value = files::LeadingNumber(text);
    if (!(std::fabs(value) < 1e6))
        return -1;
    return static_cast<int>(std::trunc(value));
}

bool DecimalsSupported(int decimals)
{
    return decimals >= 0 && decimals <= 6;
}

InverseTexts NotPlacedTexts()
{
    InverseTexts texts;
    texts.station = texts.offset = texts.elevation = kNotPlacedText;
    return texts;
}

InverseTexts InverseSingle(engine::Mxk& mxk, double x, double y, int decimals, const std::string& prefix)
{
    // The walk leaves its result in the Mxk, which is read back only after InverseStation has run.
    mxk.InverseStation(x, y);
    const auto& result = mxk.inverseResult();
    if (!result.placed)
        return NotPlacedTexts();
    InverseTexts texts;
    texts.placed = true;
    // The station is rounded to text and read back, so the formatter gets the rounded value. For
    // example, 1234.56789 at 3 decimals becomes 1234.568 before StationTextFixed applies the
    // prefix.
    const double station = files::LeadingNumber(engine::RoundTo(files::LeadingNumber(result.station), decimals));
    texts.station = engine::StationTextFixed(station, prefix);
    texts.offset = engine::RoundTo(files::LeadingNumber(result.offset), decimals);
    texts.elevation = result.elevation;
    return texts;
}

std::optional<InverseTexts> RunSingleInverse(
    const SingleInverseRequest& request, engine::Mxk& mxk, engine::UserPort& user)
{
    // The checks run in this order, and each one is told and ends the run: missing X or Y first,
    // then unsupported decimals.
    if (!request.xM || !request.yM) {
        user.Message(kErrorTitle, kNoCoordinatesText);
        return std::nullopt;
    }
    if (!DecimalsSupported(request.decimals)) {
        user.Message(kHint, kDecimalsText);
        return std::nullopt;
    }
    // With no element the engine has already told the user. The not-placed texts are returned
    // rather than nullopt, so the result boxes show kNotPlacedText.
    if (!engine::LearnAlignmentRange(mxk))
        return NotPlacedTexts();
    return InverseSingle(mxk, *request.xM, *request.yM, request.decimals, request.prefix);
}

std::string PointProgressText(std::int64_t number, const MeasuredPoint& point)
{
    using engine::GeneralNumberText;
    return std::to_string(number) + ":" + GeneralNumberText(point.x) + "," + GeneralNumberText(point.y) + ","
        + GeneralNumberText(point.z);
}

InverseBatchOutcome RunInverseBatch(
    const InverseBatchRequest& request, engine::Mxk& mxk, engine::UserPort& user, engine::Progress& progress)
{
    InverseBatchOutcome outcome;
    // The decimals are checked before a result name is looked for, so refused decimals never reach
    // the file.
    if (!DecimalsSupported(request.decimals)) {
        user.Message(kHint, kDecimalsText);
        return outcome;
    }
    const auto path = files::FirstFreeResultPath(request.resultFolder, "批量反算", ".csv");
    if (!path) {
        user.Message(kErrorTitle, files::kNoFreeNameText);
        return outcome;
    }
    files::TableWriter table(*path);
    if (!table.Write(files::TableLine(
            { "序号", "点号", "实测X", "实测Y", "实测Z", "桩号", "边距", "设计中线高程", "偏距", "高差" }))) {
        user.Message(kErrorTitle, table.ErrorText());
        return outcome;
    }
    // `file` is set only once the header has been written, so an empty `file` marks a refused
    // batch.
    outcome.file = *path;
    // Without an element no point can be placed: the engine has said so once here, where a walk
    // per point would say it at every pass of every point.
    const bool canPlace = engine::LearnAlignmentRange(mxk).has_value();

    const auto total = static_cast<std::int64_t>(request.points.size());
    progress.Start(total);
    for (std::int64_t i = 0; i < total; ++i) {
        const auto& point = request.points[static_cast<std::size_t>(i)];
        const InverseTexts texts
            = canPlace ? InverseSingle(mxk, point.x, point.y, request.decimals, request.prefix) : NotPlacedTexts();
        // Outside the profile the elevation is a text, and so is the difference.
        std::string difference = texts.elevation;
        // The difference is measured minus design: Z 105.2 against an elevation of "100.0" gives
        // the rounded text of 5.2. A point that is not placed carries kNotPlacedText here as well.
        if (texts.placed && BeginsWithNumber(texts.elevation))
            difference = engine::RoundTo(point.z - files::LeadingNumber(texts.elevation), request.decimals);
        // Measured X, Y and Z are always written with 4 decimals, whatever request.decimals is. A
        // failed write ends the loop before progress steps for that point.
        if (!table.Write(files::TableLine({ files::RowNumber(i + 1), point.name, engine::RoundTo(point.x, 4),
                engine::RoundTo(point.y, 4), engine::RoundTo(point.z, 4), texts.station, texts.offset, texts.elevation,
                texts.offset, difference })))
            break;
        // Counts the rows the writer accepted. Lines the writer skipped are subtracted after the
        // flush.
        ++outcome.rows;
        progress.Step(i + 1, PointProgressText(i + 1, point));
    }
    // Flushed first, so the error text and skip count read next cover every row written.
    table.Flush();
    progress.Finish();
    std::string problem = table.ErrorText();
    // A write error takes precedence over the skipped-lines text, so only one problem is told.
    if (problem.empty() && table.SkippedLines() > 0)
        problem = table.SkippedText();
    outcome.rows -= table.SkippedLines();
    if (!problem.empty()) {
        outcome.incomplete = true;
        user.Message(kErrorTitle, problem);
    }
    // The closing message follows even after a problem was told. Only the early refusals above
    // skip it.
    user.Message(kHint, kInverseBatchDoneText);
    return outcome;
}

} // namespace qv::route
