#pragma once
// What the workbook exchanges (route data, the outside app's workbook) share: how they read a
// cell as the parameter files need it, and how they append a line (telling the user when it fails).

#include "engine/user_port.h"
#include "files/text_file.h"
#include "workbook/workbook.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::engine {
class Mxk;
}

namespace qv::project {

// The exchanges read and write their workbooks through the workbook layer.
using workbook::CellAddress;
using workbook::CellRange;
using workbook::CellValue;
using workbook::kMaxRow;
using workbook::StoredText;
using workbook::StoreTypedText;
using workbook::Workbook;
using workbook::WorkbookStatus;
using workbook::Worksheet;

inline constexpr std::string_view kErrorTitle = "错误提示";

/// What an exchange did: whether it ran to its end, and the files it wrote, in order.
struct ExchangeOutcome {
    bool completed = false;
    std::vector<std::filesystem::path> written;
};

// ---- Cells as the conversions read them ----------------------------------------------------

/// The number a cell holds: a finite number, or a text that reads wholly as one by the workbook's
/// rule for typed text (blanks around it, a sign, an exponent, a "%" that divides by 100: "-2%" is
/// −0.02). Nothing for an empty cell and for any other cell: words, a date, "1e400", NaN.
std::optional<double> CellNumber(const CellValue& cell);
/// The cell's text reduced to "-", ".", "/" and digits (a number by its general form). A text that
/// holds a number (`CellNumber`) and reads otherwise once reduced ("1e3", "-2%") gives its number
/// in general form.
std::string ReducedText(const CellValue& cell);
/// The numeric value of the cell: its `CellNumber`, else the numeric value of the reduced text.
double ReducedValue(const CellValue& cell);
/// A station cell: a number as it is, a station text (K1+345.000, -K0+050.000) as km·1000 + metres.
double StationCell(const CellValue& cell);
/// The station of a cell written with a pattern of zeros ("0.000").
std::string StationPattern(const CellValue& cell, std::string_view pattern);
/// The reduced value written with a pattern of zeros ("0.000", "000.000000").
std::string ReducedPattern(const CellValue& cell, std::string_view pattern);
/// The cell's number when it holds one or a text that reads wholly as one (" 45.3015" kept as
/// text by a text-formatted column); nothing for an empty cell and any other text.
std::optional<double> NumberOf(const CellValue& cell);
/// An azimuth cell in D.MMSS: a number (see `NumberOf`) as it is; another text (angle text such
/// as 045°30′15.00″) by the angle-text conversion.
double AzimuthValue(const CellValue& cell);

/// Whether every cell of `row` from `firstColumn` to `lastColumn` holds something.
bool RowComplete(const Worksheet& sheet, int row, int firstColumn, int lastColumn);

/// What a cell read as a number may hold besides a number (`CellNumber`).
enum class NumberKind {
    Plain,
    Station, ///< also a station text: K1+234.567, -K0+153.100
    Azimuth, ///< also an angle text: 045°30′15.00″
};
/// Whether every cell of `row` in `columns` that is not empty holds a number of `kind`; the first
/// that does not is told by sheet and cell (title "错误提示") and gives false.
bool NumbersReadable(
    const Worksheet& sheet, int row, std::initializer_list<int> columns, NumberKind kind, engine::UserPort& user);

/// The azimuth of cell (row, column) in D.MMSS (see `AzimuthValue`); writes it in the other
/// notation into (row, otherColumn): the angle text for a number, the D.MMSS text for an angle text.
double TakeAzimuth(Worksheet& sheet, int row, int column, int otherColumn);

/// The fields of the 平曲线参数 line of element row `row`: start and end stations (columns 2, 3),
/// X and Y (`xColumn`, `xColumn` + 1), `azimuth` in D.MMSS, start and end radii (`radiusColumn`,
/// `radiusColumn` + 1).
std::vector<std::string> ElementFields(const Worksheet& sheet, int row, int xColumn, double azimuth, int radiusColumn);

/// The chain compute of an element sheet: each element starts where the one before it ends.
/// Starts from the X, Y and azimuth of the first element row (columns `xColumn`, `xColumn` + 1,
/// `xColumn` + 2) and writes each element's end point into the row below it, the azimuth in the
/// notation of the first row's; with `otherAzimuthColumn`, also in the other notation there.
class ElementChain {
public:
    ElementChain(engine::Mxk& mxk, Worksheet& sheet, int firstRow, int xColumn, int otherAzimuthColumn = 0);
    /// Walks the element of `row` from `start` to `end` and writes its end point into `row` + 1.
    void Walk(int row, double start, double end, double startRadius, double endRadius);

private:
    engine::Mxk& m_mxk;
    Worksheet& m_sheet;
    int m_xColumn;
    int m_otherAzimuthColumn;
    bool m_azimuthAsNumber;
    double m_x;
    double m_y;
    double m_azimuth;
};

/// Whether the workbook has every sheet an exchange reads, and no formula there without its result
/// (it would read as empty); otherwise says which (title "错误提示") and gives false.
bool SheetsReadable(const Workbook& workbook, const std::vector<std::string_view>& sheets, engine::UserPort& user);

/// Appends `line` to `file`, remembering it in `outcome`. On failure shows why (title "错误提示")
/// and gives false.
bool AppendParameterLine(
    const std::filesystem::path& file, std::string_view line, engine::UserPort& user, ExchangeOutcome& outcome);
/// Appends the lines of each file, all or none (files::AppendToFiles), remembering the files that
/// got lines in `outcome`. On failure shows why (title "错误提示") and gives false.
bool AppendParameterLines(
    const std::vector<files::FileLines>& appends, engine::UserPort& user, ExchangeOutcome& outcome);

} // namespace qv::project
