/*
 * Moves route parameters between the project's text files and a three-sheet workbook. Export reads
 * the six parameter files into RouteTables with ReadTable, lays each table out on its sheet, then
 * saves and opens the workbook; the input template is the same layout with empty tables, 30 blank
 * bordered rows and notes. Import opens the filled-in input workbook, checks its three sheets, and
 * lets Importer read every row into per-file line lists, appending them only after all rows pass,
 * and then saves the workbook.
 */
#include "project/route_data_workbook.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "files/records.h"
#include "workbook/sheet_layout.h"

#include <algorithm>

namespace qv::project {

namespace {

namespace fs = std::filesystem;

// Colour indexes of the data rows, one per sheet (red, magenta, blue).
constexpr int kAlignmentColour = 3;
constexpr int kProfileColour = 7;
constexpr int kSectionColour = 5;
constexpr double kTitleSize = 19;

// The records of `file`; a file that cannot be read gives none and, when it is the first such, its
// problem.
template <std::size_t N>
std::vector<std::array<double, N>> ReadTable(const fs::path& file, std::string& problem)
{
    const files::RecordTable table = files::ReadRecords(file, N);
    if (std::string unusable = files::RecordProblem(file, table); !unusable.empty()) {
        if (problem.empty())
            problem = std::move(unusable);
        return {};
    }
    // Only the first N values of each record are copied into the fixed array.
    std::vector<std::array<double, N>> records(table.Count());
    for (std::size_t r = 0; r < records.size(); ++r)
        std::copy_n(table.Record(r).begin(), N, records[r].begin());
    return records;
}

void LayOutAlignment(Worksheet& sheet, const RouteTables& tables, std::string_view prefix, int blankRows)
{
    // Rows: title 1, header 2, data from 3; lastRow also covers blankRows empty bordered rows,
    // e.g. 5 elements and 30 blank rows give row 37.
    const int count = static_cast<int>(tables.elements.size());
    const int lastRow = count + 2 + blankRows;
    sheet.SetCentered(CellRange::All());
    sheet.SetFontSize(CellRange::All(), 11);
    sheet.SetColumnWidth(1, 1, 5);
    sheet.SetColumnWidth(2, 5, 15);
    sheet.SetColumnWidth(6, 6, 18);
    sheet.SetColumnWidth(7, 8, 12);
    sheet.SetColumnWidth(9, 9, 16);
    // Columns 4–5, the coordinates, show four decimals.
    sheet.SetNumberFormat(4, 5, "0.0000");
    workbook::Title(sheet, 9, "平曲线参数数据", kTitleSize);
    // J1 (row 1, column 10) starts as 0; the import computes the element chain only when it reads
    // 1 here.
    sheet.SetNumber(1, 10, 0);
    workbook::HeaderRow(sheet, 2, 1,
        { "序号", "起点桩号", "终点桩号", "起点坐标X", "起点坐标Y", "起点方位角", "起点半径", "终点半径", "备注" });
    for (int k = 1; k <= count; ++k) {
        const auto& e = tables.elements[static_cast<std::size_t>(k - 1)];
        const int row = k + 2;
        sheet.SetNumber(row, 1, k);
        // Stations are written as prefixed text, not numbers; the import reads them back with
        // NumberKind::Station.
        sheet.SetText(row, 2, ExportStationText(e[0], prefix));
        sheet.SetText(row, 3, ExportStationText(e[1], prefix));
        sheet.SetNumber(row, 4, e[2]);
        sheet.SetNumber(row, 5, e[3]);
        sheet.SetText(row, 6, engine::DmsToAngleText(e[4]));
        sheet.SetNumber(row, 7, e[5]);
        sheet.SetNumber(row, 8, e[6]);
    }
    sheet.SetBorders({ 2, 1, lastRow, 9 });
    // With no data and no blank rows lastRow is 2, so the colour range would end above its start
    // and is skipped.
    if (lastRow >= 3)
        sheet.SetFontColorIndex({ 3, 1, lastRow, 9 }, kAlignmentColour);
}

void LayOutProfile(Worksheet& sheet, const RouteTables& tables, std::string_view prefix, int blankRows)
{
    const int count = static_cast<int>(tables.profile.size());
    const int lastRow = count + 2 + blankRows;
    sheet.SetCentered(CellRange::All());
    sheet.SetColumnWidth(1, 1, 5);
    sheet.SetColumnWidth(2, 5, 15);
    sheet.SetNumberFormat(3, 3, "0.0000");
    workbook::Title(sheet, 5, "竖曲线参数数据", kTitleSize);
    workbook::HeaderRow(sheet, 2, 1, { "序号", "变坡点桩号", "变坡点高程", "变坡点半径", "备注" });
    for (int k = 1; k <= count; ++k) {
        const auto& p = tables.profile[static_cast<std::size_t>(k - 1)];
        const int row = k + 2;
        sheet.SetNumber(row, 1, k);
        sheet.SetText(row, 2, ExportStationText(p[0], prefix));
        sheet.SetNumber(row, 3, p[1]);
        sheet.SetNumber(row, 4, p[2]);
    }
    sheet.SetBorders({ 2, 1, lastRow, 5 });
    if (lastRow >= 3)
        sheet.SetFontColorIndex({ 3, 1, lastRow, 5 }, kProfileColour);
}

// One of the four tables of 超高加宽, from column `first`: number, station, three values.
void WriteSectionTable(Worksheet& sheet, int first, const std::vector<std::array<double, 4>>& records,
    std::string_view prefix, bool slopes)
{
    for (std::size_t k = 0; k < records.size(); ++k) {
        // Rows 1–3 hold the sheet title, table title and header, so record k goes to row k+4, e.g.
        // the first record at row 4.
        const int row = static_cast<int>(k) + 4;
        sheet.SetNumber(row, first, static_cast<double>(k + 1));
        sheet.SetText(row, first + 1, ExportStationText(records[k][0], prefix));
        for (int i = 1; i <= 3; ++i) {
            if (slopes) // a percentage typed as text is stored as its number: -2.00% is -0.02
                sheet.SetText(row, first + 1 + i, engine::RoundTo(records[k][i], 2) + "%");
            else
                sheet.SetNumber(row, first + 1 + i, records[k][i]);
        }
    }
}

void LayOutSections(Worksheet& sheet, const RouteTables& tables, std::string_view prefix, int blankRows)
{
    // All four tables share one bordered height set by the longest, e.g. 12, 8, 3 and 0 records
    // give lastRow 15 plus blankRows.
    const std::size_t most = std::max(
        { tables.leftSlopes.size(), tables.rightSlopes.size(), tables.leftWidths.size(), tables.rightWidths.size() });
    const int lastRow = static_cast<int>(most) + 3 + blankRows;
    sheet.SetCentered(CellRange::All());
    sheet.SetFontSize(CellRange::All(), 9);
    // Four tables of five columns, each followed by a narrow separator column (F, L, R).
    const double widths[] = { 4, 9, 6, 6, 6 };
    // Table t occupies columns 1+6t to 5+6t: A–E, G–K, M–Q and S–W.
    for (int table = 0; table < 4; ++table)
        for (int i = 0; i < 5; ++i)
            sheet.SetColumnWidth(1 + 6 * table + i, 1 + 6 * table + i, widths[i]);
    sheet.SetColumnWidth(6, 6, 1);
    sheet.SetColumnWidth(12, 12, 2);
    sheet.SetColumnWidth(18, 18, 1);
    // Slopes are read as percentages (-2% is the value -0.02, written -2): a slope column shows
    // what the import will read, also in rows typed later.
    sheet.SetNumberFormat(3, 5, "0.00%");
    sheet.SetNumberFormat(9, 11, "0.00%");

    workbook::MergedText(sheet, { 1, 1, 1, 11 }, "横坡数据");
    workbook::MergedText(sheet, { 1, 13, 1, 23 }, "加宽数据");
    sheet.SetFontSize({ 1, 1, 1, 23 }, 16);
    const char* titles[] = { "左线横坡", "右线横坡", "左线加宽", "右线加宽" };
    const char* prefixes[] = { "左横", "右横", "左宽", "右宽" };
    for (int table = 0; table < 4; ++table) {
        const int first = 1 + 6 * table;
        workbook::MergedText(sheet, { 2, first, 2, first + 4 }, titles[table]);
        workbook::HeaderRow(sheet, 3, first, { "序号", "桩号" });
        for (int i = 1; i <= 3; ++i)
            sheet.SetText(3, first + 1 + i, std::string(prefixes[table]) + std::to_string(i));
        // The separator column after each of the first three tables is merged from row 2 down to
        // the last row, at least row 3.
        if (table < 3)
            sheet.Merge({ 2, first + 5, std::max(lastRow, 3), first + 5 });
    }
    sheet.SetFontSize({ 2, 1, 2, 23 }, 13);
    WriteSectionTable(sheet, 1, tables.leftSlopes, prefix, true);
    WriteSectionTable(sheet, 7, tables.rightSlopes, prefix, true);
    WriteSectionTable(sheet, 13, tables.leftWidths, prefix, false);
    WriteSectionTable(sheet, 19, tables.rightWidths, prefix, false);
    // Borders start at row 2, below the merged sheet titles.
    sheet.SetBorders({ 2, 1, std::max(lastRow, 3), 23 });
    // Data colour only when row 4 exists, that is at least one record or blank row.
    if (lastRow >= 4)
        sheet.SetFontColorIndex({ 4, 1, lastRow, 23 }, kSectionColour);
}

// ---- import ----

std::string RowText(int row)
{
    return std::to_string(row);
}

// Reads every sheet and row first, and appends only when all of them are complete and readable:
// a stop leaves the parameter files as they were, so the import can simply be run again.
class Importer {
public:
    // Holds references only; the place, engine, port and workbook must outlive the importer.
    Importer(const RouteDataPlace& place, engine::Mxk& mxk, engine::UserPort& user, Workbook& workbook)
        : m_place(place), m_mxk(mxk), m_user(user), m_workbook(workbook)
    {
    }

