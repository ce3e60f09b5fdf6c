// Opening an .xlsx archive (libzip + pugixml) and saving it back with only the written cells
// patched into their sheets.

#include "project/workbook.h"
#include "project/workbook_package.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <charconv>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace qv::project {

namespace {

// Limits that no workbook of this program comes near; beyond them an archive is refused as a
// "zip bomb" rather than expanded into memory.
constexpr std::uintmax_t kMaxFileBytes = 256ull << 20;
// CheckSizes applies these limits before any part is read. Each entry may expand to at most 256
// MiB, all entries together to at most 1 GiB, and the archive may hold at most 100000 entries.
constexpr zip_uint64_t kMaxPartBytes = 256ull << 20;
constexpr zip_uint64_t kMaxExpandedBytes = 1ull << 30;
constexpr zip_int64_t kMaxEntries = 100000;

// A whitespace-only text node with no siblings is kept, so a <t> of blanks keeps them. Attribute
// whitespace and line endings are left as stored, so a part that is read and written back keeps
// its text. The declaration is kept in the tree and is written out with it.
constexpr unsigned kParseFlags
    = (pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single)
    & ~(pugi::parse_wconv_attribute | pugi::parse_eol);

// ---- XML by local name (writers may put a prefix such as "x:" on every element) ----

std::string_view LocalName(std::string_view name)
{
    // "x:row" gives "row"; a name without a colon is returned as it is.
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string PrefixOf(const pugi::xml_node& node)
{
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    // The colon is kept ("x:"), so prefix + "row" builds a new element in the same style as its
    // neighbours. The result is empty when the element has no prefix.
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

pugi::xml_node Child(const pugi::xml_node& parent, std::string_view local)
{
    // Returns the first matching element, or a null node, which tests false and lets every pugixml
    // call on it do nothing.
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && LocalName(child.name()) == local)
            return child;
    return {};
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& parent, std::string_view local)
{
    // Returns the matches in document order. Collecting them first lets callers remove or insert
    // children while looping.
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && LocalName(child.name()) == local)
            found.push_back(child);
    return found;
}

// The relationship id attribute ("r:id", whatever its prefix).
pugi::xml_attribute RelationshipId(const pugi::xml_node& node)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        // The name must have at least one character before ":id", so a bare "id" attribute is not
        // taken. The first match wins.
        if (name.size() > 3 && name.substr(name.size() - 3) == ":id")
            return attribute;
    }
    return {};
}

struct StringWriter final : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

std::string Serialize(const pugi::xml_document& document)
{
    StringWriter writer;
    // No indentation or added declaration is produced; a declaration parsed from the part is
    // written back as it was.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.text;
}

// ---- cell references ----

std::optional<std::pair<int, int>> ParseAddress(std::string_view address)
{
    // Any number of leading '$' are skipped. For example, "$B$12" reads column B = 2 and row 12,
    // giving (12, 2); "AA1" gives 1·26 + 1 = 27, so (1, 27). The result is (row, column).
    int column = 0;
    std::size_t i = 0;
    while (i < address.size() && address[i] == '$')
        ++i;
    const std::size_t lettersStart = i;
    while (i < address.size() && std::isalpha(static_cast<unsigned char>(address[i]))) {
        // Lower-case letters count as upper case. The column is checked after each letter, so a
        // long run of letters stops before it can overflow.
        column = column * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
        if (column > kMaxColumn)
            return std::nullopt;
        ++i;
    }
    if (i == lettersStart)
        return std::nullopt;
    if (i < address.size() && address[i] == '$')
        ++i;
    int row = 0;
    const auto [end, error] = std::from_chars(address.data() + i, address.data() + address.size(), row);
    // The row must be the whole rest of the text, with no trailing characters, and lie in
    // 1..kMaxRow.
    if (error != std::errc() || end != address.data() + address.size() || row < 1 || row > kMaxRow)
        return std::nullopt;
    return std::pair{row, column};
}

