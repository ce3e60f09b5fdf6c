// Writing a new workbook as .xlsx with libxlsxwriter.

#include "workbook/archive.h"
#include "workbook/package.h"
#include "workbook/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace qv::workbook {

namespace {

// Rows get an explicit height only when some cell in them has a font larger than this; at this
// size or below, the row keeps its default height.
constexpr double kDefaultFontSize = 11;

// The spreadsheet program's classic palette: colour index 1 to 56 as RGB.
constexpr std::uint32_t kPalette[56] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC,
    0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF,
    0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300,
    0x993300, 0x993366, 0x333399, 0x333333 };

// libxlsxwriter takes black as its own marker value.
lxw_color_t Colour(std::uint32_t rgb)
{
    // Every other value passes through unchanged, so palette index 1 (0x000000) also comes out as
    // black.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}
// Row height in points for a font size: the program's usual leading.
constexpr double kRowHeightPerPoint = 1.35;

// Keeps one lxw_format per distinct style, added to the workbook on first request and reused after
// that, so equal styles on different sheets share a format. The cache holds only pointers into
// m_workbook's formats, so it is used only until that workbook is closed.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* workbook) : m_workbook(workbook) { }

    lxw_format* For(const Worksheet::Style& style)
    {
        // The default style maps to null, so unstyled cells and columns add no format to the
        // workbook.
        if (style == Worksheet::Style {})
            return nullptr;
        // An empty entry is inserted first so the lookup and the insert take one search; it is
        // filled in before the return below.
        auto [it, inserted] = m_formats.try_emplace(style, nullptr);
        if (!inserted)
            return it->second;
        lxw_format* format = workbook_add_format(m_workbook);
        if (style.fontSize)
            format_set_font_size(format, *style.fontSize);
        if (style.fontColor)
            format_set_font_color(format, Colour(*style.fontColor));
        // When both a colour and a colour index are set, the index is applied second and wins.
        // Indexes outside 1..56 are ignored. For example, index 3 reads kPalette[2], which is
        // 0xFF0000.
        if (style.fontColorIndex && *style.fontColorIndex >= 1 && *style.fontColorIndex <= 56)
            format_set_font_color(format, Colour(kPalette[*style.fontColorIndex - 1]));
        if (!style.numberFormat.empty())
            format_set_num_format(format, style.numberFormat.c_str());
        if (style.border)
            format_set_border(format, LXW_BORDER_THIN);
        // Both Centre and Left also centre the text vertically; any other alignment keeps
        // libxlsxwriter's defaults.
        if (style.align == Worksheet::Style::Align::Centre) {
            format_set_align(format, LXW_ALIGN_CENTER);
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        } else if (style.align == Worksheet::Style::Align::Left) {
            format_set_align(format, LXW_ALIGN_LEFT);
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        }
        it->second = format;
        return format;
    }

private:
    lxw_workbook* m_workbook;
    std::map<Worksheet::Style, lxw_format*> m_formats;
};

// A range given as "to the end of the sheet" stops at the last cell that holds anything.
CellRange Clip(CellRange range, int lastRow, int lastColumn)
{
    // With lastRow 10, rows 3..kMaxRow become 3..10. With 0, as WriteSheet passes on its first
    // pass, the range becomes 3..3, so an open range adds only its starting row or column to the
    // sheet's extent.
    if (range.lastRow == kMaxRow)
        range.lastRow = std::max(range.firstRow, lastRow);
    if (range.lastColumn == kMaxColumn)
        range.lastColumn = std::max(range.firstColumn, lastColumn);
    return range;
}

lxw_error WriteValue(lxw_worksheet* sheet, int row, int column, const CellValue& value, lxw_format* format)
{
    // Worksheet rows and columns are 1-based and libxlsxwriter's are 0-based, so cell (1, 1) is
    // written at (0, 0).
    const auto r = static_cast<lxw_row_t>(row - 1);
    const auto c = static_cast<lxw_col_t>(column - 1);
    if (value.IsNumber())
        return worksheet_write_number(sheet, r, c, value.number(), format);
    if (value.IsText())
        return worksheet_write_string(sheet, r, c, value.text().c_str(), format);
    // An empty value is written as a blank cell only when it carries a format; otherwise the cell
    // is left out and the call succeeds.
    return format ? worksheet_write_blank(sheet, r, c, format) : LXW_NO_ERROR;
}

