#pragma once
// Our spreadsheet layer: workbooks with named sheets whose cells hold nothing, a number or a text.
// A new workbook lives in memory and is written whole as .xlsx; an opened .xlsx is read once and,
// when saved, only the cells written since are patched into its sheets, so the user's formatting,
// other sheets and formulas stay as they were. Every save goes through a temporary file and a
// rename: a failed save leaves the file on disk untouched.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qv::workbook {

/// Rows and columns are 1-based, as in the spreadsheet program (A = 1).
inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxColumn = 16384;

/// A cell's value as callers read it: empty, a number or a text.
class CellValue {
public:
    CellValue() = default;
    static CellValue Number(double value) { return CellValue(value); }
    static CellValue Text(std::string text) { return CellValue(std::move(text)); }

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsNumber() const { return std::holds_alternative<double>(m_value); }
    bool IsText() const { return std::holds_alternative<std::string>(m_value); }
    /// The number (0 for an empty cell or a text).
    double number() const { return IsNumber() ? std::get<double>(m_value) : 0.0; }
    /// The text ("" for an empty cell or a number).
    const std::string& text() const;

    bool operator==(const CellValue&) const = default;

private:
    explicit CellValue(double value) : m_value(value) { }
    explicit CellValue(std::string text) : m_value(std::move(text)) { }
    std::variant<std::monostate, double, std::string> m_value;
};

/// How a text typed into a cell is stored. A text that reads as a plain decimal number (blanks
/// around it, optional sign, optional exponent) becomes that number; one that ends in "%" becomes
/// the number divided by 100 and shows as a percentage with the typed decimals ("-2.00%" is −0.02
/// shown "0.00%"). Any other text stays text.
struct StoredText {
    CellValue value;
    std::string numberFormat; ///< "0.00%" and the like for a percentage; empty otherwise
};
StoredText StoreTypedText(std::string_view text);

/// "B3" for row 3, column 2.
std::string CellAddress(int row, int column);

/// A rectangle of cells, corners included.
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
    bool Contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    /// Every cell of the sheet.
    static CellRange All() { return { 1, 1, kMaxRow, kMaxColumn }; }
};

/// Result of an operation on a workbook file: ok, or a message the user can act on.
struct WorkbookStatus {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
    static WorkbookStatus Failed(std::string text) { return { false, std::move(text) }; }
};

class Workbook;

/// One worksheet. Layout settings (widths, formats, fonts, borders, merges) take effect in new
/// workbooks; an opened workbook keeps the user's own layout, so there they are not applied.
class Worksheet {
public:
    const std::string& Name() const { return m_name; }

    CellValue Value(int row, int column) const;
    /// Writes a number; NaN and infinities cannot be stored and leave the cell empty.
    void SetNumber(int row, int column, double value);
    /// Writes a text as if typed: see `StoreTypedText`.
    void SetText(int row, int column, std::string_view text);
    /// Writes a text as text, even when it reads as a number.
    void SetLiteralText(int row, int column, std::string text);
    void Clear(int row, int column);

    void SetColumnWidth(int firstColumn, int lastColumn, double width);
    void SetNumberFormat(int firstColumn, int lastColumn, std::string format);
    void SetFontSize(const CellRange& range, double points);
    void SetFontColor(const CellRange& range, std::uint32_t rgb);
    /// A colour of the spreadsheet program's classic 56-colour palette (3 red, 5 blue, 7 magenta …).
    void SetFontColorIndex(const CellRange& range, int index);
    /// Thin lines around every cell of the range.
    void SetBorders(const CellRange& range);
    /// Centred horizontally and vertically.
    void SetCentered(const CellRange& range);
    /// Aligned left (text running on to the right).
    void SetLeftAligned(const CellRange& range);
    /// Merges the range into its first cell. False when it overlaps an existing merge.
    bool Merge(const CellRange& range);
    /// Prints landscape, all columns on one page width.
    void SetPrintLandscapeFitWidth() { m_printLandscapeFitWidth = true; }
    bool PrintLandscapeFitWidth() const { return m_printLandscapeFitWidth; }

