/*
 * Opens or creates the Mirelda exchange workbook and converts it into text parameter files under
 * DataRoot/<output folder>/<route name>. ConvertMireldaWorkbook checks the route name and target
 * folder, opens the workbook and checks its sheets. It then runs a Converter that reads the sheets
 * in a fixed order and appends one comma-separated line per row to each sheet's file. The first
 * bad or missing cell stops the run with a message. Break rows are read first because the element
 * sheet uses them to stretch elements. The break sheet's column D is filled during the run, so the
 * workbook is saved only after a run that finished and wrote something.
 */
#include "project/mirelda_workbook.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "files/records.h"
#include "project/mirelda_template.h"
#include "project/workspace.h"

#include <QString>

#include <string_view>
#include <vector>

namespace qv::project {

namespace {

namespace fs = std::filesystem;

// ---- reading cells ----

// A cell as it is: a number in general form, a text unchanged.
std::string Plain(const CellValue& cell)
{
    return cell.IsNumber() ? engine::GeneralNumberText(cell.number()) : cell.text();
}

// ReducedValue of the cell, rounded by engine::RoundTo to `places` decimals.
std::string Rounded(const CellValue& cell, int places)
{
    return engine::RoundTo(ReducedValue(cell), places);
}

std::string General(const CellValue& cell)
{
    return engine::GeneralNumberText(ReducedValue(cell));
}

// One break-sheet row, kept for ShiftWithin. Example: before 1200 and after 1180 give a shift of
// 20.
struct Break {
    double before; // the first value: the station reached before the break
    double shift; // before − after
};

// State for one conversion: the current output file, a running count of lines and the breaks read
// so far. Read sets m_file before each sheet method, so Line always appends to the file of the
// sheet being read.
class Converter {
public:
    Converter(const fs::path& folder, engine::Mxk& mxk, engine::UserPort& user, Workbook& workbook)
        : m_folder(folder), m_mxk(mxk), m_user(user), m_workbook(workbook)
    {
    }

    // The && chain stops at the first sheet that fails, and later sheets are not read. Both slope
    // sheets write to one file, left before right. The horizontal curve comes from the single
    // sheet chosen by `source`.
    bool Run(AlignmentSource source)
    {
        return Read("断链参数.txt", kBreakSheet, &Converter::Breaks)
            && (source == AlignmentSource::PointsOfIntersection
                    ? Read("平曲线参数.txt", kIntersectionSheet, &Converter::Intersections)
                    : Read("平曲线参数.txt", kElementSheet, &Converter::Elements))
            && Read("竖曲线参数.txt", kProfileSheetName, &Converter::Profile)
            && Read("超高加宽参数.txt", kStandardSectionSheet, &Converter::Sections)
            && Read("边坡参数.txt", kLeftSlopeSheet, &Converter::Slopes)
            && Read("边坡参数.txt", kRightSlopeSheet, &Converter::Slopes)
            && Read("点数据.txt", kPointSheet, &Converter::Points);
    }

    // Filled by AppendParameterLine as lines are written; ConvertMireldaWorkbook adds the workbook
    // path and completion afterwards.
    ExchangeOutcome outcome;
    /// The sheets read that gave no line, in order: no file was written for them.
    std::vector<std::string_view> emptySheets;

private:
    // Converts `sheet` into `file`, which is made by the first line written to it: a sheet
    // without data leaves no empty file behind.
    bool Read(const char* file, std::string_view sheet, bool (Converter::*convert)(Worksheet&))
    {
        m_file = m_folder / file;
        // A sheet is counted empty by comparing the shared line count before and after. Sections
        // nests two more Reads, so an empty side sheet is recorded on its own.
        const std::size_t before = m_lines;
        if (!(this->*convert)(*m_workbook.Sheet(sheet)))
            return false;
        if (m_lines == before)
            emptySheets.push_back(sheet);
        return true;
    }
    bool Line(const std::string& line)
    {
        // Counted before the append; if the append fails the run stops anyway, so the count never
        // decides anything afterwards.
        ++m_lines;
        return AppendParameterLine(m_file, line, m_user, outcome);
    }
    // Cells read as numbers must hold one: a date or "1e400" would otherwise be written as digits.
    bool Numbers(
        const Worksheet& sheet, int row, std::initializer_list<int> columns, NumberKind kind = NumberKind::Plain)
    {
        return NumbersReadable(sheet, row, columns, kind, m_user);
    }
    bool Stop(const std::string& text)
    {
        m_user.Message(kErrorTitle, text);
        return false;
    }

