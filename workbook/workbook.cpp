/*
 * Holds cell values and layout requests for each worksheet and the list of sheets in a workbook.
 * StoreTypedText decides what typed text becomes: a plain decimal becomes a number, a percentage
 * becomes that number divided by 100 with a format showing the typed decimals, and anything else
 * stays text. Every Store records the cell as written and no longer uncalculated, which is what a
 * save of an opened workbook rewrites. Layout calls only append steps, which CellStyle and
 * ColumnStyle replay in call order so later steps win. SaveAs patches when a package was opened
 * and writes a new file otherwise.
 */
#include "workbook/workbook.h"

#include "workbook/package.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv::workbook {

namespace {

bool IsBlank(char c)
{
    // Only spaces and tabs count as blanks when trimming typed text.
    return c == ' ' || c == '\t';
}

bool ValidCell(int row, int column)
{
    return row >= 1 && row <= kMaxRow && column >= 1 && column <= kMaxColumn;
}

// Reads "[+-]digits[.digits][e[+-]digits]" as the whole of `text`, times 10^`power`, as the
// double nearest to that decimal (so "-9.97" with power -2 is the same double as -0.0997); the
// count of decimals typed.
std::optional<std::pair<double, int>> PlainDecimal(std::string_view text, int power = 0)
{
    // An empty text, or one that is only a sign, has no digits and is rejected.
    if (text.empty())
        return std::nullopt;
    std::string_view body = text;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9')
        ++i, ++digits;
    int decimals = 0;
    // Digits after the point count as typed decimals; ".5" and "5." both have one digit and are
    // accepted.
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, ++digits, ++decimals;
    }
    if (digits == 0)
        return std::nullopt;
    const std::string_view mantissa = body.substr(0, i);
    long long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        // The exponent sign is stripped and its first character must then be a digit, so "1e",
        // "1e+" and "1e--3" are rejected; the sign is put back afterwards by looking at the
        // character after the e.
        std::string_view typed = body.substr(i + 1);
        if (!typed.empty() && typed.front() == '+')
            typed.remove_prefix(1);
        else if (!typed.empty() && typed.front() == '-')
            typed.remove_prefix(1);
        const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), exponent);
        if (typed.empty() || typed.front() < '0' || typed.front() > '9' || error != std::errc()
            || end != typed.data() + typed.size())
            return std::nullopt;
        if (body[i + 1] == '-')
            exponent = -exponent;
        i = body.size();
    }
    // Anything left over, such as "1.2.3" or "K0+100.000", makes the whole text non-numeric.
    if (i != body.size())
        return std::nullopt;
    double value = 0;
    // from_chars takes neither "+" nor a leading "." alone; give it a leading zero.
    const std::string number = std::string(mantissa.front() == '.' ? "0" : "") + std::string(mantissa) + "e"
        + std::to_string(exponent + power);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Values out of range for a double, such as 1e400, are rejected, so such text stays text.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return std::pair { negative ? -value : value, decimals };
}

} // namespace

const std::string& CellValue::text() const
{
    // A static empty string lets a reference be returned even when the value is not text.
    static const std::string kEmpty;
    return IsText() ? std::get<std::string>(m_value) : kEmpty;
}

StoredText StoreTypedText(std::string_view text)
{
    std::string_view trimmed = text;
    while (!trimmed.empty() && IsBlank(trimmed.front()))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && IsBlank(trimmed.back()))
        trimmed.remove_suffix(1);
    // A trailing percent sign, after trimming, makes this a percentage: "1.5 %" parses "1.5" with
    // power -2 to 0.015, with one decimal giving the format "0.0%"; "%" alone leaves nothing to
    // parse and stays text.
    if (!trimmed.empty() && trimmed.back() == '%') {
        std::string_view number = trimmed.substr(0, trimmed.size() - 1);
        while (!number.empty() && IsBlank(number.back()))
            number.remove_suffix(1);
        if (const auto parsed = PlainDecimal(number, -2)) {
            const int decimals = parsed->second;
            std::string format = decimals > 0 ? "0." + std::string(decimals, '0') + "%" : "0%";
            return { CellValue::Number(parsed->first), std::move(format) };
        }
    } else if (const auto parsed = PlainDecimal(trimmed)) {
        return { CellValue::Number(parsed->first), {} };
    }
    // Text that is not a number is stored exactly as given, blanks included.
    return { CellValue::Text(std::string(text)), {} };
}