    // The && chain stops at the first failing sheet, and AppendParameterLines runs only when all
    // three returned true, so a stop appends to no file.
    bool Run()
    {
        return Alignment(*m_workbook.Sheet(kAlignmentSheet)) && Profile(*m_workbook.Sheet(kProfileSheet))
            && Sections(*m_workbook.Sheet(kSectionSheet)) && AppendParameterLines(m_appends, m_user, outcome);
    }

    ExchangeOutcome outcome;

private:
    // Lines are grouped by target file in first-use order; a file seen again gets its line added
    // to its existing group, so each file has a single entry.
    void Add(const char* file, const std::vector<std::string>& fields)
    {
        // Paths are joined onto the parameter folder, so equal file names give equal paths and
        // share a group.
        const fs::path path = m_place.parameterFolder / file;
        auto it = std::find_if(
            m_appends.begin(), m_appends.end(), [&](const files::FileLines& a) { return a.path == path; });
        if (it == m_appends.end())
            it = m_appends.insert(m_appends.end(), { path, {} });
        it->lines.push_back(files::JoinFields(fields));
    }
    // Shows the text under kErrorTitle and returns false so callers can write return Stop(...).
    bool Stop(const std::string& text)
    {
        m_user.Message(kErrorTitle, text);
        return false;
    }
    bool Readable(const Worksheet& sheet, int row, std::initializer_list<int> columns, NumberKind kind)
    {
        return NumbersReadable(sheet, row, columns, kind, m_user);
    }

