// Saving an opened workbook: the original archive with only the changed parts replaced, the
// written cells patched into their sheets.

#include "workbook/archive.h"
#include "workbook/package.h"
#include "workbook/workbook.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace qv::workbook {

namespace {

// Characters XML 1.0 cannot carry.
std::string XmlSafe(std::string_view text)
{
    std::string safe;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            safe += c;
    return safe;
}

std::optional<int> ColumnStyleOf(const pugi::xml_node& worksheet, int column)
{
    for (pugi::xml_node cols : Children(worksheet, "cols"))
        for (pugi::xml_node col : Children(cols, "col"))
            if (column >= col.attribute("min").as_int() && column <= col.attribute("max").as_int()
                && col.attribute("style"))
                return col.attribute("style").as_int();
    return std::nullopt;
}

void SetCellContent(pugi::xml_node cell, const CellValue& value, const std::string& prefix)
{
    while (pugi::xml_node child = cell.first_child())
        cell.remove_child(child);
    for (const char* attribute : { "t", "cm", "vm", "ph" })
        cell.remove_attribute(attribute);
    if (value.IsNumber()) {
        cell.append_child((prefix + "v").c_str()).text() = ShortestNumberText(value.number()).c_str();
    } else if (value.IsText()) {
        cell.append_attribute("t") = "inlineStr";
        pugi::xml_node t = cell.append_child((prefix + "is").c_str()).append_child((prefix + "t").c_str());
        const std::string text = XmlSafe(value.text());
        if (!text.empty()
            && (std::isspace(static_cast<unsigned char>(text.front()))
                || std::isspace(static_cast<unsigned char>(text.back())) || text.find('\n') != std::string::npos))
            t.append_attribute("xml:space") = "preserve";
        t.text() = text.c_str();
    }
}

// A shared formula keeps its text in its first cell only. When that cell is overwritten, every
// other cell of the group that stays gets the formula written out in full, moved to its place.
void UnshareOverwrittenFormulas(const pugi::xml_node& sheetData, const std::set<std::pair<int, int>>& written)
{
    struct Master {
        std::pair<int, int> cell;
        std::string text;
    };
    std::map<std::string, Master> masters;
    std::vector<std::pair<pugi::xml_node, std::pair<int, int>>> dependents;
    for (pugi::xml_node row : Children(sheetData, "row"))
        for (pugi::xml_node cell : Children(row, "c")) {
            const pugi::xml_node f = Child(cell, "f");
            const auto address = ParseAddress(cell.attribute("r").value());
            if (!f || !address || std::string_view(f.attribute("t").value()) != "shared")
                continue;
            if (f.attribute("ref") && written.count(*address))
                masters[f.attribute("si").value()] = { *address, f.text().get() };
            else if (!f.attribute("ref") && !written.count(*address))
                dependents.emplace_back(f, *address);
        }
    for (auto& [f, cell] : dependents) {
        const auto master = masters.find(f.attribute("si").value());
        if (master == masters.end())
            continue;
        f.text() = ShiftFormula(
            master->second.text, cell.first - master->second.cell.first, cell.second - master->second.cell.second)
                       .c_str();
        for (const char* attribute : { "t", "si", "ref" })
            f.remove_attribute(attribute);
    }
}

// Drops the cached results of a sheet's formulas, which an edit may have made stale, so the
// spreadsheet program calculates them afresh; true when the sheet had any.
bool DropFormulaResults(pugi::xml_document& xml)
{
    bool dropped = false;
    for (pugi::xml_node row : Children(Child(xml.document_element(), "sheetData"), "row"))
        for (pugi::xml_node cell : Children(row, "c"))
            if (Child(cell, "f")) {
                if (pugi::xml_node v = Child(cell, "v")) {
                    cell.remove_child(v);
                    dropped = true;
                }
                cell.remove_attribute("t");
            }
    return dropped;
}

// Where a sheet's cells are, found in one pass (a lookup per written cell would make saving grow
// with the square of the rows). Every row and cell carries its reference: the reader gave one to
// those that had none.
struct SheetIndex {
    std::map<int, pugi::xml_node> rows; // the last row of each number, as the reader shows its cells
    std::map<std::pair<int, int>, std::vector<pugi::xml_node>> cells; // each written cell, in file order
};

SheetIndex IndexSheet(const pugi::xml_node& sheetData, const std::set<std::pair<int, int>>& written)
{
    SheetIndex index;
    for (pugi::xml_node row : Children(sheetData, "row")) {
        index.rows[row.attribute("r").as_int()] = row;
        for (pugi::xml_node cell : Children(row, "c"))
            if (const auto address = ParseAddress(cell.attribute("r").value()); address && written.count(*address))
                index.cells[*address].push_back(cell);
    }
    return index;
}

// A new cell at (row, column): in the row of that number the reader shows, or in a new row placed
// before the next higher one; among the row's cells before the next higher column. It takes the
// style of its row, else that of its column, as typing would.
pugi::xml_node NewCell(pugi::xml_node worksheet, pugi::xml_node sheetData, std::map<int, pugi::xml_node>& rows, int row,
    int column, const std::string& prefix)
{
    pugi::xml_node& rowNode = rows[row];
    if (!rowNode) {
        const auto next = rows.upper_bound(row);
        rowNode = next == rows.end() ? sheetData.append_child((prefix + "row").c_str())
                                     : sheetData.insert_child_before((prefix + "row").c_str(), next->second);
        rowNode.append_attribute("r") = row;
    }
    pugi::xml_node before;
    for (pugi::xml_node cell : Children(rowNode, "c")) {
        const auto address = ParseAddress(cell.attribute("r").value());
        if (address && address->second > column) {
            before = cell;
            break;
        }
    }
    pugi::xml_node cell = before ? rowNode.insert_child_before((prefix + "c").c_str(), before)
                                 : rowNode.append_child((prefix + "c").c_str());
    cell.append_attribute("r") = CellAddress(row, column).c_str();
    std::optional<int> style;
    if (rowNode.attribute("customFormat").as_bool() && rowNode.attribute("s"))
        style = rowNode.attribute("s").as_int();
    else
        style = ColumnStyleOf(worksheet, column);
    if (style)
        cell.append_attribute("s") = *style;
    return cell;
}

// Writes the sheet's written cells into its XML; true when the sheet holds formulas.
bool PatchSheet(pugi::xml_document& xml, const Worksheet& sheet)
{
    pugi::xml_node worksheet = xml.document_element();
    const std::string prefix = PrefixOf(worksheet);
    pugi::xml_node sheetData = Child(worksheet, "sheetData");
    if (!sheetData) {
        pugi::xml_node after;
        for (const char* before : { "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols" })
            if (pugi::xml_node found = Child(worksheet, before))
                after = found;
        sheetData = after ? worksheet.insert_child_after((prefix + "sheetData").c_str(), after)
                          : worksheet.prepend_child((prefix + "sheetData").c_str());
    }
    UnshareOverwrittenFormulas(sheetData, sheet.WrittenCells());
    SheetIndex index = IndexSheet(sheetData, sheet.WrittenCells());
    CellRange bounds { kMaxRow, kMaxColumn, 0, 0 };
    for (const auto& [row, column] : sheet.WrittenCells()) {
        pugi::xml_node cell;
        if (const auto found = index.cells.find({ row, column }); found != index.cells.end()) {
            // The reader shows the last of duplicate cells: the value goes there, the others go.
            cell = found->second.back();
            for (std::size_t i = 0; i + 1 < found->second.size(); ++i)
                found->second[i].parent().remove_child(found->second[i]);
        } else {
            cell = NewCell(worksheet, sheetData, index.rows, row, column, prefix);
        }
        cell.parent().remove_attribute("spans");
        SetCellContent(cell, sheet.Value(row, column), prefix);
        bounds = { std::min(bounds.firstRow, row), std::min(bounds.firstColumn, column), std::max(bounds.lastRow, row),
            std::max(bounds.lastColumn, column) };
    }
    if (pugi::xml_node dimension = Child(worksheet, "dimension"); dimension && bounds.lastRow > 0) {
        const std::string ref = dimension.attribute("ref").value();
        const auto colon = ref.find(':');
        const auto first = ParseAddress(ref.substr(0, colon));
        const auto last = ParseAddress(colon == std::string::npos ? ref : ref.substr(colon + 1));
        if (first && last)
            bounds = { std::min(bounds.firstRow, first->first), std::min(bounds.firstColumn, first->second),
                std::max(bounds.lastRow, last->first), std::max(bounds.lastColumn, last->second) };
        dimension.attribute("ref").set_value(
            (CellAddress(bounds.firstRow, bounds.firstColumn) + ":" + CellAddress(bounds.lastRow, bounds.lastColumn))
                .c_str());
    }
    return DropFormulaResults(xml);
}

} // namespace

