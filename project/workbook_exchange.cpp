/*
 * Shared cell readers for the workbook exchanges. They turn a worksheet cell (a number, typed
 * text, a station text like K1+234.567 or an angle text like 045°30′15.00″) into the numbers and
 * zero-padded texts that the parameter-file lines carry, mostly through the engine's text
 * conversions. NumbersReadable and SheetsReadable check a workbook before a conversion and tell
 * the user of the first problem. ElementChain carries each element's end point into the next row
 * through the engine's ElementPoint. AppendParameterLine(s) write the finished lines and record
 * the written files in an ExchangeOutcome.
 */
#include "project/workbook_exchange.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "files/gbk.h"
#include "files/text_file.h"

#include <algorithm>
#include <cmath>

namespace qv::project {

namespace {

// The D.MMSS text of an angle text. The conversion reads the digits of DDD°MM′SS.SS″ in a row, so
// minutes or seconds of one digit (45°3′5″) or degrees alone (90°) would shift every digit; they
// are first written with two digits each, which leaves a well-formed text as it is.
std::string AngleTextDms(std::string_view text)
{
    // A run is a maximal stretch of digits and points, so "045°30′15.00″" gives {"045", "30",
    // "15.00"} and the sign characters only separate runs.
    std::vector<std::string> parts; // the runs of digits and points
    bool inPart = false;
    for (char c : text) {
        const bool numeric = (c >= '0' && c <= '9') || c == '.';
        if (numeric && !inPart)
            parts.emplace_back();
        if (numeric)
            parts.back() += c;
        inPart = numeric;
    }
    // Degrees alone with a degree sign ("90°") get "0" minutes and seconds added, so the text is
    // treated as well formed and padded below.
    if (parts.size() == 1 && text.find("°") != std::string_view::npos)
        parts.insert(parts.end(), { "0", "0" });
    // Whole minutes of at most two digits; seconds of at most two digits before their point.
    const bool wellFormed = parts.size() >= 2 && parts.size() <= 3 && parts[1].size() <= 2
        && parts[1].find('.') == std::string::npos
        && (parts.size() == 2 || std::min(parts[2].find('.'), parts[2].size()) <= 2);
    // A malformed text, or any text with a minus sign, goes to the engine's conversion unchanged.
    if (!wellFormed || text.find('-') != std::string_view::npos)
        return engine::AngleTextToDmsText(text);
    // Degrees stay as written; minutes and seconds are padded to two integer digits. For example,
    // "45°3′5.5″" gives {"45", "3", "5.5"}, then "45" + "03" + "05.5" = "450305.5". Missing
    // seconds become "00". The well-formed check keeps integerDigits at 2 or less, so the padding
    // count cannot go negative.
    std::string digits = parts[0];
    for (std::size_t i = 1; i < 3; ++i) {
        const std::string part = i < parts.size() ? parts[i] : "0";
        const std::size_t integerDigits = std::min(part.find('.'), part.size());
        digits += std::string(2 - integerDigits, '0') + part;
    }
    return engine::AngleTextToDmsText(digits);
}

// A station text: an optional "-", a prefix of letters, kilometres, "+", metres (K1+234.567).
bool IsStationText(std::string_view text)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Only one leading minus is taken, and only before the prefix.
    if (text.starts_with('-'))
        text.remove_prefix(1);
    std::size_t i = 0;
    // The prefix is any run of characters other than digits, '+', '-' and '.'. It may be empty, so
    // "1+234" also counts.
    while (i < text.size() && !isDigit(text[i]) && text[i] != '+' && text[i] != '-' && text[i] != '.')
        ++i;
    const auto digits = [&] {
        const std::size_t first = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return i > first;
    };
    // Kilometre digits, '+' and metre digits must follow in that order, so "K1234" fails for lack
    // of '+' and "K1+" fails for lack of metres.
    if (!digits() || i >= text.size() || text[i++] != '+' || !digits())
        return false;
    // A point must be followed by at least one digit ("K1+234." fails), and nothing may remain
    // after the metres.
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    return i == text.size();
}

// Whether every character of `part` is a digit, a point or a blank.
bool DecimalPart(std::string_view part)
{
    // An empty part passes, so a sign with nothing before it does not by itself reject the text.
    return std::all_of(part.begin(), part.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ' '; });
}

