// Opening an .xlsx file: its archive, the workbook part, the sheets and their cells.

#include "workbook/archive.h"
#include "workbook/package.h"
#include "workbook/workbook.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace qv::workbook {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 256ull << 20;

// Reading one workbook may take this much memory at most: every part parsed, as often as the
// workbook names it, with the tree its parse builds. No workbook of this program comes near it.
constexpr std::uint64_t kMaxParseCost = 1ull << 30;

// What parsing `xml` takes, estimated before parsing: the bytes and the parser's copy of them, a
// node for every "<" (an element, or the text before an end tag) and an attribute for every "=",
// at what the parser and the cells read from them take on a 64-bit build (measured: a sheet of
// tiny cells takes 23 times its bytes, one of numbers with references and styles 11 times).
std::uint64_t ParseCost(std::string_view xml)
{
    constexpr std::uint64_t kNodeBytes = 80;
    constexpr std::uint64_t kAttributeBytes = 40;
    const auto count = [&](char c) { return static_cast<std::uint64_t>(std::count(xml.begin(), xml.end(), c)); };
    return 2 * xml.size() + kNodeBytes * count('<') + kAttributeBytes * count('=');
}

// The memory spent on parsing one workbook's parts, against kMaxParseCost.
class ParseBudget {
public:
    explicit ParseBudget(const std::filesystem::path& path) : m_path(path) { }

    // Charges one parse of `xml`; false, with `error` saying the workbook is too large, when that
    // goes beyond the budget.
    bool Charge(std::string_view xml, std::string& error)
    {
        m_spent += ParseCost(xml);
        if (m_spent <= kMaxParseCost)
            return true;
        error = "工作簿" + FileLabel(m_path) + "过大：读入它要用的内存超过 " + std::to_string(kMaxParseCost >> 20)
            + " MB，已拒绝打开。";
        return false;
    }

    // Charges and parses `xml`; null when the budget is spent or when `xml` is not XML.
    std::unique_ptr<pugi::xml_document> Parse(std::string_view xml, std::string& error)
    {
        return Charge(xml, error) ? ParseXml(xml) : nullptr;
    }

private:
    const std::filesystem::path& m_path;
    std::uint64_t m_spent = 0;
};

// The relationship id attribute ("r:id", whatever its prefix).
pugi::xml_attribute RelationshipId(const pugi::xml_node& node)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        if (name.size() > 3 && name.substr(name.size() - 3) == ":id")
            return attribute;
    }
    return {};
}

// The text of a string item (<si> or <is>): its <t> and the <t> of its runs, without phonetic runs.
std::string StringItemText(const pugi::xml_node& item)
{
    std::string text;
    for (pugi::xml_node child : item.children()) {
        const std::string_view name = LocalName(child.name());
        if (name == "t")
            text += child.text().get();
        else if (name == "r")
            text += Child(child, "t").text().get();
    }
    return text;
}

// A relationship target: absolute ("/xl/...") or relative to the source part's folder.
std::string ResolveTarget(const std::string& sourceDirectory, std::string_view target)
{
    std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1))
                                                                  : sourceDirectory + std::string(target);
    std::vector<std::string> pieces;
    std::stringstream stream(joined);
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
    return type.size() >= suffix.size() && type.substr(type.size() - suffix.size()) == suffix;
}

// Reads one sheet's cells into `cells`, giving rows and cells without a reference their place;
// the formulas without a result go into `uncalculated`.
void ReadCells(pugi::xml_document& xml, const std::vector<std::string>& sharedStrings,
    std::map<std::pair<int, int>, CellValue>& cells, std::set<std::pair<int, int>>& uncalculated)
{
    const pugi::xml_node sheetData = Child(xml.document_element(), "sheetData");
    int row = 0;
    for (pugi::xml_node rowNode : Children(sheetData, "row")) {
        int number = 0;
        const std::string_view r = rowNode.attribute("r").value();
        if (std::from_chars(r.data(), r.data() + r.size(), number).ec == std::errc() && number >= 1
            && number <= kMaxRow)
            row = number;
        else
            rowNode.remove_attribute("r"), rowNode.append_attribute("r") = ++row;
        int column = 0;
        for (pugi::xml_node cell : Children(rowNode, "c")) {
            if (const auto address = ParseAddress(cell.attribute("r").value()); address && address->first == row) {
                column = address->second;
            } else {
                cell.remove_attribute("r");
                cell.append_attribute("r") = CellAddress(row, ++column).c_str();
            }
            const std::string_view type = cell.attribute("t").value();
            const pugi::xml_node v = Child(cell, "v");
            CellValue value;
            if (!v && type != "inlineStr" && Child(cell, "f"))
                uncalculated.insert({ row, column });
            if (type == "inlineStr") {
                value = CellValue::Text(StringItemText(Child(cell, "is")));
            } else if (!v) {
                value = CellValue();
            } else if (type == "s") {
                const std::size_t index = v.text().as_ullong(sharedStrings.size());
                value = CellValue::Text(index < sharedStrings.size() ? sharedStrings[index] : std::string());
            } else if (type == "b") {
                value = CellValue::Text(v.text().as_int() != 0 ? "TRUE" : "FALSE");
            } else if (type == "str" || type == "e" || type == "d") {
                value = CellValue::Text(v.text().get());
            } else {
                const std::string_view text = v.text().get();
                double number = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
                value = error == std::errc() && end == text.data() + text.size() ? CellValue::Number(number)
                                                                                 : CellValue::Text(std::string(text));
            }
            if (value.IsText() && value.text().empty())
                value = CellValue();
            if (!value.IsEmpty())
                cells[{ row, column }] = std::move(value);
        }
    }
}

} // namespace