std::string ShiftFormula(std::string_view formula, int rows, int columns)
{
    const auto isNamePart = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'
            || static_cast<unsigned char>(c) >= 0x80;
    };
    std::string shifted;
    std::size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == '"' || c == '\'') { // a text or a quoted sheet name: copied as it is
            const std::size_t end = formula.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? formula.size() : end + 1;
            shifted.append(formula.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (i > 0 && isNamePart(formula[i - 1])) {
            shifted += c;
            ++i;
            continue;
        }
        // [$]letters[$]digits not followed by a name character or "(": a cell reference.
        std::size_t j = i;
        const bool columnFixed = j < formula.size() && formula[j] == '$';
        j += columnFixed;
        const std::size_t letters = j;
        while (j < formula.size() && std::isalpha(static_cast<unsigned char>(formula[j])))
            ++j;
        const std::size_t letterCount = j - letters;
        const bool rowFixed = j < formula.size() && formula[j] == '$';
        j += rowFixed;
        const std::size_t digits = j;
        while (j < formula.size() && std::isdigit(static_cast<unsigned char>(formula[j])))
            ++j;
        const bool reference = letterCount >= 1 && letterCount <= 3 && j > digits
            && (j == formula.size() || (!isNamePart(formula[j]) && formula[j] != '('));
        std::optional<std::pair<int, int>> cell;
        if (reference)
            cell = ParseAddress(
                std::string(formula.substr(letters, letterCount)) + std::string(formula.substr(digits, j - digits)));
        if (!cell) {
            const std::size_t stop = std::max(j, i + 1);
            shifted.append(formula.substr(i, stop - i));
            i = stop;
            continue;
        }
        const int row = rowFixed ? cell->first : cell->first + rows;
        const int column = columnFixed ? cell->second : cell->second + columns;
        if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn) {
            shifted += "#REF!";
        } else {
            const std::string address = CellAddress(row, column);
            const std::size_t split = address.find_first_of("0123456789");
            shifted
                += (columnFixed ? "$" : "") + address.substr(0, split) + (rowFixed ? "$" : "") + address.substr(split);
        }
        i = j;
    }
    return shifted;
}

