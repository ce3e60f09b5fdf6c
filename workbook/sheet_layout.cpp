/*
 * Builds common worksheet layout pieces out of Worksheet calls: merged text, a merged row-1 title
 * with its font size, header texts laid left to right, a bordered grid with column widths, and a
 * left-aligned note. Every text goes in through SetLiteralText, so typed numbers or percentages
 * stay text.
 */
#include "workbook/sheet_layout.h"

#include <string>

namespace qv::workbook {

void MergedText(Worksheet& sheet, const CellRange& range, std::string_view text)
{
    sheet.Merge(range);
    // The text goes into the range's top-left cell; the result of Merge is not checked, so the
    // text is written even when Merge returns false.
    sheet.SetLiteralText(range.firstRow, range.firstColumn, std::string(text));
}

void Title(Worksheet& sheet, int lastColumn, std::string_view text, double points)
{
    MergedText(sheet, { 1, 1, 1, lastColumn }, text);
    sheet.SetFontSize({ 1, 1, 1, lastColumn }, points);
}

void HeaderRow(Worksheet& sheet, int row, int firstColumn, const std::vector<std::string_view>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        sheet.SetLiteralText(row, firstColumn + static_cast<int>(i), std::string(texts[i]));
}

void Grid(Worksheet& sheet, const CellRange& range, double width)
{
    sheet.SetBorders(range);
    sheet.SetColumnWidth(range.firstColumn, range.lastColumn, width);
}

void Note(Worksheet& sheet, int row, int column, std::string_view text)
{
    sheet.SetLiteralText(row, column, std::string(text));
    sheet.SetLeftAligned({ row, column, row, column });
}

} // namespace qv::workbook
