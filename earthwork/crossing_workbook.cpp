/*
 * Lays out the station table on one sheet: column widths, fonts, the title merged over A–E, the
 * header in row 2, and each row's number, station text, X and Y at that row's own sheetRow. Any
 * gaps between the corner blocks therefore come from the rows themselves.
 */
#include "earthwork/crossing_workbook.h"

namespace qv::earthwork {

namespace {

using workbook::CellRange;
using workbook::kMaxRow;

constexpr int kLastColumn = 5; // E
constexpr int kHeaderRow = 2;
constexpr int kFirstDataRow = 3;
constexpr double kFontSize = 11;
constexpr double kTitleFontSize = 19;
constexpr int kFontColumns = 13; // A to M
constexpr int kRedColumns = 9; // A to I
constexpr std::uint32_t kRed = 0xFF0000; // the figures outside the frame
constexpr int kBlue = 5;
/// The frame and the blue figures reach two rows past the last closing row.
constexpr int kFrameBelow = 2;

} // namespace

std::unique_ptr<workbook::Workbook> BuildCrossingWorkbook(const std::vector<CrossingRow>& rows)
{
    auto book = workbook::Workbook::New();
    book->Rename("sheet1", std::string(kCrossingSheet));
    workbook::Worksheet& sheet = *book->Sheet(kCrossingSheet);

    sheet.SetColumnWidth(1, 1, 5);
    sheet.SetColumnWidth(2, kLastColumn, 15);
    sheet.SetNumberFormat(3, 4, "0.0000");
    sheet.SetFontSize({ 1, 1, kMaxRow, kFontColumns }, kFontSize);
    sheet.SetFontColor({ 1, 1, kMaxRow, kRedColumns }, kRed);
    sheet.Merge({ 1, 1, 1, kLastColumn });
    sheet.SetFontSize({ 1, 1, 1, 1 }, kTitleFontSize);
    sheet.SetCentered(CellRange::All());

    sheet.SetLiteralText(1, 1, "平交口逐桩坐标表");
    int column = 1;
    for (const char* header : { "序号", "桩号", "X坐标", "Y坐标", "备注" })
        sheet.SetLiteralText(kHeaderRow, column++, header);

    for (const CrossingRow& row : rows) {
        sheet.SetNumber(row.sheetRow, 1, row.k);
        sheet.SetLiteralText(row.sheetRow, 2, row.stationText);
        sheet.SetText(row.sheetRow, 3, row.xText);
        sheet.SetText(row.sheetRow, 4, row.yText);
    }

    // rows.back() needs at least one row. If the last row is at sheet row 40, the frame covers
    // rows 2 to 42.
    const int frameEnd = rows.back().sheetRow + kFrameBelow;
    sheet.SetBorders({ kHeaderRow, 1, frameEnd, kLastColumn });
    sheet.SetFontColorIndex({ kFirstDataRow, 1, frameEnd, kLastColumn }, kBlue);
    return book;
}

} // namespace qv::earthwork