std::string NumberText(double value)
{
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same double; 64
    // characters is more than that needs.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The text of a string item (<si> or <is>): its <t> and the <t> of its runs, without phonetic runs.
std::string StringItemText(const pugi::xml_node& item)
{
    std::string text;
    // Direct <t> children and the <t> of each <r> run are joined. Any other child, such as a
    // phonetic run, adds nothing.
    for (pugi::xml_node child : item.children()) {
        const std::string_view name = LocalName(child.name());
        if (name == "t")
            text += child.text().get();
        else if (name == "r")
            text += Child(child, "t").text().get();
    }
    return text;
}

// Characters XML 1.0 cannot carry.
std::string XmlSafe(std::string_view text)
{
    std::string safe;
    // Only control bytes below 0x20 other than tab, LF and CR are dropped. Bytes from 0x80 pass,
    // so multibyte UTF-8 text is kept whole.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            safe += c;
    return safe;
}

// ---- the archive ----

class Archive {
public:
    ~Archive()
    {
        // The archive is opened read-only and is discarded, never written back.
        if (m_zip)
            zip_discard(m_zip);
    }
    // Opens the bytes as a zip archive; `error` says why when it cannot.
    bool Open(const std::string& bytes, const std::filesystem::path& path, std::string& error)
    {
        zip_error_t zipError;
        zip_error_init(&zipError);
        // With freep 0, libzip reads the caller's bytes in place and does not free them. The
        // string passed in must therefore outlive this Archive.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
        if (source == nullptr) {
            error = "无法读取工作簿" + FileLabel(path) + "。";
            zip_error_fini(&zipError);
            return false;
        }
        // If the open fails, the source is not taken over by libzip, so it is freed here. A "not a
        // zip" code gets its own message; other codes report libzip's text.
        m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
        if (m_zip == nullptr) {
            const int code = zip_error_code_zip(&zipError);
            zip_source_free(source);
            error = code == ZIP_ER_NOZIP ? "文件" + FileLabel(path) + "不是 .xlsx 工作簿。"
                                         : "工作簿" + FileLabel(path) + "已损坏（" + zip_error_strerror(&zipError) + "）。";
            zip_error_fini(&zipError);
            return false;
        }
        zip_error_fini(&zipError);
        // An archive that opens is still refused if its declared sizes exceed the limits.
        return CheckSizes(path, error);
    }

    // The entry's bytes, or nullopt when the archive has no such entry or it cannot be read.
    std::optional<std::string> Read(const std::string& name, std::string& error)
    {
        // The lookup ignores case. A missing entry returns nullopt and leaves `error` empty, which
        // lets Open tell an absent part from an unreadable one.
        const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t stat;
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            error = "工作簿的部件" + name + "无法读取。";
            return std::nullopt;
        }
        zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
        if (file == nullptr) {
            error = "工作簿的部件" + name + "无法读取（" + std::string(zip_strerror(m_zip)) + "）。";
            return std::nullopt;
        }
        // One byte more than declared, to notice an entry that expands beyond its stated size.
        std::string data(static_cast<std::size_t>(stat.size) + 1, '\0');
        zip_int64_t total = 0;
        // Reading stops when the buffer is full or zip_fread returns 0 or less. An error sets
        // total to -1 so it can never match the declared size.
        while (total < static_cast<zip_int64_t>(data.size())) {
            const zip_int64_t got = zip_fread(file, data.data() + total, data.size() - static_cast<std::size_t>(total));
            if (got <= 0) {
                if (got < 0)
                    total = -1;
                break;
            }
            total += got;
        }
        zip_fclose(file);
        // Both a short read and a read that fills the extra byte differ from the declared size and
        // are treated as damage.
        if (total != static_cast<zip_int64_t>(stat.size)) {
            error = "工作簿的部件" + name + "已损坏。";
            return std::nullopt;
        }
        // The spare byte is dropped once the size is confirmed.
        data.resize(static_cast<std::size_t>(stat.size));
        return data;
    }

private:
    bool CheckSizes(const std::filesystem::path& path, std::string& error)
    {
        // The sizes summed are the declared expanded sizes. Entries whose stat fails are skipped,
        // and the loop stops at the first limit passed.
        const zip_int64_t count = zip_get_num_entries(m_zip, 0);
        zip_uint64_t total = 0;
        bool tooLarge = count > kMaxEntries;
        for (zip_int64_t i = 0; i < count && !tooLarge; ++i) {
            zip_stat_t stat;
            if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
                continue;
            total += stat.size;
            tooLarge = stat.size > kMaxPartBytes || total > kMaxExpandedBytes;
        }
        if (tooLarge)
            error = "工作簿" + FileLabel(path) + "解压后大得不合常理，已拒绝打开。";
        return !tooLarge;
    }

    zip_t* m_zip = nullptr;
};

// "xl/workbook.xml" gives "xl/"; a name without a slash gives "".
std::string DirectoryOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string RelationshipsOf(const std::string& part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    const auto slash = part.rfind('/');
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    return DirectoryOf(part) + "_rels/" + name + ".rels";
}

// A relationship target: absolute ("/xl/...") or relative to the source part's folder.
std::string ResolveTarget(const std::string& sourceDirectory, std::string_view target)
{
    // A leading '/' makes the target absolute: the slash is dropped and the source folder is
    // ignored.
    std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1))
                                                                   : sourceDirectory + std::string(target);
    std::vector<std::string> pieces;
    std::stringstream stream(joined);
    // ".." removes the piece before it, and "." and empty pieces are skipped. For example, "xl/" +
    // "../customXml/item1.xml" gives "customXml/item1.xml". A ".." at the root is dropped, so the
    // result never climbs above the archive root.
    for (std::string piece; std::getline(stream, piece, '/');) {
        if (piece == "..") {
            if (!pieces.empty())
                pieces.pop_back();
        } else if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
    }
    std::string result;
    for (const auto& piece : pieces)
        result += (result.empty() ? "" : "/") + piece;
    return result;
}