WorkbookStatus Workbook::WritePatched(const std::filesystem::path& target)
{
    std::deque<std::string> replacements; // libzip reads the buffers at zip_close
    std::vector<std::pair<std::string, const std::string*>> parts;
    bool edited = false;
    bool formulas = false;
    for (const auto& sheet : m_sheets)
        edited = edited || !sheet->WrittenCells().empty();
    // Formulas anywhere may depend on the written cells: every sheet with formula results is
    // rewritten without them; sheets without formulas and without written cells stay as they are.
    for (std::size_t i = 0; i < m_sheets.size() && edited; ++i) {
        pugi::xml_document& xml = *m_package->sheets[i].xml;
        const bool written = !m_sheets[i]->WrittenCells().empty();
        const bool hadResults = written ? PatchSheet(xml, *m_sheets[i]) : DropFormulaResults(xml);
        formulas = formulas || hadResults;
        if (written || hadResults) {
            replacements.push_back(Serialize(xml));
            parts.emplace_back(m_package->sheets[i].part, &replacements.back());
        }
    }
    if (formulas) {
        pugi::xml_node root = m_package->workbookXml->document_element();
        pugi::xml_node calcPr = Child(root, "calcPr");
        if (!calcPr) {
            pugi::xml_node after = Child(root, "definedNames");
            if (!after)
                after = Child(root, "sheets");
            calcPr = root.insert_child_after((PrefixOf(root) + "calcPr").c_str(), after);
        }
        if (!calcPr.attribute("fullCalcOnLoad"))
            calcPr.append_attribute("fullCalcOnLoad");
        calcPr.attribute("fullCalcOnLoad").set_value("1");
        m_package->workbookXmlChanged = true;
    }
    if (m_package->workbookXmlChanged) {
        replacements.push_back(Serialize(*m_package->workbookXml));
        parts.emplace_back(m_package->workbookPart, &replacements.back());
    }

    // The original archive is written as the temporary file and patched there.
    const WorkbookStatus saved = SaveThroughTemporary(target, [&](const std::filesystem::path& temporary) {
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(m_package->archive.data(), static_cast<std::streamsize>(m_package->archive.size()));
            if (!out.flush())
                return std::string("无法写入所在文件夹。");
        }
        int zipErrorCode = 0;
        zip_t* zip = zip_open(temporary.c_str(), 0, &zipErrorCode);
        if (zip == nullptr)
            return std::string("无法重新打开压缩包。");
        bool ok = true;
        for (const auto& [name, data] : parts)
            ok = ReplacePart(zip, name, *data) && ok;
        // The calculation chain lists formula cells; after an edit it may be wrong, and the
        // spreadsheet program rebuilds it when it is missing.
        const zip_int64_t chain = edited ? zip_name_locate(zip, "xl/calcChain.xml", ZIP_FL_NOCASE) : -1;
        if (ok && chain >= 0) {
            zip_delete(zip, static_cast<zip_uint64_t>(chain));
            const auto dropReference = [&](const std::string& part, std::string_view element,
                                           std::string_view attribute, std::string_view suffix) {
                std::string error;
                const std::optional<std::string> data = ReadPart(zip, part, error);
                auto xml = data ? ParseXml(*data) : nullptr;
                if (!xml)
                    return;
                for (pugi::xml_node node : Children(xml->document_element(), element)) {
                    const std::string_view value = node.attribute(std::string(attribute).c_str()).value();
                    if (value.size() >= suffix.size() && value.substr(value.size() - suffix.size()) == suffix)
                        xml->document_element().remove_child(node);
                }
                replacements.push_back(Serialize(*xml));
                ok = ReplacePart(zip, part, replacements.back()) && ok;
            };
            dropReference("[Content_Types].xml", "Override", "PartName", "calcChain.xml");
            dropReference(RelationshipsOf(m_package->workbookPart), "Relationship", "Target", "calcChain.xml");
        }
        if (!ok || zip_close(zip) != 0) {
            zip_discard(zip); // a failed close leaves the archive open
            return std::string("写入压缩包失败。");
        }
        return std::string();
    });
    if (!saved)
        return saved;
    // The saved file is the new starting point for later saves.
    std::ifstream in(target, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    m_package->archive = std::move(bytes).str();
    m_package->workbookXmlChanged = false;
    return {};
}

} // namespace qv::workbook