    // Reads rows from 3 until column B is empty, and column C must be filled. Each row writes both
    // stations, stores before − after in column D rounded to 3 places, and keeps the break.
    // Example: B 1200 and C 1180 give D 20 and Break{1200, 20}.
    bool Breaks(Worksheet& sheet)
    {
        for (int r = 3; r <= kMaxRow && !sheet.Value(r, 2).IsEmpty(); ++r) {
            if (sheet.Value(r, 3).IsEmpty())
                return Stop("缺少数据，请检查【断链参数】第" + std::to_string(r) + "行数据的完整性！");
            if (!Numbers(sheet, r, { 2, 3 }, NumberKind::Station))
                return false;
            if (!Line(StationPattern(sheet.Value(r, 2), "0.000") + "," + StationPattern(sheet.Value(r, 3), "0.000")))
                return false;
            const double before = StationCell(sheet.Value(r, 2));
            const double shift = before - StationCell(sheet.Value(r, 3));
            sheet.SetText(r, 4, engine::RoundTo(shift, 3));
            m_breaks.push_back({ before, shift });
        }
        return true;
    }

    // An empty B4 means the sheet has no data and nothing is written. Otherwise the start line
    // comes first, then intersections on rows 8, 10, 12 and so on, and the end X,Y is the last
    // line. Intersection names in column 2 are written as plain text, without a number check.
    bool Intersections(Worksheet& sheet)
    {
        if (sheet.Value(4, 2).IsEmpty())
            return true;
        if (!RowComplete(sheet, 4, 2, 6))
            return Stop(
                "缺少数据，请检查【交点法参数】第4行数据的完整性,起点桩号和XY坐标、终点XY坐标5条数据必须完整！");
        if (!Numbers(sheet, 4, { 2 }, NumberKind::Station) || !Numbers(sheet, 4, { 3, 4, 5, 6 }))
            return false;
        if (!Line(StationPattern(sheet.Value(4, 2), "0.000") + "," + ReducedPattern(sheet.Value(4, 3), "0.0000") + ","
                + ReducedPattern(sheet.Value(4, 4), "0.0000")))
            return false;
        for (int r = 8; r <= kMaxRow && !sheet.Value(r, 2).IsEmpty(); r += 2) {
            if (!RowComplete(sheet, r, 2, 7))
                return Stop("缺少数据，请检查【交点法参数】第" + std::to_string(r) + "行数据的完整性！");
            if (!Numbers(sheet, r, { 3, 4, 5, 6, 7 }))
                return false;
            if (!Line(Plain(sheet.Value(r, 2)) + "," + ReducedPattern(sheet.Value(r, 3), "0.0000") + ","
                    + ReducedPattern(sheet.Value(r, 4), "0.0000") + "," + ReducedText(sheet.Value(r, 5)) + ","
                    + ReducedText(sheet.Value(r, 6)) + "," + ReducedText(sheet.Value(r, 7))))
                return false;
        }
        return Line(ReducedPattern(sheet.Value(4, 5), "0.0000") + "," + ReducedPattern(sheet.Value(4, 6), "0.0000"));
    }

    // The first break whose station lies inside [start, end) shifts the element's end.
    double ShiftWithin(double start, double end) const
    {
        for (const Break& b : m_breaks)
            if (b.before >= start && b.before < end)
                return b.shift;
        return 0;
    }