bool TypeEndsWith(const pugi::xml_node& relationship, std::string_view suffix)
{
    const std::string_view type = relationship.attribute("Type").value();
    // Only the end of the Type URI is compared, so relationship types from any namespace with that
    // ending match.
    return type.size() >= suffix.size() && type.substr(type.size() - suffix.size()) == suffix;
}

std::unique_ptr<pugi::xml_document> ParseXml(const std::string& data)
{
    auto document = std::make_unique<pugi::xml_document>();
    // Any parse error gives nullptr; callers treat it as a damaged or unreadable part.
    if (!document->load_buffer(data.data(), data.size(), kParseFlags))
        return nullptr;
    return document;
}

// Reads one sheet's cells into `cells`, giving rows and cells without a reference their place;
// the formulas without a result go into `uncalculated`.
void ReadCells(pugi::xml_document& xml, const std::vector<std::string>& sharedStrings,
    std::map<std::pair<int, int>, CellValue>& cells, std::set<std::pair<int, int>>& uncalculated)
{
    // A sheet without sheetData is a null node, which has no rows, so it yields no cells.
    const pugi::xml_node sheetData = Child(xml.document_element(), "sheetData");
    int row = 0;
    for (pugi::xml_node rowNode : Children(sheetData, "row")) {
        int number = 0;
        const std::string_view r = rowNode.attribute("r").value();
        // A row whose r is missing or out of range takes the number after the previous row, and
        // that number is written into the XML. PatchSheet orders rows by r, so every row needs
        // one.
        if (std::from_chars(r.data(), r.data() + r.size(), number).ec == std::errc() && number >= 1 && number <= kMaxRow)
            row = number;
        else
            rowNode.remove_attribute("r"), rowNode.append_attribute("r") = ++row;
        int column = 0;
        for (pugi::xml_node cell : Children(rowNode, "c")) {
            // A cell keeps its address only if it lies in the current row. Otherwise it takes the
            // column after the previous cell and gets a rewritten r; cells without r in row 3
            // become A3, B3 and so on.
            if (const auto address = ParseAddress(cell.attribute("r").value()); address && address->first == row) {
                column = address->second;
            } else {
                cell.remove_attribute("r");
                cell.append_attribute("r") = CellAddress(row, ++column).c_str();
            }
            const std::string_view type = cell.attribute("t").value();
            const pugi::xml_node v = Child(cell, "v");
            CellValue value;
            // A formula without a cached value is recorded as uncalculated even though its cell
            // reads as empty.
            if (!v && type != "inlineStr" && Child(cell, "f"))
                uncalculated.insert({row, column});
            if (type == "inlineStr") {
                value = CellValue::Text(StringItemText(Child(cell, "is")));
            } else if (!v) {
                value = CellValue();
            } else if (type == "s") {
                // An unreadable index defaults to the list size, which is out of range, so the
                // cell gets empty text and ends up empty below.
                const std::size_t index = v.text().as_ullong(sharedStrings.size());
                value = CellValue::Text(index < sharedStrings.size() ? sharedStrings[index] : std::string());
            } else if (type == "b") {
                // A boolean reads as the text TRUE or FALSE, not as 1 or 0.
                value = CellValue::Text(v.text().as_int() != 0 ? "TRUE" : "FALSE");
            } else if (type == "str" || type == "e" || type == "d") {
                // Formula strings, error values and date cells keep their stored text unchanged.
                value = CellValue::Text(v.text().get());
            } else {
                const std::string_view text = v.text().get();
                double number = 0;
                // A plain value becomes a number only when the whole text parses as one; anything
                // else is kept as text.
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
                value = error == std::errc() && end == text.data() + text.size() ? CellValue::Number(number)
                                                                                  : CellValue::Text(std::string(text));
            }
            // Empty text counts as empty, so the map holds only cells with content.
            if (value.IsText() && value.text().empty())
                value = CellValue();
            if (!value.IsEmpty())
                cells[{row, column}] = std::move(value);
        }
    }
}

// ---- patching one sheet ----

