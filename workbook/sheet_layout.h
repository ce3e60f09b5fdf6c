#pragma once
// Layout pieces the program's own workbooks are built from: a title across the top, a row of
// headers, a bordered grid for typing, a note beside it.

#include "workbook/workbook.h"

#include <string_view>
#include <vector>

namespace qv::workbook {

/// Merges `range` and writes `text` into it, as text.
void MergedText(Worksheet& sheet, const CellRange& range, std::string_view text);

/// A title over columns 1 to `lastColumn` of the first row, merged, in a font of `points`.
void Title(Worksheet& sheet, int lastColumn, std::string_view text, double points);

/// Texts written as texts into `row`, from `firstColumn` to the right.
void HeaderRow(Worksheet& sheet, int row, int firstColumn, const std::vector<std::string_view>& texts);

/// Thin borders around every cell of `range`, and its columns `width` wide.
void Grid(Worksheet& sheet, const CellRange& range, double width);

/// A note for the user in one cell, aligned left so it reads on across the cells to its right.
void Note(Worksheet& sheet, int row, int column, std::string_view text);

} // namespace qv::workbook