    bool Elements(Worksheet& sheet)
    {
        if (sheet.Value(3, 2).IsEmpty())
            return true;
        if (!RowComplete(sheet, 3, 2, 8))
            return Stop("缺少数据，请检查线路参数【线元法参数】第3行数据的完整性,起始的7条数据必须完整！");
        // F4 empty means only row 3's start point is given, so starts are walked from element to
        // element.
        const bool computeChain = sheet.Value(4, 6).IsEmpty();
        if (!Numbers(sheet, 3, { 6, 7 }) || !Numbers(sheet, 3, { 8 }, NumberKind::Azimuth))
            return false;
        ElementChain chain(m_mxk, sheet, 3, 6, 9);
        // Unlike the other sheets, this loop ends at the first empty end station in column C.
        for (int r = 3; r <= kMaxRow && !sheet.Value(r, 3).IsEmpty(); ++r) {
            if (!Numbers(sheet, r, { 2, 3 }, NumberKind::Station) || !Numbers(sheet, r, { 4, 5, 6, 7 })
                || !Numbers(sheet, r, { 8 }, NumberKind::Azimuth))
                return false;
            const double start = StationCell(sheet.Value(r, 2));
            const double end = StationCell(sheet.Value(r, 3));
            const double trueEnd = computeChain ? end + ShiftWithin(start, end) : end;
            // Rejects a zero-length element, whether its length is zero as typed or becomes zero
            // once a break is applied.
            if (!RowComplete(sheet, r, 2, 8) || start == end || trueEnd == start)
                return Stop("缺少数据，请检查线路参数【线元法参数】第" + std::to_string(r)
                    + "行数据的完整性并且起终点桩号不能相同！");
            const double rowAzimuth = TakeAzimuth(sheet, r, 8, 9);
            if (!Line(files::JoinFields(ElementFields(sheet, r, 6, rowAzimuth, 4))))
                return false;
            if (!computeChain)
                continue;
            // An element holding a chainage break is integrated over its true length.
            chain.Walk(r, start, trueEnd, ReducedValue(sheet.Value(r, 4)), ReducedValue(sheet.Value(r, 5)));
        }
        return true;
    }

    bool Profile(Worksheet& sheet)
    {
        // Both the start station and elevation are needed; without either, the sheet is counted
        // empty.
        if (sheet.Value(3, 2).IsEmpty() || sheet.Value(3, 3).IsEmpty())
            return true;
        if (!Numbers(sheet, 3, { 2 }, NumberKind::Station) || !Numbers(sheet, 3, { 3 }))
            return false;
        const auto point = [&](int r) {
            return StationPattern(sheet.Value(r, 2), "0.000") + "," + ReducedPattern(sheet.Value(r, 3), "0.0000");
        };
        if (!Line(point(3)))
            return false;
        int r = 4;
        // Row r is a middle point as long as row r + 1 still has a station, so the last filled row
        // becomes the end point. Example: rows 3 to 6 filled give the start at 3, points with
        // radius at 4 and 5, and the end at 6.
        for (; r < kMaxRow && !sheet.Value(r + 1, 2).IsEmpty(); ++r) {
            if (!RowComplete(sheet, r, 2, 4))
                return Stop("缺少数据，请检查线路参数【竖曲线参数】第" + std::to_string(r) + "行数据的完整性！");
            if (!Numbers(sheet, r, { 2 }, NumberKind::Station) || !Numbers(sheet, r, { 3, 4 }))
                return false;
            if (!Line(point(r) + "," + ReducedText(sheet.Value(r, 4))))
                return false;
        }
        // The end row needs only station and elevation, and its line carries no radius.
        if (!RowComplete(sheet, r, 2, 3))
            return Stop("缺少数据，请检查【竖曲线参数】第" + std::to_string(r) + "行终点桩号和高程数据的完整性！");
        if (!Numbers(sheet, r, { 2 }, NumberKind::Station) || !Numbers(sheet, r, { 3 }))
            return false;
        return Line(point(r));
    }