pugi::xml_node InsertInOrder(pugi::xml_node parent, std::string_view local, const std::string& name,
    const std::function<int(const pugi::xml_node&)>& keyOf, int key)
{
    // The children are taken to be in ascending key order. An existing child with the key is
    // returned; otherwise the new element goes before the first larger key or at the end. For
    // example, keys 2 and 5 with key 3 give an insert before 5.
    for (pugi::xml_node child : Children(parent, local)) {
        const int childKey = keyOf(child);
        if (childKey == key)
            return child;
        if (childKey > key)
            return parent.insert_child_before(name.c_str(), child);
    }
    return parent.append_child(name.c_str());
}

std::optional<int> ColumnStyleOf(const pugi::xml_node& worksheet, int column)
{
    // The first <col> range [min, max] that holds the column and has a style wins.
    for (pugi::xml_node cols : Children(worksheet, "cols"))
        for (pugi::xml_node col : Children(cols, "col"))
            if (column >= col.attribute("min").as_int() && column <= col.attribute("max").as_int()
                && col.attribute("style"))
                return col.attribute("style").as_int();
    return std::nullopt;
}

void SetCellContent(pugi::xml_node cell, const CellValue& value, const std::string& prefix)
{
    // Old content goes first, including any <f>, so a written formula cell becomes a plain value.
    // r and s stay, so the cell keeps its place and style.
    while (pugi::xml_node child = cell.first_child())
        cell.remove_child(child);
    for (const char* attribute : {"t", "cm", "vm", "ph"})
        cell.remove_attribute(attribute);
    // An empty value adds nothing, leaving a cell that has its style but no content.
    if (value.IsNumber()) {
        cell.append_child((prefix + "v").c_str()).text() = NumberText(value.number()).c_str();
    } else if (value.IsText()) {
        // Text is always written inline, so the shared string table never needs changing.
        cell.append_attribute("t") = "inlineStr";
        pugi::xml_node t = cell.append_child((prefix + "is").c_str()).append_child((prefix + "t").c_str());
        const std::string text = XmlSafe(value.text());
        // xml:space="preserve" is added when the text starts or ends with whitespace or holds a
        // newline, so readers do not trim or fold it.
        if (!text.empty() && (std::isspace(static_cast<unsigned char>(text.front()))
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
    // One pass collects two kinds of cell. Masters are written cells that carry a shared formula's
    // text (they have ref), keyed by si. Dependents are unwritten cells that share a formula
    // without carrying its text.
    for (pugi::xml_node row : Children(sheetData, "row"))
        for (pugi::xml_node cell : Children(row, "c")) {
            const pugi::xml_node f = Child(cell, "f");
            const auto address = ParseAddress(cell.attribute("r").value());
            if (!f || !address || std::string_view(f.attribute("t").value()) != "shared")
                continue;
            if (f.attribute("ref") && written.count(*address))
                masters[f.attribute("si").value()] = {*address, f.text().get()};
            else if (!f.attribute("ref") && !written.count(*address))
                dependents.emplace_back(f, *address);
        }
    // A dependent whose master is overwritten gets the master's text moved by its offset; master
    // B3 "A3*2" with dependent B5 gives "A5*2". Dropping t, si and ref makes it an ordinary
    // formula. Dependents of untouched masters keep sharing.
    for (auto& [f, cell] : dependents) {
        const auto master = masters.find(f.attribute("si").value());
        if (master == masters.end())
            continue;
        f.text() = ShiftFormula(master->second.text, cell.first - master->second.cell.first,
            cell.second - master->second.cell.second).c_str();
        for (const char* attribute : {"t", "si", "ref"})
            f.remove_attribute(attribute);
    }
}

// Drops the cached results of a sheet's formulas, which an edit may have made stale, so the
// spreadsheet program calculates them afresh; true when the sheet had any.
bool DropFormulaResults(pugi::xml_document& xml)
{
    // True only if some cached value was actually removed; a formula that already had no result
    // does not count.
    bool dropped = false;
    for (pugi::xml_node row : Children(Child(xml.document_element(), "sheetData"), "row"))
        for (pugi::xml_node cell : Children(row, "c"))
            if (Child(cell, "f")) {
                if (pugi::xml_node v = Child(cell, "v")) {
                    cell.remove_child(v);
                    dropped = true;
                }
                // t described the cached result, so it goes with the result.
                cell.remove_attribute("t");
            }
    return dropped;
}

// Writes the sheet's written cells into its XML; true when the sheet holds formulas.
bool PatchSheet(pugi::xml_document& xml, const Worksheet& sheet)
{
    pugi::xml_node worksheet = xml.document_element();
    const std::string prefix = PrefixOf(worksheet);
    pugi::xml_node sheetData = Child(worksheet, "sheetData");
    // A missing sheetData goes after the last of these elements present, in the order listed, or
    // else first.
    if (!sheetData) {
        pugi::xml_node after;
        for (const char* before : {"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols"})
            if (pugi::xml_node found = Child(worksheet, before))
                after = found;
        sheetData = after ? worksheet.insert_child_after((prefix + "sheetData").c_str(), after)
                          : worksheet.prepend_child((prefix + "sheetData").c_str());
    }
    // The row key is its r. The cell key is its column from r, or 0 when r does not read, which
    // places it first.
    const auto rowKey = [](const pugi::xml_node& row) { return row.attribute("r").as_int(); };
    const auto cellKey = [](const pugi::xml_node& cell) {
        const auto address = ParseAddress(cell.attribute("r").value());
        return address ? address->second : 0;
    };
    // This must run before the cells are overwritten, while the masters still hold their formula
    // text.
    UnshareOverwrittenFormulas(sheetData, sheet.WrittenCells());
    // The bounds start inverted (first = maximum, last = 0), so the first written cell sets all
    // four values.
    CellRange bounds{kMaxRow, kMaxColumn, 0, 0};
    for (const auto& [row, column] : sheet.WrittenCells()) {
        pugi::xml_node rowNode = InsertInOrder(sheetData, "row", prefix + "row", rowKey, row);
        // A row created by InsertInOrder has no r yet.
        if (!rowNode.attribute("r"))
            rowNode.append_attribute("r") = row;
        // spans only gives the row's column range and could exclude a new cell, so it is dropped.
        rowNode.remove_attribute("spans");
        pugi::xml_node cell = InsertInOrder(rowNode, "c", prefix + "c", cellKey, column);
        if (!cell.attribute("r")) {
            cell.append_attribute("r") = CellAddress(row, column).c_str();
            // A new cell takes the style of its row, else that of its column, as typing would.
            std::optional<int> style;
            if (rowNode.attribute("customFormat").as_bool() && rowNode.attribute("s"))
                style = rowNode.attribute("s").as_int();
            else
                style = ColumnStyleOf(worksheet, column);
            if (style)
                cell.append_attribute("s") = *style;
        }
        SetCellContent(cell, sheet.Value(row, column), prefix);
        bounds = {std::min(bounds.firstRow, row), std::min(bounds.firstColumn, column),
            std::max(bounds.lastRow, row), std::max(bounds.lastColumn, column)};
    }
    // The dimension is widened to cover both its old range and the written cells, and only when
    // something was written. For example, "A1:D10" with F12 written gives "A1:F12". A single-cell
    // ref such as "A1" is read as both ends, and an unreadable ref is replaced by the written
    // bounds alone.
    if (pugi::xml_node dimension = Child(worksheet, "dimension"); dimension && bounds.lastRow > 0) {
        const std::string ref = dimension.attribute("ref").value();
        const auto colon = ref.find(':');
        const auto first = ParseAddress(ref.substr(0, colon));
        const auto last = ParseAddress(colon == std::string::npos ? ref : ref.substr(colon + 1));
        if (first && last)
            bounds = {std::min(bounds.firstRow, first->first), std::min(bounds.firstColumn, first->second),
                std::max(bounds.lastRow, last->first), std::max(bounds.lastColumn, last->second)};
        dimension.attribute("ref").set_value((CellAddress(bounds.firstRow, bounds.firstColumn) + ":"
            + CellAddress(bounds.lastRow, bounds.lastColumn)).c_str());
    }
    // Every formula of the sheet, written or not, loses its cached result. The return value
    // reports whether any cached result existed.
    return DropFormulaResults(xml);
}

} // namespace

std::string ShiftFormula(std::string_view formula, int rows, int columns)
{
    // Letters, digits, '_', '.' and bytes from 0x80 make up names. A reference never starts inside
    // one, so "Sheet1!A1" shifts only "A1".
    const auto isNamePart = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
    };
    std::string shifted;
    std::size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        // A quote is copied through to its matching quote, or to the end if it is not closed.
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
        // A reference has 1 to 3 letters and at least one digit, and must not run into a name
        // character or '('. So "LOG10(" and "A1B" stay as they are.
        const bool reference = letterCount >= 1 && letterCount <= 3 && j > digits
            && (j == formula.size() || (!isNamePart(formula[j]) && formula[j] != '('));
        std::optional<std::pair<int, int>> cell;
        // ParseAddress also checks the range, so letters beyond kMaxColumn are not treated as a
        // reference.
        if (reference)
            cell = ParseAddress(std::string(formula.substr(letters, letterCount)) + std::string(formula.substr(digits, j - digits)));
        if (!cell) {
            // A non-reference is copied up to j, and always at least one character, so the loop
            // always moves on.
            const std::size_t stop = std::max(j, i + 1);
            shifted.append(formula.substr(i, stop - i));
            i = stop;
            continue;
        }
        // '$' parts stay put while the rest moves; "B3" one row down becomes "B4" and "$B$3" is
        // unchanged. A range "A1:B2" is handled as two references.
        const int row = rowFixed ? cell->first : cell->first + rows;
        const int column = columnFixed ? cell->second : cell->second + columns;
        // A reference moved off the sheet becomes "#REF!".
        if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn) {
            shifted += "#REF!";
        } else {
            const std::string address = CellAddress(row, column);
            const std::size_t split = address.find_first_of("0123456789");
            // CellAddress(4, 2) gives "B4". It is split at its first digit to put each '$' back
            // before the column or the row.
            shifted += (columnFixed ? "$" : "") + address.substr(0, split) + (rowFixed ? "$" : "") + address.substr(split);
        }
        i = j;
    }
    return shifted;
}