lxw_error WriteSheet(lxw_workbook* workbook, FormatCache& formats, const Worksheet& source)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, source.Name().c_str());
    // This error ends WriteNew's sheet loop, and no further sheets are added.
    if (sheet == nullptr)
        return LXW_ERROR_SHEETNAME_ALREADY_USED;

    // The extent comes from cells, merges, bordered ranges clipped to their first row and column,
    // and columns with a set width. It bounds the column setup and how far open-ended bordered
    // ranges are filled.
    int lastRow = 0;
    int lastColumn = 0;
    for (const auto& [cell, value] : source.Cells()) {
        lastRow = std::max(lastRow, cell.first);
        lastColumn = std::max(lastColumn, cell.second);
    }
    for (const CellRange& range : source.Merges()) {
        lastRow = std::max(lastRow, range.lastRow);
        lastColumn = std::max(lastColumn, range.lastColumn);
    }
    for (const CellRange& range : source.BorderRanges()) {
        const CellRange clipped = Clip(range, 0, 0);
        lastRow = std::max(lastRow, clipped.lastRow);
        lastColumn = std::max(lastColumn, clipped.lastColumn);
    }
    // Every possible column is checked, so a width set beyond the last used cell is still written.
    for (int column = 1; column <= kMaxColumn; ++column) {
        if (source.ColumnWidth(column))
            lastColumn = std::max(lastColumn, column);
    }

    // Columns in use: widths, and the formats that cover whole columns (so cells typed there later
    // get them).
    for (int column = 1; column <= lastColumn; ++column) {
        // Columns with neither a width nor a style are skipped; a styled column without a width
        // gets LXW_DEF_COL_WIDTH.
        const double width = source.ColumnWidth(column).value_or(LXW_DEF_COL_WIDTH);
        lxw_format* format = formats.For(source.ColumnStyle(column));
        if (format != nullptr || source.ColumnWidth(column))
            worksheet_set_column(
                sheet, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1), width, format);
    }

    // Every cell that holds a value or sits in a bordered range, merged ranges as one.
    std::map<std::pair<int, int>, bool> cells; // value: part of a merge (written by the merge)
    // The order of these three loops matters. Bordered cells use try_emplace, so they never
    // overwrite an existing entry. Merges then set true over everything, so every cell of a merge,
    // including its top-left cell, is skipped below and written only by the merge loop.
    for (const auto& [cell, value] : source.Cells())
        cells[cell] = false;
    for (const CellRange& range : source.BorderRanges()) {
        const CellRange clipped = Clip(range, lastRow, lastColumn);
        for (int row = clipped.firstRow; row <= clipped.lastRow; ++row)
            for (int column = clipped.firstColumn; column <= clipped.lastColumn; ++column)
                cells.try_emplace({ row, column }, false);
    }
    for (const CellRange& range : source.Merges())
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
                cells[{ row, column }] = true;

    // For each row, the largest font size above the default among its cells; this sets the row
    // heights below.
    std::map<int, double> rowFontSizes;
    for (const auto& [cell, merged] : cells) {
        const Worksheet::Style style = source.CellStyle(cell.first, cell.second);
        // Merged cells count toward the row height before they are skipped.
        if (style.fontSize && *style.fontSize > kDefaultFontSize)
            rowFontSizes[cell.first] = std::max(rowFontSizes[cell.first], *style.fontSize);
        if (merged)
            continue;
        if (const lxw_error error
            = WriteValue(sheet, cell.first, cell.second, source.Value(cell.first, cell.second), formats.For(style)))
            return error;
    }
    for (const CellRange& range : source.Merges()) {
        // A merge takes the style and value of its top-left cell. worksheet_merge_range first
        // writes "" over the range, and WriteValue then puts the real value in the first cell with
        // the same format.
        lxw_format* format = formats.For(source.CellStyle(range.firstRow, range.firstColumn));
        if (const lxw_error error = worksheet_merge_range(sheet, static_cast<lxw_row_t>(range.firstRow - 1),
                static_cast<lxw_col_t>(range.firstColumn - 1), static_cast<lxw_row_t>(range.lastRow - 1),
                static_cast<lxw_col_t>(range.lastColumn - 1), "", format))
            return error;
        if (const lxw_error error = WriteValue(
                sheet, range.firstRow, range.firstColumn, source.Value(range.firstRow, range.firstColumn), format))
            return error;
    }
    // The sheet prints landscape, one page wide and as many pages tall as it needs (0 means no
    // limit on height).
    if (source.PrintLandscapeFitWidth()) {
        worksheet_set_landscape(sheet);
        worksheet_fit_to_pages(sheet, 1, 0);
    }
    for (const auto& [row, size] : rowFontSizes)
        worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), std::round(size * kRowHeightPerPoint), nullptr);
    return LXW_NO_ERROR;
}