    // The standard section, then the two sides (read only after a standard section).
    bool Sections(Worksheet& standard)
    {
        if (standard.Value(4, 1).IsEmpty() && standard.Value(4, 2).IsEmpty())
            return true;
        if (!Numbers(standard, 4, { 1, 2, 3 }))
            return false;
        // Integrated (A4 set) writes "0,<width>"; separate writes "1,<left>,<right>".
        if (!Line(!standard.Value(4, 1).IsEmpty()
                    ? "0," + Rounded(standard.Value(4, 1), 3)
                    : "1," + Rounded(standard.Value(4, 2), 3) + "," + Rounded(standard.Value(4, 3), 3)))
            return false;
        // Both sides append to the section file, left first, and only after the standard line.
        return Read("超高加宽参数.txt", kLeftSectionSheet, &Converter::SectionSide)
            && Read("超高加宽参数.txt", kRightSectionSheet, &Converter::SectionSide);
    }

    // Up to ten groups of 12 columns from B; the rows of its two tables end at the first
    // incomplete one, silently.
    bool SectionSide(Worksheet& sheet)
    {
        const std::string side = sheet.Name() == kLeftSectionSheet ? "0," : "1,";
        for (int g = 0; g < kGroups; ++g) {
            const int c = 2 + kSectionGroupWidth * g;
            // The first group with an incomplete row 3 ends the sheet, and any filled groups after
            // it are ignored.
            if (!RowComplete(sheet, 3, c, c + 3))
                break;
            if (!Numbers(sheet, 3, { c + 1, c + 2, c + 3 }))
                return false;
            if (!Line(side + Plain(sheet.Value(3, c)) + "," + Rounded(sheet.Value(3, c + 1), 3) + ","
                    + Rounded(sheet.Value(3, c + 2), 3) + "," + Rounded(sheet.Value(3, c + 3), 3)))
                return false;
            // Superelevation rows are prefixed "0," from column c, and widening rows "1," from c +
            // 6. Each table's rows run from row 6 until the first incomplete row.
            for (const auto& [kind, first] : { std::pair { "0,", c }, std::pair { "1,", c + 6 } }) {
                for (int r = 6; r <= kMaxRow && RowComplete(sheet, r, first, first + 4); ++r) {
                    if (!Numbers(sheet, r, { first, first + 1, first + 2, first + 3, first + 4 }))
                        return false;
                    std::string line = kind;
                    for (int i = 0; i < 4; ++i)
                        line += Rounded(sheet.Value(r, first + i), 3) + ",";
                    if (!Line(line + ReducedText(sheet.Value(r, first + 4))))
                        return false;
                }
            }
        }
        return true;
    }

    // Up to ten groups of 7 columns from B: the group in row 3, its slope rows from row 5.
    bool Slopes(Worksheet& sheet)
    {
        const std::string side = sheet.Name() == kLeftSlopeSheet ? "0," : "1,";
        for (int g = 0; g < kGroups; ++g) {
            const int c = 2 + kSlopeGroupWidth * g;
            if (!RowComplete(sheet, 3, c, c + 5))
                break;
            const std::string type = Plain(sheet.Value(3, c + 1));
            if (type != "挖方" && type != "填方")
                return Stop("缺少数据，请检查【" + sheet.Name() + "】第3行第" + std::to_string(c + 1)
                    + "列数据的类型只能为：挖方or填方！");
            if (!Numbers(sheet, 3, { c + 2, c + 3, c + 4, c + 5 }))
                return false;
            // The ditch flag is 1 when either its width or depth is non-zero.
            const bool flag = ReducedValue(sheet.Value(3, c + 4)) != 0 || ReducedValue(sheet.Value(3, c + 5)) != 0;
            if (!Line(side + Plain(sheet.Value(3, c)) + "," + (type == "挖方" ? "0" : "1") + ","
                    + Rounded(sheet.Value(3, c + 2), 3) + "," + Rounded(sheet.Value(3, c + 3), 3) + ","
                    + (flag ? "1" : "0") + "," + General(sheet.Value(3, c + 4)) + "," + General(sheet.Value(3, c + 5))))
                return false;
            for (int r = 5; r <= kMaxRow && RowComplete(sheet, r, c, c + 5); ++r) {
                const std::string kind = Plain(sheet.Value(r, c));
                if (kind != "坡面" && kind != "平台")
                    return Stop("缺少数据，请检查【" + sheet.Name() + "】第" + std::to_string(r) + "行第"
                        + std::to_string(c) + "列数据的类型只能为：坡面or平台！");
                if (!Numbers(sheet, r, { c + 2, c + 3, c + 4, c + 5 }))
                    return false;
                // Slope faces are coded 0 and berms 1; the grade column stays as typed.
                if (!Line(std::string(kind == "坡面" ? "0" : "1") + "," + Plain(sheet.Value(r, c + 1)) + ","
                        + General(sheet.Value(r, c + 2)) + "," + General(sheet.Value(r, c + 3)) + ","
                        + General(sheet.Value(r, c + 4)) + "," + General(sheet.Value(r, c + 5))))
                    return false;
            }
        }
        return true;
    }