std::string FileLabel(const std::filesystem::path& path) { return "“" + path.filename().string() + "”"; }

std::filesystem::path TemporaryBeside(const std::filesystem::path& target)
{
    // The process id and a counter that grows within the process keep names apart between saves
    // and between processes. The leading '.' hides the file on Unix-like systems.
    static int counter = 0;
    return target.parent_path()
        / ("." + target.filename().string() + ".qv" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

bool ValidSheetName(std::string_view name)
{
    std::size_t characters = 0;
    // Continuation bytes (10xxxxxx) are not counted, so UTF-8 characters count once each: "平面"
    // counts as 2, not 6.
    for (char c : name)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return characters >= 1 && characters <= 31 && name.find_first_of("[]:*?/\\") == std::string_view::npos;
}

void Workbook::Package::RenameSheet(std::size_t index, const std::string& name)
{
    // Only the <sheet> entry in workbook.xml changes; the flag makes the next WritePatched rewrite
    // that part. The index must be within the sheet list.
    sheets[index].sheetEntry.attribute("name").set_value(name.c_str());
    workbookXmlChanged = true;
}

std::unique_ptr<Workbook> Workbook::Open(const std::filesystem::path& path, WorkbookStatus& status)
{
    // The status is reset to success first, so a caller's earlier status never leaks through.
    status = {};
    std::error_code ec;
    // Anything that is not a regular file, including a stat error reported through ec, is reported
    // as not found.
    if (!std::filesystem::is_regular_file(path, ec)) {
        status = WorkbookStatus::Failed("找不到工作簿文件" + FileLabel(path) + "。");
        return nullptr;
    }
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        status = WorkbookStatus::Failed("工作簿" + FileLabel(path) + "过大，已拒绝打开。");
        return nullptr;
    }
    auto package = std::make_unique<Package>();
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // A file that cannot be opened or read leaves the stream failed.
        if (!in) {
            status = WorkbookStatus::Failed("无法读取工作簿" + FileLabel(path) + "。");
            return nullptr;
        }
        package->archive = std::move(bytes).str();
    }
    // A file starting with these four bytes is turned away with a request to save it as .xlsx,
    // before any zip parsing.
    if (package->archive.size() >= 4 && std::memcmp(package->archive.data(), "\xD0\xCF\x11\xE0", 4) == 0) {
        status = WorkbookStatus::Failed("工作簿" + FileLabel(path)
            + "是旧版 .xls 格式，请在表格程序中另存为 .xlsx 后再试。");
        return nullptr;
    }
    Archive archive;
    std::string error;
    if (!archive.Open(package->archive, path, error)) {
        status = WorkbookStatus::Failed(error);
        return nullptr;
    }
    // The specific message Read left in `error` is preferred; only without one is the generic
    // damaged-workbook message built from `detail`.
    const auto fail = [&](const std::string& detail) {
        status = WorkbookStatus::Failed(error.empty() ? "工作簿" + FileLabel(path) + "已损坏（" + detail + "）。" : error);
        return nullptr;
    };

    // The package's relationships name the workbook part.
    package->workbookPart = "xl/workbook.xml";
    // The root relationships are optional. Without them, or if they cannot be parsed, the default
    // part stays; among officeDocument relationships the last one wins.
    if (const auto rootRels = archive.Read("_rels/.rels", error)) {
        if (auto xml = ParseXml(*rootRels))
            for (pugi::xml_node rel : Children(xml->document_element(), "Relationship"))
                if (TypeEndsWith(rel, "/officeDocument"))
                    package->workbookPart = ResolveTarget("", rel.attribute("Target").value());
    }
    // The workbook part must exist and parse; nothing works without it.
    const auto workbookData = archive.Read(package->workbookPart, error);
    if (!workbookData)
        return fail("缺少 " + package->workbookPart);
    package->workbookXml = ParseXml(*workbookData);
    if (!package->workbookXml)
        return fail(package->workbookPart + " 无法解析");

    std::map<std::string, std::string> worksheetTargets;
    std::string sharedStringsPart;
    const std::string directory = DirectoryOf(package->workbookPart);
    // Worksheet relationships are keyed by their Id. If this part is missing, no sheet is found
    // and Open fails below with "没有工作表".
    if (const auto relsData = archive.Read(RelationshipsOf(package->workbookPart), error)) {
        const auto rels = ParseXml(*relsData);
        if (!rels)
            return fail("工作簿关系无法解析");
        for (pugi::xml_node rel : Children(rels->document_element(), "Relationship")) {
            const std::string target = ResolveTarget(directory, rel.attribute("Target").value());
            if (TypeEndsWith(rel, "/worksheet"))
                worksheetTargets[rel.attribute("Id").value()] = target;
            else if (TypeEndsWith(rel, "/sharedStrings"))
                sharedStringsPart = target;
        }
    }
    std::vector<std::string> sharedStrings;
    // The shared strings part is optional, but once it is named it must read and parse.
    if (!sharedStringsPart.empty()) {
        const auto data = archive.Read(sharedStringsPart, error);
        const auto xml = data ? ParseXml(*data) : nullptr;
        if (!xml)
            return fail("共享字符串无法读取");
        for (pugi::xml_node item : Children(xml->document_element(), "si"))
            sharedStrings.push_back(StringItemText(item));
    }

    // The workbook is built with new because its constructor is reachable only here.
    std::unique_ptr<Workbook> workbook(new Workbook());
    const pugi::xml_node sheets = Child(package->workbookXml->document_element(), "sheets");
    // Sheets follow the order in workbook.xml. Entries without a worksheet relationship are
    // skipped, and package->sheets and m_sheets grow together, so index i means the same sheet in
    // both, as WritePatched relies on.
    for (pugi::xml_node entry : Children(sheets, "sheet")) {
        const auto target = worksheetTargets.find(RelationshipId(entry).value());
        if (target == worksheetTargets.end())
            continue; // a chart sheet or a dialog sheet: no cells
        const auto data = archive.Read(target->second, error);
        if (!data)
            return fail("缺少工作表 " + target->second);
        auto xml = ParseXml(*data);
        if (!xml)
            return fail("工作表 " + target->second + " 无法解析");
        auto sheet = std::unique_ptr<Worksheet>(new Worksheet(entry.attribute("name").value()));
        // ReadCells may rewrite r attributes in this DOM, and the DOM is kept for saving, so later
        // patches see those addresses.
        ReadCells(*xml, sharedStrings, sheet->m_cells, sheet->m_uncalculated);
        package->sheets.push_back({target->second, std::move(xml), entry});
        workbook->m_sheets.push_back(std::move(sheet));
    }
    // A workbook is accepted only with at least one worksheet.
    if (workbook->m_sheets.empty())
        return fail("没有工作表");
    workbook->m_path = path;
    // The package keeps the original bytes and the parsed parts, which WritePatched patches and
    // writes back.
    workbook->m_package = std::move(package);
    return workbook;
}