    bool Alignment(Worksheet& sheet)
    {
        // Row 3 must be complete in columns 2–8 before the loop, since it is the first element and
        // is read before any other row.
        if (!RowComplete(sheet, 3, 2, 8))
            return Stop("缺少数据，请检查线路参数【平曲线 】第3行数据的完整性,起始的7条数据必须完整！");
        // Only a value equal to exactly 1 turns the chain on; any other value writes each row as
        // typed without walking the chain.
        const bool computeChain = ReducedValue(sheet.Value(1, 10)) == 1;
        if (!Readable(sheet, 3, { 4, 5 }, NumberKind::Plain) || !Readable(sheet, 3, { 6 }, NumberKind::Azimuth))
            return false;
        ElementChain chain(m_mxk, sheet, 3, 4);
        // Rows run from 3 while column 3, the end station, is filled, up to kMaxRow; the first
        // empty end station ends the table.
        for (int r = 3; r <= kMaxRow && !sheet.Value(r, 3).IsEmpty(); ++r) {
            if (!Readable(sheet, r, { 2, 3 }, NumberKind::Station))
                return false;
            // Equal stations make an element without length, whatever their texts look like.
            const double start = StationCell(sheet.Value(r, 2));
            const double end = StationCell(sheet.Value(r, 3));
            // Both failures share one message naming the row, e.g. 第5行.
            if (!RowComplete(sheet, r, 2, 8) || start == end)
                return Stop(
                    "缺少数据，请检查线路参数【平曲线 】第" + RowText(r) + "行数据的完整性并且起终点桩号不能相同！");
            if (!Readable(sheet, r, { 4, 5, 7, 8 }, NumberKind::Plain)
                || !Readable(sheet, r, { 6 }, NumberKind::Azimuth))
                return false;
            const double rowAzimuth = TakeAzimuth(sheet, r, 6, 9);
            Add("平曲线参数.txt", ElementFields(sheet, r, 4, rowAzimuth, 7));
            // The row's line is already added before the walk, so the walk cannot change the
            // fields just stored.
            if (!computeChain)
                continue;
            // The element's end is the next element's start.
            chain.Walk(r, start, end, ReducedValue(sheet.Value(r, 7)), ReducedValue(sheet.Value(r, 8)));
        }
        return true;
    }

