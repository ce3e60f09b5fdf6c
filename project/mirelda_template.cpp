/*
 * Builds the blank exchange workbook that OpenMireldaWorkbook saves when none exists. Three sheets
 * are renamed and seven appended, giving the sheet order of `order`. Each sheet then gets a title,
 * header rows, a bordered grid for typing and a note on where data goes. The rows and columns laid
 * out here are the ones the converter in mirelda_workbook.cpp reads. Moving a header or grid
 * without changing the reader would have users type data that is never read. Every sheet is
 * finally set to print landscape, fitted to width.
 */
#include "project/mirelda_template.h"

#include "workbook/sheet_layout.h"

#include <string>

namespace qv::project {

namespace {

using workbook::CellRange;
using workbook::Grid;
using workbook::HeaderRow;
using workbook::MergedText;
using workbook::Note;
using workbook::Workbook;
using workbook::Worksheet;

// With headers in row 2, `last` = 2 + 30 = 32, so the typing grid covers rows 3 to 32.
constexpr int kTemplateRows = 30; // bordered rows for typing
constexpr double kTitleSize = 16;

// A sheet of one table: every cell centred, the title across the table.
void TitledSheet(Worksheet& sheet, int lastColumn, std::string_view title)
{
    sheet.SetCentered(CellRange::All());
    workbook::Title(sheet, lastColumn, title, kTitleSize);
}

} // namespace

std::unique_ptr<Workbook> BuildMireldaTemplate()
{
    auto workbook = Workbook::New();
    const std::string_view order[] = { kBreakSheet, kIntersectionSheet, kElementSheet, kProfileSheetName,
        kStandardSectionSheet, kLeftSectionSheet, kRightSectionSheet, kLeftSlopeSheet, kRightSlopeSheet, kPointSheet };
    // The first three names replace sheet1 to sheet3 and the rest are appended in the loop, so the
    // workbook ends in the order of `order`.
    workbook->Rename("sheet1", std::string(order[0]));
    workbook->Rename("sheet2", std::string(order[1]));
    workbook->Rename("sheet3", std::string(order[2]));
    for (std::size_t i = 3; i < std::size(order); ++i)
        workbook->AddSheet(std::string(order[i]));
    const int last = 2 + kTemplateRows;

    Worksheet& breaks = *workbook->Sheet(kBreakSheet);
    TitledSheet(breaks, 4, "断链参数");
    HeaderRow(breaks, 2, 1, { "序号", "断链前桩号", "断链后桩号", "断链长度(前−后)" });
    Grid(breaks, { 2, 1, last, 4 }, 16);
    Note(breaks, 2, 6, "从第3行起每行一处断链；D列由转换自动计算");

    Worksheet& pis = *workbook->Sheet(kIntersectionSheet);
    TitledSheet(pis, 7, "交点法参数");
    // Row 4 is the start/end row, labelled in column A; the converter reads its station from
    // column 2, the start X and Y from 3 and 4, and the end X and Y from 5 and 6.
    HeaderRow(pis, 3, 1, { "", "起点桩号", "起点X", "起点Y", "终点X", "终点Y" });
    pis.SetLiteralText(4, 1, "起终点");
    Grid(pis, { 3, 1, 4, 6 }, 16);
    HeaderRow(
        pis, 7, 1, { "序号", "交点号", "交点X", "交点Y", "圆曲线半径R", "第一缓和曲线长Ls1", "第二缓和曲线长Ls2" });
    // Intersections go on every other row, so the grid spans 2 × 30 rows after the header: rows 7
    // to 67.
    Grid(pis, { 7, 1, 7 + 2 * kTemplateRows, 7 }, 16);
    Note(pis, 6, 1, "交点数据从第8行起隔行填写（第8、10、12……行），交点号可为文字");

    Worksheet& elements = *workbook->Sheet(kElementSheet);
    TitledSheet(elements, 9, "线元法参数");
    HeaderRow(elements, 2, 1,
        { "序号", "起点桩号", "终点桩号", "起点半径", "终点半径", "起点X", "起点Y", "起点方位角", "方位角(另一写法)" });
    Grid(elements, { 2, 1, last, 9 }, 14);
    elements.SetNumberFormat(6, 7, "0.0000");
    // The converter tests exactly F4 (row 4, column 6): when it is empty, only row 3's start is
    // taken and later starts are computed.
    Note(elements, 2, 11,
        "F4 留空时只填第3行的起点X、Y、方位角，以后各行起点按上一线元（含断链）推算；半径左负右正，直线为0");

    Worksheet& profile = *workbook->Sheet(kProfileSheetName);
    TitledSheet(profile, 4, "竖曲线参数");
    HeaderRow(profile, 2, 1, { "序号", "变坡点桩号", "变坡点高程", "竖曲线半径" });
    Grid(profile, { 2, 1, last, 4 }, 16);
    Note(profile, 2, 6, "第3行为起点、最后一行为终点（只填桩号和高程）");

    Worksheet& standard = *workbook->Sheet(kStandardSectionSheet);
    TitledSheet(standard, 3, "标准横断面设置");
    HeaderRow(standard, 3, 1, { "整体式：中央分隔带宽度(m)", "分离式：左幅偏距(m)", "分离式：右幅偏距(m)" });
    // The converter reads only row 4. A4 set means integrated; otherwise B4 and C4 are used.
    Grid(standard, { 3, 1, 4, 3 }, 26);
    Note(standard, 2, 1, "A4 有值时按整体式写出；A4 为空时按分离式写出 B4、C4");

    for (std::string_view name : { kLeftSectionSheet, kRightSectionSheet }) {
        Worksheet& sheet = *workbook->Sheet(name);
        sheet.SetCentered(CellRange::All());
        sheet.SetColumnWidth(1, 1, 4);
        for (int g = 0; g < kGroups; ++g) {
            // Example: group 2 (g = 1) starts at c = 2 + 12 = 14. Its board row spans 14 to 17,
            // superelevation 14 to 18, widening 20 to 24 with rows from 6, and column 25 is a
            // narrow spacer.
            const int c = 2 + kSectionGroupWidth * g;
            MergedText(sheet, { 1, c, 1, c + 10 }, "第" + std::to_string(g + 1) + "组");
            HeaderRow(sheet, 2, c, { "板块名称", "宽度(m)", "横坡(%)", "高差(m)" });
            MergedText(sheet, { 4, c, 4, c + 4 }, "超高");
            MergedText(sheet, { 4, c + 6, 4, c + 10 }, "加宽");
            HeaderRow(sheet, 5, c, { "起点桩号", "终点桩号", "起点横坡(%)", "终点横坡(%)", "渐变方式" });
            HeaderRow(sheet, 5, c + 6, { "起点桩号", "终点桩号", "起点加宽(m)", "终点加宽(m)", "渐变方式" });
            Grid(sheet, { 2, c, 3, c + 3 }, 11);
            Grid(sheet, { 4, c, 5 + kTemplateRows, c + 4 }, 11);
            Grid(sheet, { 4, c + 6, 5 + kTemplateRows, c + 10 }, 11);
            sheet.SetColumnWidth(c + 4, c + 5, 9);
            sheet.SetColumnWidth(c + 11, c + 11, 2);
        }
        sheet.SetFontSize(CellRange::All(), 10);
    }

    for (std::string_view name : { kLeftSlopeSheet, kRightSlopeSheet }) {
        Worksheet& sheet = *workbook->Sheet(name);
        sheet.SetCentered(CellRange::All());
        sheet.SetColumnWidth(1, 1, 4);
        for (int g = 0; g < kGroups; ++g) {
            // Example: g = 1 gives c = 9. Row 3 holds the group's data in 9 to 14, rows 5 onward
            // hold the slope rows, and column 15 is the spacer.
            const int c = 2 + kSlopeGroupWidth * g;
            MergedText(sheet, { 1, c, 1, c + 5 }, "第" + std::to_string(g + 1) + "组");
            HeaderRow(sheet, 2, c, { "名称", "挖方/填方", "起点桩号", "终点桩号", "边沟宽度(m)", "边沟深度(m)" });
            HeaderRow(sheet, 4, c, { "坡面/平台", "级数", "坡率或宽度", "高度或横坡", "参数3", "参数4" });
            Grid(sheet, { 2, c, 4 + kTemplateRows, c + 5 }, 11);
            sheet.SetColumnWidth(c + 6, c + 6, 2);
        }
        sheet.SetFontSize(CellRange::All(), 10);
    }

    Worksheet& points = *workbook->Sheet(kPointSheet);
    TitledSheet(points, 6, "点数据");
    HeaderRow(points, 2, 1, { "类型(放样点/记录点)", "点名", "X坐标", "Y坐标", "高程", "备注" });
    Grid(points, { 2, 1, last, 6 }, 16);
    // Runs after all sheets exist, so every one of the ten gets the print setting.
    for (const auto& name : workbook->SheetNames())
        workbook->Sheet(name)->SetPrintLandscapeFitWidth();
    return workbook;
}

} // namespace qv::project
