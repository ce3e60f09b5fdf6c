/*
 * Lays out the batch workbook on one renamed sheet: widths, number format and font first, then the
 * title, a two-row header with the edge offset in its texts, one row per ArcTableRow at its own
 * sheet row, and finally borders and blue figures down past the last row.
 */
#include "tools/arc_workbook.h"

#include "engine/text.h"

namespace qv::tools {

namespace {

using workbook::CellRange;

// Title on row 1, header on rows 2 and 3, data from row 4, the same first row the rows carry.
constexpr int kTitleRow = 1;
constexpr int kHeaderRow = 2;
constexpr int kFirstDataRow = 4;
constexpr int kLastColumn = 9; // I
constexpr int kFontColumns = 13; // A to M
constexpr double kFontSize = 11;
constexpr double kTitleFontSize = 16;
constexpr int kBlue = 5;
constexpr const char* kCoordinateFormat = "0.000";

void SetPoint(workbook::Worksheet& sheet, int row, int column, const drawing::SurveyPoint& point)
{
    sheet.SetNumber(row, column, point.x);
    sheet.SetNumber(row, column + 1, point.y);
}

} // namespace

std::unique_ptr<workbook::Workbook> BuildArcTableWorkbook(const std::vector<ArcTableRow>& rows, double edgeM)
{
    auto book = workbook::Workbook::New();
    // The new book's default sheet is renamed, then found again by the new name.
    book->Rename("sheet1", std::string(kArcTableSheet));
    workbook::Worksheet& sheet = *book->Sheet(kArcTableSheet);

    sheet.SetColumnWidth(1, 1, 5);
    sheet.SetColumnWidth(2, 8, 15);
    sheet.SetColumnWidth(9, 9, 18);
    sheet.SetNumberFormat(3, 8, kCoordinateFormat);
    // Font size covers every row of columns A to M.
    sheet.SetFontSize({ 1, 1, workbook::kMaxRow, kFontColumns }, kFontSize);
    sheet.SetCentered(CellRange::All());

    sheet.Merge({ kTitleRow, 1, kTitleRow, kLastColumn });
    sheet.SetFontSize({ kTitleRow, 1, kTitleRow, 1 }, kTitleFontSize);
    sheet.SetLiteralText(kTitleRow, 1, "圆弧批量计算坐标表");

    const std::string edge = engine::GeneralNumberText(edgeM);
    const int unitRow = kHeaderRow + 1;
    sheet.Merge({ kHeaderRow, 1, unitRow, 1 });
    sheet.SetLiteralText(kHeaderRow, 1, "序号");
    sheet.Merge({ kHeaderRow, 2, unitRow, 2 });
    sheet.SetLiteralText(kHeaderRow, 2, "桩号");
    sheet.Merge({ kHeaderRow, 3, kHeaderRow, 4 });
    sheet.SetLiteralText(kHeaderRow, 3, "左边桩" + edge + "米");
    sheet.Merge({ kHeaderRow, 5, kHeaderRow, 6 });
    sheet.SetLiteralText(kHeaderRow, 5, "中桩");
    sheet.Merge({ kHeaderRow, 7, kHeaderRow, 8 });
    sheet.SetLiteralText(kHeaderRow, 7, "右边桩" + edge + "米");
    sheet.Merge({ kHeaderRow, kLastColumn, unitRow, kLastColumn });
    sheet.SetLiteralText(kHeaderRow, kLastColumn, "切线方位角");
    for (int column : { 3, 5, 7 }) {
        sheet.SetLiteralText(unitRow, column, "X坐标");
        sheet.SetLiteralText(unitRow, column + 1, "Y坐标");
    }

    for (const ArcTableRow& row : rows) {
        // The serial number comes from the sheet row: row 4 is 1.
        sheet.SetNumber(row.sheetRow, 1, row.sheetRow - kFirstDataRow + 1);
        sheet.SetLiteralText(row.sheetRow, 2, row.stationText);
        SetPoint(sheet, row.sheetRow, 3, row.left);
        SetPoint(sheet, row.sheetRow, 5, row.centre);
        SetPoint(sheet, row.sheetRow, 7, row.right);
        sheet.SetLiteralText(row.sheetRow, kLastColumn, row.azimuthText);
    }

    // The frame and the blue figures reach one row past the first row after the table.
    const int frameEnd = kFirstDataRow + static_cast<int>(rows.size()) + 1;
    // Six rows fill rows 4 to 9, so the frame spans rows 2 to 11; no rows still frame rows 2 to 5.
    sheet.SetBorders({ kHeaderRow, 1, frameEnd, kLastColumn });
    sheet.SetFontColorIndex({ kFirstDataRow, 1, frameEnd, kLastColumn }, kBlue);
    return book;
}

} // namespace qv::tools