    /// Laid-out properties, read by the writer and by tests.
    struct Style {
        std::optional<double> fontSize;
        std::optional<std::uint32_t> fontColor;
        std::optional<int> fontColorIndex;
        std::string numberFormat;
        bool border = false;
        enum class Align { Default, Centre, Left } align = Align::Default;
        auto operator<=>(const Style&) const = default;
    };
    /// The style a cell gets in a new workbook (later settings win over earlier ones).
    Style CellStyle(int row, int column) const;
    /// The style every cell of a column gets (settings that cover whole columns only).
    Style ColumnStyle(int column) const;
    std::optional<double> ColumnWidth(int column) const;
    const std::vector<CellRange>& Merges() const { return m_merges; }
    const std::vector<CellRange>& BorderRanges() const { return m_borderRanges; }
    /// Every non-empty cell, by (row, column).
    const std::map<std::pair<int, int>, CellValue>& Cells() const { return m_cells; }
    /// The cells of an opened workbook that hold a formula whose result was not saved with it (a
    /// workbook saved here drops the results its edits may have changed: the spreadsheet program
    /// calculates them when it opens the file). They read as empty until then.
    const std::set<std::pair<int, int>>& UncalculatedFormulas() const { return m_uncalculated; }
    /// The cells written since the workbook was opened or last saved.
    const std::set<std::pair<int, int>>& WrittenCells() const { return m_written; }

private:
    friend class Workbook;
    struct LayoutStep {
        CellRange range;
        enum class Kind { FontSize, FontColor, FontColorIndex, Border, Centered, LeftAligned } kind;
        double value = 0;
    };
    explicit Worksheet(std::string name) : m_name(std::move(name)) { }
    void Store(int row, int column, CellValue value, std::string numberFormat);
    void ApplyStep(const LayoutStep& step, Style& style) const;

    std::string m_name;
    std::map<std::pair<int, int>, CellValue> m_cells;
    std::map<std::pair<int, int>, std::string> m_cellFormats; // from typed percentages
    std::set<std::pair<int, int>> m_written;
    std::set<std::pair<int, int>> m_uncalculated;
    std::map<int, double> m_columnWidths;
    std::vector<std::pair<std::pair<int, int>, std::string>> m_columnFormats;
    std::vector<LayoutStep> m_steps;
    std::vector<CellRange> m_borderRanges;
    std::vector<CellRange> m_merges;
    bool m_printLandscapeFitWidth = false;
};

/// A workbook: sheets in order, a file it was opened from or saved to.
class Workbook {
public:
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    /// A new workbook with the default sheets "sheet1", "sheet2", "sheet3" and no file yet.
    static std::unique_ptr<Workbook> New();
    /// Opens an .xlsx file. On failure the pointer is empty and `status` says why
    /// (missing file, not a workbook, a damaged archive, an archive that expands beyond reason).
    static std::unique_ptr<Workbook> Open(const std::filesystem::path& path, WorkbookStatus& status);

    /// The sheet with exactly this name (trailing blanks count), or nullptr.
    Worksheet* Sheet(std::string_view name);
    const Worksheet* Sheet(std::string_view name) const;
    std::vector<std::string> SheetNames() const;
    /// Adds an empty sheet at the end of a new workbook. Null for an opened workbook (its sheets
    /// are the user's) and for a name `Rename` would refuse.
    Worksheet* AddSheet(const std::string& name);
    /// Renames a sheet. Refused (false) for a name that is empty, longer than 31 characters,
    /// holds one of []:*?/\ or is already taken.
    bool Rename(std::string_view oldName, const std::string& newName);

    /// The file it was opened from or last saved to; empty for a new workbook never saved.
    const std::filesystem::path& Path() const { return m_path; }
    bool IsNew() const { return m_package == nullptr; }

    /// Saves to `Path()`. A new workbook without a file must use `SaveAs`.
    WorkbookStatus Save();
    /// Saves to `path` (replacing a file there) and makes it the workbook's file.
    WorkbookStatus SaveAs(const std::filesystem::path& path);

private:
    struct Package;
    Workbook();
    WorkbookStatus WriteNew(const std::filesystem::path& target) const;
    WorkbookStatus WritePatched(const std::filesystem::path& target);

    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    std::filesystem::path m_path;
    std::unique_ptr<Package> m_package; // set for an opened workbook
};

} // namespace qv::workbook