    bool Profile(const Worksheet& sheet)
    {
        // The profile runs from row 3 while the station column 2 is filled; each such row needs
        // columns 2–4.
        for (int r = 3; r <= kMaxRow && !sheet.Value(r, 2).IsEmpty(); ++r) {
            if (!RowComplete(sheet, r, 2, 4))
                return Stop("缺少数据，请检查线路参数【竖曲线 】第" + RowText(r) + "行数据的完整性！");
            // NumbersReadable reports an unreadable cell to the user itself, so this only returns
            // false.
            if (!Readable(sheet, r, { 2 }, NumberKind::Station) || !Readable(sheet, r, { 3, 4 }, NumberKind::Plain))
                return false;
            // Station to three decimals, elevation to four, radius as reduced text.
            Add("竖曲线参数.txt",
                { StationPattern(sheet.Value(r, 2), "0.000"), ReducedPattern(sheet.Value(r, 3), "0.0000"),
                    ReducedText(sheet.Value(r, 4)) });
        }
        return true;
    }

    bool Sections(const Worksheet& sheet)
    {
        struct Table {
            int keyColumn;
            const char* file;
            bool slopes;
            const char* name;
        };
        const Table tables[] = {
            { 2, "左横.txt", true, "超高加宽-左线横坡" },
            { 8, "右横.txt", true, "超高加宽-右线横坡" },
            { 14, "左宽.txt", false, "超高加宽-左线宽度" },
            { 20, "右宽.txt", false, "超高加宽-右线宽度" },
        };
        for (const Table& table : tables) {
            const int c = table.keyColumn;
            // Each table ends at its own first empty station cell, so the four tables may have
            // different lengths.
            for (int r = 4; r <= kMaxRow && !sheet.Value(r, c).IsEmpty(); ++r) {
                if (!RowComplete(sheet, r, c, c + 3))
                    return Stop("缺少数据，请检查线路参数【" + std::string(table.name) + "】第" + RowText(r)
                        + "行数据的完整性！");
                if (!Readable(sheet, r, { c }, NumberKind::Station)
                    || !Readable(sheet, r, { c + 1, c + 2, c + 3 }, NumberKind::Plain))
                    return false;
                // The station column is written to three decimals, as in the profile.
                std::vector<std::string> fields { StationPattern(sheet.Value(r, c), "0.000") };
                for (int i = 1; i <= 3; ++i) {
                    const CellValue value = sheet.Value(r, c + i);
                    // Slopes are scaled by 100 back to percent numbers, e.g. a cell holding -0.02
                    // (shown -2.00%) is written -2; widths are written as read.
                    fields.push_back(
                        table.slopes ? engine::GeneralNumberText(100 * ReducedValue(value)) : ReducedText(value));
                }
                Add(table.file, fields);
            }
        }
        return true;
    }