// libxlsxwriter writes a number with 16 significant digits through the C library's printf
// (607091.3248 comes out 607091.3247999999, and with a decimal comma under some locales). Every
// number cell of the written file gets the shortest text that reads back as its double instead.
std::string WriteShortestNumbers(const std::filesystem::path& file, const std::vector<const Worksheet*>& sheets)
{
    int zipErrorCode = 0;
    // Returns an empty string on success or a message. The finished file is reopened, each sheet
    // part is reparsed, and every untyped <v> whose source cell holds a number is rewritten.
    zip_t* zip = zip_open(file.c_str(), 0, &zipErrorCode);
    if (zip == nullptr)
        return "无法重新打开压缩包。";
    // A deque keeps earlier strings in place as more are appended, so the buffers already handed
    // to ReplacePart stay valid.
    std::deque<std::string> replacements; // libzip reads the buffers at zip_close
    bool ok = true;
    // The first part that cannot be read, parsed or replaced stops the loop and discards every
    // change.
    for (std::size_t i = 0; i < sheets.size() && ok; ++i) {
        // libxlsxwriter names the parts by the sheets' order.
        const std::string part = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
        std::string error;
        const std::optional<std::string> data = ReadPart(zip, part, error);
        const auto xml = data ? ParseXml(*data) : nullptr;
        if (!xml) {
            ok = false;
            break;
        }
        for (pugi::xml_node row : Children(Child(xml->document_element(), "sheetData"), "row"))
            for (pugi::xml_node cell : Children(row, "c")) {
                const pugi::xml_node v = Child(cell, "v");
                const auto address = ParseAddress(cell.attribute("r").value());
                if (!v || cell.attribute("t") || !address)
                    continue;
                // The value comes from the source sheet by the cell's r address. A cell whose
                // source value is not a number keeps the text libxlsxwriter wrote.
                if (const CellValue value = sheets[i]->Value(address->first, address->second); value.IsNumber())
                    v.text() = ShortestNumberText(value.number()).c_str();
            }
        replacements.push_back(Serialize(*xml));
        ok = ReplacePart(zip, part, replacements.back());
    }
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip); // a failed close leaves the archive open
        return "写入压缩包失败。";
    }
    return {};
}

} // namespace

WorkbookStatus Workbook::WriteNew(const std::filesystem::path& target) const
{
    // The lambda builds the file at a temporary path and returns an empty string on success or an
    // error message.
    return SaveThroughTemporary(target, [&](const std::filesystem::path& temporary) {
        lxw_workbook* workbook = workbook_new(temporary.c_str());
        if (workbook == nullptr)
            return std::string("无法创建文件。");
        FormatCache formats(workbook);
        lxw_error error = LXW_NO_ERROR;
        // After one sheet fails, the remaining sheets are skipped.
        for (const auto& sheet : m_sheets)
            if (!error)
                error = WriteSheet(workbook, formats, *sheet);
        // workbook_close runs even after a sheet error, so the workbook is always released. A
        // sheet error takes precedence over a close error.
        const lxw_error closeError = workbook_close(workbook);
        if (!error)
            error = closeError;
        if (error)
            return std::string(lxw_strerror(error));
        std::vector<const Worksheet*> sheets;
        for (const auto& sheet : m_sheets)
            sheets.push_back(sheet.get());
        // The numbers can be rewritten only now, because the file exists on disk only after
        // workbook_close.
        return WriteShortestNumbers(temporary, sheets);
    });
}

} // namespace qv::workbook