// An angle text: degrees, minutes and seconds, each a number followed by its sign (045°30′15.00″;
// minutes and seconds may be left out).
bool IsAngleText(std::string_view text)
{
    const std::size_t degree = text.find("°");
    if (degree == std::string_view::npos || !DecimalPart(text.substr(0, degree)))
        return false;
    std::string_view rest = text.substr(degree + std::string_view("°").size());
    // The minute and second signs are each optional but are looked for in this order. Whatever
    // follows the last sign found may only be blanks.
    for (const std::string_view sign : { "′", "″" }) {
        if (const std::size_t at = rest.find(sign); at != std::string_view::npos) {
            if (!DecimalPart(rest.substr(0, at)))
                return false;
            rest = rest.substr(at + sign.size());
        }
    }
    return rest.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::optional<double> CellNumber(const CellValue& cell)
{
    // A number cell counts only when finite. A text counts when the workbook's typed-text rule
    // stores it as a number, whatever number format that rule gives it.
    if (cell.IsNumber())
        return std::isfinite(cell.number()) ? std::optional(cell.number()) : std::nullopt;
    if (cell.IsText()) {
        const StoredText stored = StoreTypedText(cell.text());
        if (stored.value.IsNumber())
            return stored.value.number();
    }
    return std::nullopt;
}

std::string ReducedText(const CellValue& cell)
{
    // A number cell is printed in general form and then reduced to its numeric characters.
    if (cell.IsNumber())
        return engine::NumericChars(engine::GeneralNumberText(cell.number()));
    std::string reduced = engine::NumericChars(cell.text());
    // "1e3" reduces to "13" while the cell holds 1000. Because 13 ≠ 1000, the general form of 1000
    // is returned instead of the reduced text.
    if (const std::optional<double> number = CellNumber(cell); number && engine::NumericValue(reduced) != *number)
        return engine::GeneralNumberText(*number);
    return reduced;
}

double ReducedValue(const CellValue& cell)
{
    if (const std::optional<double> number = CellNumber(cell))
        return *number;
    // Reached when CellNumber finds nothing. A non-finite number cell gives its raw number; any
    // other text is read by NumericValue from its reduced characters.
    return cell.IsNumber() ? cell.number() : engine::NumericValue(engine::NumericChars(cell.text()));
}

std::string ReducedPattern(const CellValue& cell, std::string_view pattern)
{
    return engine::PatternText(ReducedValue(cell), pattern);
}

double StationCell(const CellValue& cell)
{
    // A text goes to the engine's StationValue, which the header describes as kilometres·1000 +
    // metres.
    return cell.IsNumber() ? cell.number() : engine::StationValue(cell.text());
}

std::string StationPattern(const CellValue& cell, std::string_view pattern)
{
    return engine::PatternText(StationCell(cell), pattern);
}

std::optional<double> NumberOf(const CellValue& cell)
{
    // This is stricter than CellNumber: a text counts only when StoreTypedText gives it no number
    // format. A formatted text such as a percentage does not count here.
    if (cell.IsNumber())
        return std::isfinite(cell.number()) ? std::optional(cell.number()) : std::nullopt;
    if (cell.IsText()) {
        const StoredText stored = StoreTypedText(cell.text());
        if (stored.value.IsNumber() && stored.numberFormat.empty())
            return stored.value.number();
    }
    return std::nullopt;
}

double AzimuthValue(const CellValue& cell)
{
    if (const std::optional<double> number = NumberOf(cell))
        return *number;
    // A text that NumberOf does not accept goes through the padding of AngleTextDms before it is
    // read as a number.
    return engine::NumericValue(AngleTextDms(cell.text()));
}

bool RowComplete(const Worksheet& sheet, int row, int firstColumn, int lastColumn)
{
    for (int column = firstColumn; column <= lastColumn; ++column)
        if (sheet.Value(row, column).IsEmpty())
            return false;
    return true;
}

bool NumbersReadable(
    const Worksheet& sheet, int row, std::initializer_list<int> columns, NumberKind kind, engine::UserPort& user)
{
    for (const int column : columns) {
        const CellValue cell = sheet.Value(row, column);
        // Empty cells are skipped. Azimuth columns use the stricter NumberOf, so a formatted
        // numeric text there must pass as angle text to be accepted.
        if (cell.IsEmpty() || (kind == NumberKind::Azimuth ? NumberOf(cell) : CellNumber(cell)))
            continue;
        if (kind == NumberKind::Station && IsStationText(cell.text()))
            continue;
        if (kind == NumberKind::Azimuth && IsAngleText(cell.text()))
            continue;
        // Only a non-finite number cell reaches this point as a number; it is shown in general
        // form.
        const std::string shown = cell.IsNumber() ? engine::GeneralNumberText(cell.number()) : cell.text();
        // The first bad cell ends the check, so the later columns of the row are not looked at.
        user.Message(kErrorTitle,
            "【" + sheet.Name() + "】" + CellAddress(row, column) + "单元格中的“" + shown
                + "”不是数值，请改正后再转换！");
        return false;
    }
    return true;
}

double TakeAzimuth(Worksheet& sheet, int row, int column, int otherColumn)
{
    const CellValue cell = sheet.Value(row, column);
    if (const std::optional<double> number = NumberOf(cell)) {
        // A number is D.MMSS already; the other column receives its angle text.
        sheet.SetText(row, otherColumn, engine::DmsToAngleText(*number));
        return *number;
    }
    // An angle text is converted once. Its D.MMSS text is written to the other column, and the
    // same text is read back as the returned number.
    const std::string dms = AngleTextDms(cell.text());
    sheet.SetText(row, otherColumn, dms);
    return engine::NumericValue(dms);
}

std::vector<std::string> ElementFields(const Worksheet& sheet, int row, int xColumn, double azimuth, int radiusColumn)
{
    // Station columns 2 and 3 are fixed. Stations get three decimals and X and Y four. The azimuth
    // is patterned "000.000000", while the radii are reduced text and keep the cell's own digits.
    return { StationPattern(sheet.Value(row, 2), "0.000"), StationPattern(sheet.Value(row, 3), "0.000"),
        ReducedPattern(sheet.Value(row, xColumn), "0.0000"), ReducedPattern(sheet.Value(row, xColumn + 1), "0.0000"),
        engine::PatternText(azimuth, "000.000000"), ReducedText(sheet.Value(row, radiusColumn)),
        ReducedText(sheet.Value(row, radiusColumn + 1)) };
}

// The first row decides the azimuth notation for every later row: a cell NumberOf accepts means
// D.MMSS numbers below, otherwise angle texts. X and Y are read with ReducedValue, the azimuth
// with AzimuthValue.
ElementChain::ElementChain(engine::Mxk& mxk, Worksheet& sheet, int firstRow, int xColumn, int otherAzimuthColumn)
    : m_mxk(mxk), m_sheet(sheet), m_xColumn(xColumn), m_otherAzimuthColumn(otherAzimuthColumn),
      m_azimuthAsNumber(NumberOf(sheet.Value(firstRow, xColumn + 2)).has_value()),
      m_x(ReducedValue(sheet.Value(firstRow, xColumn))), m_y(ReducedValue(sheet.Value(firstRow, xColumn + 1))),
      m_azimuth(AzimuthValue(sheet.Value(firstRow, xColumn + 2)))
{
}

void ElementChain::Walk(int row, double start, double end, double startRadius, double endRadius)
{
    // The element is evaluated at its end station from the point carried so far, with the engine's
    // fixed arguments 0 and 90.
    m_mxk.ElementPoint(end, 0, 90, start, end, m_x, m_y, m_azimuth, startRadius, endRadius);
    const engine::PointResult& point = m_mxk.pointResult();
    // The end point becomes the start of the next element, so Walk must be called for the rows in
    // order.
    m_x = point.x;
    m_y = point.y;
    m_azimuth = point.azimuthDms;
    // X and Y are written rounded to four decimals and the D.MMSS azimuth to six.
    const std::string rounded = engine::RoundTo(m_azimuth, 6);
    m_sheet.SetText(row + 1, m_xColumn, engine::RoundTo(m_x, 4));
    m_sheet.SetText(row + 1, m_xColumn + 1, engine::RoundTo(m_y, 4));
    m_sheet.SetText(row + 1, m_xColumn + 2, m_azimuthAsNumber ? rounded : point.azimuthText);
    // An otherAzimuthColumn of 0 means no second column. Otherwise that column gets the notation
    // the main column did not get.
    if (m_otherAzimuthColumn != 0)
        m_sheet.SetText(row + 1, m_otherAzimuthColumn, m_azimuthAsNumber ? point.azimuthText : rounded);
}

bool SheetsReadable(const Workbook& workbook, const std::vector<std::string_view>& sheets, engine::UserPort& user)
{
    // Only the file name, not its folder, appears in the messages.
    const std::string file = workbook.Path().filename().string();
    // Sheets are checked in the order given. The first missing sheet, or the first with formulas
    // lacking results, stops the check.
    for (std::string_view name : sheets) {
        const Worksheet* sheet = workbook.Sheet(name);
        if (sheet == nullptr) {
            user.Message(kErrorTitle,
                "工作簿“" + file + "”中没有名为【" + std::string(name) + "】的工作表，请按样本表格的工作表名称录入！");
            return false;
        }
        if (!sheet->UncalculatedFormulas().empty()) {
            // One cell is named as an example: the first one that UncalculatedFormulas lists.
            const auto [row, column] = *sheet->UncalculatedFormulas().begin();
            user.Message(kErrorTitle,
                "工作簿“" + file + "”的【" + std::string(name) + "】" + CellAddress(row, column)
                    + "等单元格中的公式还没有计算结果，请先用表格程序打开并保存该工作簿，再进行转换！");
            return false;
        }
    }
    return true;
}

bool AppendParameterLine(
    const std::filesystem::path& file, std::string_view line, engine::UserPort& user, ExchangeOutcome& outcome)
{
    // A single line is sent as a one-file batch, so it goes through the same failure message and
    // recording as a batch.
    return AppendParameterLines({ { file, { std::string(line) } } }, user, outcome);
}

bool AppendParameterLines(
    const std::vector<files::FileLines>& appends, engine::UserPort& user, ExchangeOutcome& outcome)
{
    // The batch is written all or none, so nothing is recorded in outcome when it fails.
    const files::WriteResult result = files::AppendToFiles(appends);
    if (!result.ok()) {
        // An unencodable character gets its own message built from the offending character; any
        // other failure shows the writer's detail. With an empty detail the message ends at "。",
        // otherwise "：" and the reason follow.
        std::string why = result.status == files::FileStatus::Unencodable
            ? files::UnencodableMessage(result.badCharacter)
            : result.detail;
        user.Message(
            kErrorTitle, "无法写入文件“" + result.file.filename().string() + "”" + (why.empty() ? "。" : "：" + why));
        return false;
    }
    // A file is recorded only if it got at least one line, and only once, so outcome.written keeps
    // the order in which files were first written.
    for (const files::FileLines& append : appends) {
        if (!append.lines.empty()
            && std::find(outcome.written.begin(), outcome.written.end(), append.path) == outcome.written.end())
            outcome.written.push_back(append.path);
    }
    return true;
}

} // namespace qv::project