    const RouteDataPlace& m_place;
    engine::Mxk& m_mxk;
    engine::UserPort& m_user;
    Workbook& m_workbook;
    std::vector<files::FileLines> m_appends;
};

} // namespace

// Reads the six tables in a fixed order, so problem names the first unreadable file in this order.
RouteTables ReadRouteTables(const fs::path& folder)
{
    RouteTables tables;
    tables.elements = ReadTable<7>(folder / "平曲线参数.txt", tables.problem);
    tables.profile = ReadTable<3>(folder / "竖曲线参数.txt", tables.problem);
    tables.leftSlopes = ReadTable<4>(folder / "左横.txt", tables.problem);
    tables.rightSlopes = ReadTable<4>(folder / "右横.txt", tables.problem);
    tables.leftWidths = ReadTable<4>(folder / "左宽.txt", tables.problem);
    tables.rightWidths = ReadTable<4>(folder / "右宽.txt", tables.problem);
    return tables;
}

std::string ExportStationText(double stationM, std::string_view prefix)
{
    // A negative station gets a leading '-' before the fixed station text, e.g. -250 begins with
    // '-'.
    return (stationM < 0 ? "-" : "") + engine::StationTextFixed(stationM, prefix);
}

std::unique_ptr<Workbook> BuildRouteDataWorkbook(const RouteTables& tables, std::string_view prefix, int blankRows)
{
    auto workbook = Workbook::New();
    // The new workbook's sheets sheet1–sheet3 are renamed; the layouts below look sheets up by the
    // new names.
    workbook->Rename("sheet1", std::string(kAlignmentSheet));
    workbook->Rename("sheet2", std::string(kProfileSheet));
    workbook->Rename("sheet3", std::string(kSectionSheet));
    for (const auto& name : workbook->SheetNames())
        workbook->Sheet(name)->SetPrintLandscapeFitWidth();
    LayOutAlignment(*workbook->Sheet(kAlignmentSheet), tables, prefix, blankRows);
    LayOutProfile(*workbook->Sheet(kProfileSheet), tables, prefix, blankRows);
    LayOutSections(*workbook->Sheet(kSectionSheet), tables, prefix, blankRows);
    return workbook;
}

std::unique_ptr<Workbook> BuildRouteInputTemplate(std::string_view prefix)
{
    // Thirty empty bordered, coloured rows per table give the user room to type.
    constexpr int kBlankRows = 30;
    auto input = BuildRouteDataWorkbook({}, prefix, kBlankRows);
    // Notes for the user beside the tables.
    workbook::Note(*input->Sheet(kAlignmentSheet), 1, 11,
        "← J1 填 1：由第3行的起点逐个推算各线元的起点坐标和方位角，第4行起只需填桩号和半径；填 0：每行填写完整");
    workbook::Note(*input->Sheet(kAlignmentSheet), 2, 11,
        "桩号可写 K1+234.567 或 1234.567；方位角可写 D.MMSS（如 45.3015）或 045°30′15.00″；半径左负右正，直线为 0");
    workbook::Note(*input->Sheet(kProfileSheet), 2, 7, "起点和终点的半径填 0；至少两个变坡点");
    workbook::Note(*input->Sheet(kSectionSheet), 2, 25, "横坡填百分数（如 -2%，内高外低为负）；宽度单位米");
    return input;
}

ExchangeOutcome ExportRouteData(const RouteDataPlace& place, engine::UserPort& user)
{
    ExchangeOutcome outcome;
    const RouteTables tables = ReadRouteTables(place.parameterFolder);
    // Any unreadable parameter file stops the export before a workbook is built; the outcome stays
    // not completed.
    if (!tables.problem.empty()) {
        user.Message(kErrorTitle, tables.problem);
        return outcome;
    }
    auto workbook = BuildRouteDataWorkbook(tables, place.stationPrefix);
    const fs::path path = place.parameterFolder / kRouteDataWorkbook;
    if (const WorkbookStatus saved = workbook->SaveAs(path); !saved) {
        user.Message(kErrorTitle, saved.message);
        return outcome;
    }
    outcome.written.push_back(path);
    // The saved workbook is opened for the user before the message is shown.
    user.OpenFile(path);
    user.Message(kErrorTitle, kRouteDataExportedText);
    outcome.completed = true;
    return outcome;
}

ExchangeOutcome ImportRouteData(const RouteDataPlace& place, engine::Mxk& mxk, engine::UserPort& user)
{
    const fs::path path = place.parameterFolder / kRouteInputWorkbook;
    std::error_code ec;
    // A missing input workbook, or one whose existence cannot be checked, is never imported: the
    // user may get a fresh template saved there, and must fill it in and press again.
    if (!fs::exists(path, ec)) {
        if (user.AskOkCancel(
                kErrorTitle, "本项目参数文件内没有找到'线路参数录入'表格，是否复制样本表格到项目参数文件内？")) {
            if (const WorkbookStatus saved = BuildRouteInputTemplate(place.stationPrefix)->SaveAs(path); !saved) {
                user.Message(kErrorTitle, saved.message);
                return {};
            }
            user.OpenFolder(place.parameterFolder);
            user.Message(kErrorTitle, "样本已复制完毕，请自行打开修改输入设计参数后，方可再次点击此按钮生成文本参数！");
        }
        return {};
    }
    WorkbookStatus opened;
    // Open reports failure through `opened`; a null workbook shows its message and imports
    // nothing.
    auto workbook = Workbook::Open(path, opened);
    if (!workbook) {
        user.Message(kErrorTitle, opened.message);
        return {};
    }
    // All three sheets are checked before anything is appended.
    if (!SheetsReadable(*workbook, { kAlignmentSheet, kProfileSheet, kSectionSheet }, user))
        return {};
    Importer importer(place, mxk, user, *workbook);
    if (!importer.Run())
        return importer.outcome; // stopped: the workbook is left unsaved
    // Saved only after every append succeeded; a failed save keeps the importer's outcome but
    // leaves completed false.
    if (const WorkbookStatus saved = workbook->Save(); !saved) {
        user.Message(kErrorTitle, saved.message);
        return importer.outcome;
    }
    importer.outcome.written.push_back(path);
    user.Message("Quorvane提示", kRouteDataImportedText);
    importer.outcome.completed = true;
    return importer.outcome;
}

} // namespace qv::project