std::string CellAddress(int row, int column)
{
    std::string letters;
    // Bijective base 26: column 27 gives A from (27 - 1) % 26 = 0, then c = 26 / 26 = 1 gives
    // another A, so "AA".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

// ---- Worksheet ----

CellValue Worksheet::Value(int row, int column) const
{
    const auto it = m_cells.find({ row, column });
    // A cell never stored reads as the default, empty value.
    return it == m_cells.end() ? CellValue() : it->second;
}

void Worksheet::Store(int row, int column, CellValue value, std::string numberFormat)
{
    // Cells outside 1..kMaxRow and 1..kMaxColumn are ignored without any report.
    if (!ValidCell(row, column))
        return;
    const std::pair key { row, column };
    // An empty value removes the cell, and an empty format removes its own format, so clearing
    // leaves nothing behind.
    if (value.IsEmpty())
        m_cells.erase(key);
    else
        m_cells[key] = std::move(value);
    if (numberFormat.empty())
        m_cellFormats.erase(key);
    else
        m_cellFormats[key] = std::move(numberFormat);
    // Marking the cell written and no longer uncalculated is what a later save uses, even when the
    // cell was only cleared.
    m_written.insert(key);
    m_uncalculated.erase(key);
}

void Worksheet::SetNumber(int row, int column, double value)
{
    // NaN and infinities cannot be stored, so they clear the cell instead.
    Store(row, column, std::isfinite(value) ? CellValue::Number(value) : CellValue(), {});
}

void Worksheet::SetText(int row, int column, std::string_view text)
{
    StoredText stored = StoreTypedText(text);
    // Only an exactly empty string clears the cell; text of blanks alone is kept, since the
    // untrimmed original is stored.
    if (stored.value.IsText() && stored.value.text().empty())
        stored.value = CellValue();
    Store(row, column, std::move(stored.value), std::move(stored.numberFormat));
}

void Worksheet::SetLiteralText(int row, int column, std::string text)
{
    Store(row, column, text.empty() ? CellValue() : CellValue::Text(std::move(text)), {});
}

void Worksheet::Clear(int row, int column)
{
    Store(row, column, CellValue(), {});
}

void Worksheet::SetColumnWidth(int firstColumn, int lastColumn, double width)
{
    // The range is clamped to 1..kMaxColumn; an inverted range sets nothing.
    for (int c = std::max(firstColumn, 1); c <= std::min(lastColumn, kMaxColumn); ++c)
        m_columnWidths[c] = width;
}

void Worksheet::SetNumberFormat(int firstColumn, int lastColumn, std::string format)
{
    // Column formats pile up in call order; CellStyle lets the last one covering a column win.
    m_columnFormats.push_back({ { firstColumn, lastColumn }, std::move(format) });
}

void Worksheet::SetFontSize(const CellRange& range, double points)
{
    m_steps.push_back({ range, LayoutStep::Kind::FontSize, points });
}

void Worksheet::SetFontColor(const CellRange& range, std::uint32_t rgb)
{
    // Only the low 24 bits are kept; any such value is exact in a double.
    m_steps.push_back({ range, LayoutStep::Kind::FontColor, static_cast<double>(rgb & 0xFFFFFFu) });
}

void Worksheet::SetFontColorIndex(const CellRange& range, int index)
{
    m_steps.push_back({ range, LayoutStep::Kind::FontColorIndex, static_cast<double>(index) });
}

void Worksheet::SetBorders(const CellRange& range)
{
    m_steps.push_back({ range, LayoutStep::Kind::Border, 1 });
    // Borders are also kept as ranges of their own, apart from the layout steps.
    m_borderRanges.push_back(range);
}

void Worksheet::SetCentered(const CellRange& range)
{
    m_steps.push_back({ range, LayoutStep::Kind::Centered, 1 });
}

void Worksheet::SetLeftAligned(const CellRange& range)
{
    m_steps.push_back({ range, LayoutStep::Kind::LeftAligned, 0 });
}

bool Worksheet::Merge(const CellRange& range)
{
    // Two closed ranges overlap when they share rows and share columns; {1,1,1,9} and {1,5,2,6}
    // overlap at columns 5 to 6 of row 1.
    const bool overlaps = std::any_of(m_merges.begin(), m_merges.end(), [&](const CellRange& other) {
        return range.firstRow <= other.lastRow && other.firstRow <= range.lastRow
            && range.firstColumn <= other.lastColumn && other.firstColumn <= range.lastColumn;
    });
    if (overlaps || range.firstRow > range.lastRow || range.firstColumn > range.lastColumn)
        return false;
    m_merges.push_back(range);
    return true;
}

void Worksheet::ApplyStep(const LayoutStep& step, Style& style) const
{
    switch (step.kind) {
    case LayoutStep::Kind::FontSize:
        style.fontSize = step.value;
        break;
    case LayoutStep::Kind::FontColor:
        style.fontColor = static_cast<std::uint32_t>(step.value);
        // A colour and a colour index exclude each other, so whichever step comes last decides.
        style.fontColorIndex.reset();
        break;
    case LayoutStep::Kind::FontColorIndex:
        style.fontColorIndex = static_cast<int>(step.value);
        style.fontColor.reset();
        break;
    case LayoutStep::Kind::Border:
        style.border = true;
        break;
    case LayoutStep::Kind::Centered:
        style.align = Style::Align::Centre;
        break;
    case LayoutStep::Kind::LeftAligned:
        style.align = Style::Align::Left;
        break;
    }
}

Worksheet::Style Worksheet::CellStyle(int row, int column) const
{
    Style style;
    // The cell's own format, from a typed percentage, overrides any column format, and the steps
    // that follow may change everything but the number format.
    for (const auto& [columns, format] : m_columnFormats)
        if (column >= columns.first && column <= columns.second)
            style.numberFormat = format;
    if (const auto it = m_cellFormats.find({ row, column }); it != m_cellFormats.end())
        style.numberFormat = it->second;
    for (const LayoutStep& step : m_steps)
        if (step.range.Contains(row, column))
            ApplyStep(step, style);
    return style;
}

Worksheet::Style Worksheet::ColumnStyle(int column) const
{
    Style style;
    for (const auto& [columns, format] : m_columnFormats)
        if (column >= columns.first && column <= columns.second)
            style.numberFormat = format;
    for (const LayoutStep& step : m_steps)
        if (step.range.firstRow <= 1 && step.range.lastRow >= kMaxRow && step.range.Contains(1, column)
            && step.kind != LayoutStep::Kind::Border)
            ApplyStep(step, style);
    return style;
}

std::optional<double> Worksheet::ColumnWidth(int column) const
{
    const auto it = m_columnWidths.find(column);
    return it == m_columnWidths.end() ? std::nullopt : std::optional<double>(it->second);
}

// ---- Workbook ----

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::New()
{
    std::unique_ptr<Workbook> workbook(new Workbook());
    for (const char* name : { "sheet1", "sheet2", "sheet3" })
        workbook->m_sheets.push_back(std::unique_ptr<Worksheet>(new Worksheet(name)));
    return workbook;
}

Worksheet* Workbook::Sheet(std::string_view name)
{
    for (auto& sheet : m_sheets)
        if (sheet->Name() == name)
            return sheet.get();
    return nullptr;
}

const Worksheet* Workbook::Sheet(std::string_view name) const
{
    // The const overload reuses the non-const search; it does not modify anything.
    return const_cast<Workbook*>(this)->Sheet(name);
}

std::vector<std::string> Workbook::SheetNames() const
{
    std::vector<std::string> names;
    for (const auto& sheet : m_sheets)
        names.push_back(sheet->Name());
    return names;
}

Worksheet* Workbook::AddSheet(const std::string& name)
{
    // Sheets cannot be added once a package is loaded from an opened file, nor with an invalid or
    // duplicate name.
    if (m_package || !ValidSheetName(name) || Sheet(name) != nullptr)
        return nullptr;
    m_sheets.push_back(std::unique_ptr<Worksheet>(new Worksheet(name)));
    return m_sheets.back().get();
}

bool Workbook::Rename(std::string_view oldName, const std::string& newName)
{
    Worksheet* sheet = Sheet(oldName);
    // Renaming a sheet to its own name is allowed; any other name already in use is refused.
    if (sheet == nullptr || !ValidSheetName(newName) || (newName != oldName && Sheet(newName) != nullptr))
        return false;
    const auto index = static_cast<std::size_t>(std::find_if(m_sheets.begin(), m_sheets.end(), [&](const auto& s) {
        return s.get() == sheet;
    }) - m_sheets.begin());
    // The package is told the sheet's index before the in-memory name changes, so the saved file
    // gets the new name.
    if (m_package)
        m_package->RenameSheet(index, newName);
    sheet->m_name = newName;
    return true;
}

WorkbookStatus Workbook::Save()
{
    // A workbook never saved or opened has no path, so Save fails and SaveAs has to be used.
    if (m_path.empty())
        return WorkbookStatus::Failed("新工作簿还没有文件名，请用“另存为”保存。");
    return SaveAs(m_path);
}

WorkbookStatus Workbook::SaveAs(const std::filesystem::path& path)
{
    WorkbookStatus status = m_package ? WritePatched(path) : WriteNew(path);
    if (!status)
        return status;
    m_path = path;
    for (auto& sheet : m_sheets)
        sheet->m_written.clear();
    return status;
}

} // namespace qv::workbook