WorkbookStatus Workbook::WritePatched(const std::filesystem::path& target)
{
    const auto failed = [&](const std::string& why) {
        return WorkbookStatus::Failed("无法保存工作簿" + FileLabel(target) + "：" + why);
    };
    // A deque does not move earlier strings when it grows, so the pointers stored in `parts` stay
    // valid until zip_close reads them.
    std::deque<std::string> replacements; // libzip reads the buffers at zip_close
    std::vector<std::pair<std::string, const std::string*>> parts;
    bool edited = false;
    bool formulas = false;
    // With no written cell anywhere, no sheet is touched, and only a renamed workbook.xml can
    // change.
    for (const auto& sheet : m_sheets)
        edited = edited || !sheet->WrittenCells().empty();
    // Formulas anywhere may depend on the written cells: every sheet with formula results is
    // rewritten without them; sheets without formulas and without written cells stay as they are.
    for (std::size_t i = 0; i < m_sheets.size() && edited; ++i) {
        pugi::xml_document& xml = *m_package->sheets[i].xml;
        const bool written = !m_sheets[i]->WrittenCells().empty();
        // Patching a written sheet also drops its formula results; an unwritten sheet only has its
        // results dropped.
        const bool hadResults = written ? PatchSheet(xml, *m_sheets[i]) : DropFormulaResults(xml);
        formulas = formulas || hadResults;
        if (written || hadResults) {
            replacements.push_back(Serialize(xml));
            parts.emplace_back(m_package->sheets[i].part, &replacements.back());
        }
    }
    // fullCalcOnLoad=1 makes the spreadsheet program recalculate the dropped results when it opens
    // the file. A new calcPr goes after definedNames, or after sheets when there are none.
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
    // workbook.xml is rewritten after a rename or after calcPr was set.
    if (m_package->workbookXmlChanged) {
        replacements.push_back(Serialize(*m_package->workbookXml));
        parts.emplace_back(m_package->workbookPart, &replacements.back());
    }

    // Write the original archive beside the target, patch it there, then move it into place.
    const std::filesystem::path temporary = TemporaryBeside(target);
    {
        // The original bytes, not the DOMs, go to disk first. libzip then replaces only the
        // changed parts, so untouched parts keep their exact bytes.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(m_package->archive.data(), static_cast<std::streamsize>(m_package->archive.size()));
        if (!out.flush())
            return failed("无法写入所在文件夹。");
    }
    int zipErrorCode = 0;
    zip_t* zip = zip_open(temporary.c_str(), 0, &zipErrorCode);
    std::error_code ec;
    if (zip == nullptr) {
        std::filesystem::remove(temporary, ec);
        return failed("无法重新打开压缩包。");
    }
    bool ok = true;
    // Each replaced part must already exist in the archive, found ignoring case. A missing part or
    // a failed replace fails the whole save.
    for (const auto& [name, data] : parts) {
        const zip_int64_t index = zip_name_locate(zip, name.c_str(), ZIP_FL_NOCASE);
        zip_source_t* source = zip_source_buffer(zip, data->data(), data->size(), 0);
        if (index < 0 || source == nullptr || zip_file_replace(zip, static_cast<zip_uint64_t>(index), source, 0) != 0) {
            if (source)
                zip_source_free(source);
            ok = false;
        }
    }
    // The calculation chain is removed only after cell edits, not after a rename alone.
    if (ok && edited) {
        // The calculation chain lists formula cells; after an edit it may be wrong, and the
        // spreadsheet program rebuilds it when it is missing.
        std::string error;
        const zip_int64_t chain = zip_name_locate(zip, "xl/calcChain.xml", ZIP_FL_NOCASE);
        if (chain >= 0) {
            zip_delete(zip, static_cast<zip_uint64_t>(chain));
            // The part is read from the temporary archive, its matching direct children are
            // removed, and it is replaced. A part that is missing, too large or unreadable is left
            // as it is without failing the save.
            const auto dropReference = [&](const std::string& part, std::string_view element,
                                           std::string_view attribute, std::string_view suffix) {
                const zip_int64_t index = zip_name_locate(zip, part.c_str(), ZIP_FL_NOCASE);
                if (index < 0)
                    return;
                zip_stat_t stat;
                zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
                if (file == nullptr || zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0
                    || stat.size > kMaxPartBytes) {
                    if (file)
                        zip_fclose(file);
                    return;
                }
                std::string data(static_cast<std::size_t>(stat.size), '\0');
                const zip_int64_t got = zip_fread(file, data.data(), data.size());
                zip_fclose(file);
                auto xml = got == static_cast<zip_int64_t>(data.size()) ? ParseXml(data) : nullptr;
                if (!xml)
                    return;
                // Children collects the nodes before the loop, so removing nodes does not disturb
                // the iteration.
                for (pugi::xml_node node : Children(xml->document_element(), element)) {
                    const std::string_view value = node.attribute(std::string(attribute).c_str()).value();
                    if (value.size() >= suffix.size() && value.substr(value.size() - suffix.size()) == suffix)
                        xml->document_element().remove_child(node);
                }
                // The new text goes into the same deque so its buffer lives until zip_close.
                replacements.push_back(Serialize(*xml));
                zip_source_t* source = zip_source_buffer(zip, replacements.back().data(), replacements.back().size(), 0);
                if (source == nullptr || zip_file_replace(zip, static_cast<zip_uint64_t>(index), source, 0) != 0) {
                    if (source)
                        zip_source_free(source);
                    ok = false;
                }
            };
            // Removing the content-type override and the workbook relationship leaves no reference
            // to the deleted chain.
            dropReference("[Content_Types].xml", "Override", "PartName", "calcChain.xml");
            dropReference(RelationshipsOf(m_package->workbookPart), "Relationship", "Target", "calcChain.xml");
        }
    }
    // zip_close is where the parts are actually written. On any failure the temporary file is
    // removed and the target is left as it was.
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip); // a failed close leaves the archive open
        std::filesystem::remove(temporary, ec);
        return failed("写入压缩包失败。");
    }
    // The rename replaces the target in one step, within its own folder.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return failed(ec.message());
    }
    // The saved file is the new starting point for later saves.
    std::ifstream in(target, std::ios::binary);
    // Rereading the saved file means a later save copies these bytes. The DOMs already hold the
    // patched state.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    m_package->archive = std::move(bytes).str();
    // Only the rename flag is reset here; the calcPr change stays in the DOM.
    m_package->workbookXmlChanged = false;
    // A default-constructed status reports success.
    return {};
}

} // namespace qv::project