std::unique_ptr<Workbook> Workbook::Open(const std::filesystem::path& path, WorkbookStatus& status)
{
    status = {};
    std::error_code ec;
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
        if (!in) {
            status = WorkbookStatus::Failed("无法读取工作簿" + FileLabel(path) + "。");
            return nullptr;
        }
        package->archive = std::move(bytes).str();
    }
    if (package->archive.size() >= 4 && std::memcmp(package->archive.data(), "\xD0\xCF\x11\xE0", 4) == 0) {
        status = WorkbookStatus::Failed(
            "工作簿" + FileLabel(path) + "是旧版 .xls 格式，请在表格程序中另存为 .xlsx 后再试。");
        return nullptr;
    }
    Archive archive;
    std::string error;
    if (!archive.Open(package->archive, path, error)) {
        status = WorkbookStatus::Failed(error);
        return nullptr;
    }
    const auto fail = [&](const std::string& detail) {
        status
            = WorkbookStatus::Failed(error.empty() ? "工作簿" + FileLabel(path) + "已损坏（" + detail + "）。" : error);
        return nullptr;
    };
    ParseBudget budget(path);

    // The package's relationships name the workbook part.
    package->workbookPart = "xl/workbook.xml";
    if (const auto rootRels = archive.Read("_rels/.rels", error)) {
        if (auto xml = budget.Parse(*rootRels, error))
            for (pugi::xml_node rel : Children(xml->document_element(), "Relationship"))
                if (TypeEndsWith(rel, "/officeDocument"))
                    package->workbookPart = ResolveTarget("", rel.attribute("Target").value());
    }
    const auto workbookData = archive.Read(package->workbookPart, error);
    if (!workbookData)
        return fail("缺少 " + package->workbookPart);
    package->workbookXml = budget.Parse(*workbookData, error);
    if (!package->workbookXml)
        return fail(package->workbookPart + " 无法解析");

    std::map<std::string, std::string> worksheetTargets;
    std::string sharedStringsPart;
    const std::string directory = DirectoryOf(package->workbookPart);
    if (const auto relsData = archive.Read(RelationshipsOf(package->workbookPart), error)) {
        const auto rels = budget.Parse(*relsData, error);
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
    if (!sharedStringsPart.empty()) {
        const auto data = archive.Read(sharedStringsPart, error);
        const auto xml = data ? budget.Parse(*data, error) : nullptr;
        if (!xml)
            return fail("共享字符串无法读取");
        for (pugi::xml_node item : Children(xml->document_element(), "si"))
            sharedStrings.push_back(StringItemText(item));
    }

    // Each sheet part is read once, however often the workbook names it, and charged for every
    // naming (each is parsed) before any sheet's tree is built.
    std::map<std::string, std::string> sheetBytes;
    std::vector<std::pair<pugi::xml_node, const std::string*>> sheetParts; // the <sheet> and its part
    const pugi::xml_node sheets = Child(package->workbookXml->document_element(), "sheets");
    for (pugi::xml_node entry : Children(sheets, "sheet")) {
        const auto target = worksheetTargets.find(RelationshipId(entry).value());
        if (target == worksheetTargets.end())
            continue; // a chart sheet or a dialog sheet: no cells
        auto [bytes, added] = sheetBytes.try_emplace(target->second);
        if (added) {
            auto data = archive.Read(target->second, error);
            if (!data)
                return fail("缺少工作表 " + target->second);
            bytes->second = std::move(*data);
        }
        if (!budget.Charge(bytes->second, error))
            return fail("");
        sheetParts.emplace_back(entry, &bytes->first);
    }
    std::unique_ptr<Workbook> workbook(new Workbook());
    for (const auto& [entry, part] : sheetParts) {
        auto xml = ParseXml(sheetBytes[*part]);
        if (!xml)
            return fail("工作表 " + *part + " 无法解析");
        auto sheet = std::unique_ptr<Worksheet>(new Worksheet(entry.attribute("name").value()));
        ReadCells(*xml, sharedStrings, sheet->m_cells, sheet->m_uncalculated);
        package->sheets.push_back({ *part, std::move(xml), entry });
        workbook->m_sheets.push_back(std::move(sheet));
    }
    if (workbook->m_sheets.empty())
        return fail("没有工作表");
    workbook->m_path = path;
    workbook->m_package = std::move(package);
    return workbook;
}

} // namespace qv::workbook
