#pragma once
// What the workbook exchanges (route data, the outside app's workbook) share: how they read a
// cell as the parameter files need it, and how they append a line (telling the user when it fails).

#include "engine/user_port.h"
#include "workbook/workbook.h"

#include <filesystem>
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

/// The cell's text reduced to "-", ".", "/" and digits (a number by its general form).
std::string ReducedText(const CellValue& cell);
/// The numeric value of the reduced text (a number cell: the number itself).
double ReducedValue(const CellValue& cell);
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
bool AppendParameterLine(const std::filesystem::path& file, std::string_view line, engine::UserPort& user,
    ExchangeOutcome& outcome);

} // namespace qv::project