    bool Points(Worksheet& sheet)
    {
        for (int r = 3; r <= kMaxRow && !sheet.Value(r, 2).IsEmpty(); ++r) {
            if (!RowComplete(sheet, r, 2, 5))
                return Stop("缺少数据，请检查线路参数【点数据】第" + std::to_string(r) + "行2345列数据的完整性！");
            if (!Numbers(sheet, r, { 3, 4, 5 }))
                return false;
            const std::string kind = Plain(sheet.Value(r, 1));
            // Any other column-A text, empty included, gives code 1.
            const char* code = kind == "放样点" ? "2" : kind == "记录点" ? "3" : "1";
            if (!Line(std::string(code) + "," + Plain(sheet.Value(r, 2)) + "," + Rounded(sheet.Value(r, 3), 4) + ","
                    + Rounded(sheet.Value(r, 4), 4) + "," + Rounded(sheet.Value(r, 5), 4) + ","
                    + Plain(sheet.Value(r, 6))))
                return false;
        }
        return true;
    }

    fs::path m_folder;
    engine::Mxk& m_mxk;
    engine::UserPort& m_user;
    Workbook& m_workbook;
    fs::path m_file;
    std::size_t m_lines = 0;
    std::vector<Break> m_breaks;
};

// Removes the files directly in `folder`; links are removed as links. Sub-folders stay.
void RemoveFilesIn(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (!ec && (fs::is_symlink(status) || fs::is_regular_file(status)))
            fs::remove(it->path(), ec);
    }
}

// The folder is a real folder inside DataRoot, reached without following a link.
bool InsideWithoutLinks(const fs::path& dataRoot, const fs::path& folder)
{
    std::error_code ec;
    // Checks each step from `folder` up, stopping at `dataRoot`, which is itself not checked.
    // Example: dataRoot/out/R1 checks R1, then out. The comparison is by path text, and the
    // callers build `folder` from `dataRoot`.
    for (fs::path step = folder; step != dataRoot && step.has_relative_path(); step = step.parent_path())
        if (fs::is_symlink(fs::symlink_status(step, ec)))
            return false;
    return true;
}

// One message for every sheet that gave nothing (title "提示").
std::string EmptySheetsText(const std::vector<std::string_view>& sheets)
{
    std::string names;
    // Example: two empty sheets give "【断链参数】、【点数据】" followed by the sentence.
    for (const std::string_view sheet : sheets)
        names += (names.empty() ? "【" : "、【") + std::string(sheet) + "】";
    return names + "表中没有数据，未生成其参数文件。";
}

} // namespace

fs::path MireldaWorkbookPath(const fs::path& dataRoot)
{
    return dataRoot / kMireldaWorkbook;
}

