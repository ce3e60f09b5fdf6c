#include "project/workbook_exchange.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "files/gbk.h"
#include "files/text_file.h"

#include <algorithm>

namespace qv::project {

namespace {

// The D.MMSS text of an angle text. The conversion reads the digits of DDD°MM′SS.SS″ in a row, so
// minutes or seconds of one digit (45°3′5″) or degrees alone (90°) would shift every digit; they
// are first written with two digits each, which leaves a well-formed text as it is.
std::string AngleTextDms(std::string_view text)
{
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
    if (parts.size() == 1 && text.find("°") != std::string_view::npos)
        parts.insert(parts.end(), {"0", "0"});
    // Whole minutes of at most two digits; seconds of at most two digits before their point.
    const bool wellFormed = parts.size() >= 2 && parts.size() <= 3 && parts[1].size() <= 2
        && parts[1].find('.') == std::string::npos
        && (parts.size() == 2 || std::min(parts[2].find('.'), parts[2].size()) <= 2);
    if (!wellFormed || text.find('-') != std::string_view::npos)
        return engine::AngleTextToDmsText(text);
    std::string digits = parts[0];
    for (std::size_t i = 1; i < 3; ++i) {
        const std::string part = i < parts.size() ? parts[i] : "0";
        const std::size_t integerDigits = std::min(part.find('.'), part.size());
        digits += std::string(2 - integerDigits, '0') + part;
    }
    return engine::AngleTextToDmsText(digits);
}

} // namespace

std::string ReducedText(const CellValue& cell)
{
    if (cell.IsNumber())
        return engine::NumericChars(engine::GeneralNumberText(cell.number()));
    return engine::NumericChars(cell.text());
}

double ReducedValue(const CellValue& cell)
{
    return cell.IsNumber() ? cell.number() : engine::NumericValue(engine::NumericChars(cell.text()));
}

std::string ReducedPattern(const CellValue& cell, std::string_view pattern)
{
    return engine::PatternText(ReducedValue(cell), pattern);
}

std::optional<double> NumberOf(const CellValue& cell)
{
    if (cell.IsNumber())
        return cell.number();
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
    return engine::NumericValue(AngleTextDms(cell.text()));
}

bool RowComplete(const Worksheet& sheet, int row, int firstColumn, int lastColumn)
{
    for (int column = firstColumn; column <= lastColumn; ++column)
        if (sheet.Value(row, column).IsEmpty())
            return false;
    return true;
}

double TakeAzimuth(Worksheet& sheet, int row, int column, int otherColumn)
{
    const CellValue cell = sheet.Value(row, column);
    if (const std::optional<double> number = NumberOf(cell)) {
        sheet.SetText(row, otherColumn, engine::DmsToAngleText(*number));
        return *number;
    }
    const std::string dms = AngleTextDms(cell.text());
    sheet.SetText(row, otherColumn, dms);
    return engine::NumericValue(dms);
}

std::vector<std::string> ElementFields(const Worksheet& sheet, int row, int xColumn, double azimuth, int radiusColumn)
{
    return {ReducedPattern(sheet.Value(row, 2), "0.000"), ReducedPattern(sheet.Value(row, 3), "0.000"),
        ReducedPattern(sheet.Value(row, xColumn), "0.0000"), ReducedPattern(sheet.Value(row, xColumn + 1), "0.0000"),
        engine::PatternText(azimuth, "000.000000"), ReducedText(sheet.Value(row, radiusColumn)),
        ReducedText(sheet.Value(row, radiusColumn + 1))};
}

ElementChain::ElementChain(engine::Mxk& mxk, Worksheet& sheet, int firstRow, int xColumn, int otherAzimuthColumn)
    : m_mxk(mxk)
    , m_sheet(sheet)
    , m_xColumn(xColumn)
    , m_otherAzimuthColumn(otherAzimuthColumn)
    , m_azimuthAsNumber(NumberOf(sheet.Value(firstRow, xColumn + 2)).has_value())
    , m_x(ReducedValue(sheet.Value(firstRow, xColumn)))
    , m_y(ReducedValue(sheet.Value(firstRow, xColumn + 1)))
    , m_azimuth(AzimuthValue(sheet.Value(firstRow, xColumn + 2)))
{
}

void ElementChain::Walk(int row, double start, double end, double startRadius, double endRadius)
{
    m_mxk.ElementPoint(end, 0, 90, start, end, m_x, m_y, m_azimuth, startRadius, endRadius);
    const engine::PointResult& point = m_mxk.pointResult();
    m_x = point.x;
    m_y = point.y;
    m_azimuth = point.azimuthDms;
    const std::string rounded = engine::RoundTo(m_azimuth, 6);
    m_sheet.SetText(row + 1, m_xColumn, engine::RoundTo(m_x, 4));
    m_sheet.SetText(row + 1, m_xColumn + 1, engine::RoundTo(m_y, 4));
    m_sheet.SetText(row + 1, m_xColumn + 2, m_azimuthAsNumber ? rounded : point.azimuthText);
    if (m_otherAzimuthColumn != 0)
        m_sheet.SetText(row + 1, m_otherAzimuthColumn, m_azimuthAsNumber ? point.azimuthText : rounded);
}

bool SheetsReadable(const Workbook& workbook, const std::vector<std::string_view>& sheets, engine::UserPort& user)
{
    const std::string file = workbook.Path().filename().string();
    for (std::string_view name : sheets) {
        const Worksheet* sheet = workbook.Sheet(name);
        if (sheet == nullptr) {
            user.Message(kErrorTitle, "工作簿“" + file + "”中没有名为【" + std::string(name)
                    + "】的工作表，请按样本表格的工作表名称录入！");
            return false;
        }
        if (!sheet->UncalculatedFormulas().empty()) {
            const auto [row, column] = *sheet->UncalculatedFormulas().begin();
            user.Message(kErrorTitle, "工作簿“" + file + "”的【" + std::string(name) + "】" + CellAddress(row, column)
                    + "等单元格中的公式还没有计算结果，请先用表格程序打开并保存该工作簿，再进行转换！");
            return false;
        }
    }
    return true;
}

bool AppendParameterLine(const std::filesystem::path& file, std::string_view line, engine::UserPort& user,
    ExchangeOutcome& outcome)
{
    const files::WriteResult result = files::AppendLine(file, line);
    if (!result.ok()) {
        std::string why = result.status == files::FileStatus::Unencodable ? files::UnencodableMessage(result.badCharacter)
                                                                          : result.detail;
        user.Message(kErrorTitle, "无法写入文件“" + file.filename().string() + "”" + (why.empty() ? "。" : "：" + why));
        return false;
    }
    if (std::find(outcome.written.begin(), outcome.written.end(), file) == outcome.written.end())
        outcome.written.push_back(file);
    return true;
}

} // namespace qv::project