void OpenMireldaWorkbook(const fs::path& dataRoot, engine::UserPort& user)
{
    const fs::path path = MireldaWorkbookPath(dataRoot);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // A missing workbook is replaced by the blank template, and the message appears only when
        // that save fails.
        if (const WorkbookStatus saved = BuildMireldaTemplate()->SaveAs(path); !saved) {
            user.Message(kErrorTitle, "无法找到在同目录下的<Mirelda参数表1.4>表格，请复制样本后再打开录入！");
            return;
        }
    }
    user.OpenFile(path);
}

ExchangeOutcome ConvertMireldaWorkbook(const fs::path& dataRoot, const std::string& routeName, AlignmentSource source,
    engine::Mxk& mxk, engine::UserPort& user)
{
    if (routeName.empty()) {
        user.Message(kErrorTitle, "请输入项目名称！");
        return {};
    }
    if (!IsSafeProjectName(QString::fromStdString(routeName))) {
        user.Message(kErrorTitle, "路线名称不能含有“/”、“\\”或控制字符，也不能是“.”或“..”，请重新输入！");
        return {};
    }
    const fs::path folder = dataRoot / kMireldaOutputFolder / routeName;
    std::error_code ec;
    bool overwrite = false;
    // symlink_status means a link bearing the route name is judged as a link and not followed.
    if (fs::exists(fs::symlink_status(folder, ec))) {
        // Only a real folder inside the data folder is ever emptied.
        if (!fs::is_directory(fs::symlink_status(folder, ec)) || !InsideWithoutLinks(dataRoot, folder)) {
            user.Message(kErrorTitle, "“" + routeName + "”不是数据文件夹内的普通文件夹，不能覆盖，请换一个路线名称！");
            return {};
        }
        if (!user.AskYesNo("覆盖提示", "输入的路线名称与已有的名称重复，是否覆盖？"))
            return {};
        overwrite = true;
    } else if (!fs::create_directories(folder, ec) || !InsideWithoutLinks(dataRoot, folder)) {
        user.Message(kErrorTitle, "无法创建文件夹“" + routeName + "”。");
        return {};
    }

    const fs::path path = MireldaWorkbookPath(dataRoot);
    // Unlike OpenMireldaWorkbook, conversion never creates the workbook, because a blank one would
    // hold no data.
    if (!fs::exists(path, ec)) {
        user.Message(kErrorTitle, "无法找到在同目录下的<Mirelda参数表1.4>表格，请复制样本后输入数据再运行！");
        return {};
    }
    WorkbookStatus opened;
    auto workbook = Workbook::Open(path, opened);
    if (!workbook) {
        user.Message(kErrorTitle, opened.message);
        return {};
    }
    // Only the horizontal-curve sheet chosen by `source` is required.
    if (!SheetsReadable(*workbook,
            { kBreakSheet, source == AlignmentSource::PointsOfIntersection ? kIntersectionSheet : kElementSheet,
                kProfileSheetName, kStandardSectionSheet, kLeftSectionSheet, kRightSectionSheet, kLeftSlopeSheet,
                kRightSlopeSheet, kPointSheet },
            user))
        return {};
    // The earlier results go only once there is a readable workbook to take their place.
    if (overwrite)
        RemoveFilesIn(folder);
    Converter converter(folder, mxk, user, *workbook);
    if (!converter.Run(source))
        return converter.outcome; // stopped: the workbook is left unsaved
    if (!converter.emptySheets.empty())
        user.Message("提示", EmptySheetsText(converter.emptySheets));
    if (converter.outcome.written.empty())
        return converter.outcome; // nothing found: nothing computed to save, nothing to show
    if (const WorkbookStatus saved = workbook->Save(); !saved) {
        user.Message(kErrorTitle, saved.message);
        return converter.outcome;
    }
    // The workbook counts as written because the run changed its break sheet's column D.
    converter.outcome.written.push_back(path);
    converter.outcome.completed = true;
    if (user.AskYesNo("温馨提示", "Excek表格数据转换【Mirelda】txt文本数据完毕，是否打开查看【参数文件】！"))
        user.OpenFolder(dataRoot);
    return converter.outcome;
}

} // namespace qv::project
