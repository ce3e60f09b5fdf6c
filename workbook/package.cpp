// What reading, patching and writing an .xlsx share: XML by local name, part names, cell references,
// the save through a temporary file.

#include "workbook/package.h"

#include "files/text_file.h"

#include <cctype>
#include <cerrno>
#include <charconv>

namespace qv::workbook {

namespace {

// Keeps the declaration and a whitespace-only text that is an element's only child. It turns off
// whitespace conversion in attributes and end-of-line normalisation, so parsed text keeps the
// bytes it had.
constexpr unsigned kParseFlags = (pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single)
    & ~(pugi::parse_wconv_attribute | pugi::parse_eol);

struct StringWriter final : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

std::string_view LocalName(std::string_view name)
{
    // The first colon splits the name: "x:sheet" gives "sheet", and a name without a colon is
    // returned whole.
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string PrefixOf(const pugi::xml_node& node)
{
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

pugi::xml_node Child(const pugi::xml_node& parent, std::string_view local)
{
    // Only elements count and the first match wins. When nothing matches, an empty node is
    // returned, which pugixml treats as false.
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && LocalName(child.name()) == local)
            return child;
    return {};
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& parent, std::string_view local)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && LocalName(child.name()) == local)
            found.push_back(child);
    return found;
}

std::string Serialize(const pugi::xml_document& document)
{
    StringWriter writer;
    // format_raw with an empty indent writes no line breaks. A parsed declaration stays a node, so
    // format_no_declaration only keeps a second one from being added.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.text;
}

std::unique_ptr<pugi::xml_document> ParseXml(std::string_view data)
{
    auto document = std::make_unique<pugi::xml_document>();
    // Any parse error gives null, so no caller patches a part that pugixml could not read whole.
    if (!document->load_buffer(data.data(), data.size(), kParseFlags))
        return nullptr;
    return document;
}

std::optional<std::pair<int, int>> ParseAddress(std::string_view address)
{
    int column = 0;
    std::size_t i = 0;
    // Any number of leading '$' anchors are skipped.
    while (i < address.size() && address[i] == '$')
        ++i;
    const std::size_t lettersStart = i;
    while (i < address.size() && std::isalpha(static_cast<unsigned char>(address[i]))) {
        // Letters count as base-26 digits with A=1, so "AB" is 1*26+2 = 28. Checking after each
        // letter stops a long run of letters before it grows further.
        column = column * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
        if (column > kMaxColumn)
            return std::nullopt;
        ++i;
    }
    // Without letters there is no column, so "12" alone is refused.
    if (i == lettersStart)
        return std::nullopt;
    if (i < address.size() && address[i] == '$')
        ++i;
    int row = 0;
    const auto [end, error] = std::from_chars(address.data() + i, address.data() + address.size(), row);
    // from_chars must consume the whole rest, so "B3x" is refused, and "B0" or "B-1" fail the row
    // check. "$B$3" gives (3, 2).
    if (error != std::errc() || end != address.data() + address.size() || row < 1 || row > kMaxRow)
        return std::nullopt;
    return std::pair { row, column };
}

std::string DirectoryOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    // The directory keeps its trailing slash; a name without a slash has no directory, "".
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string RelationshipsOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    // "xl/workbook.xml" becomes "xl/" + "_rels/" + "workbook.xml" + ".rels".
    return DirectoryOf(part) + "_rels/" + name + ".rels";
}

std::string ShortestNumberText(double value)
{
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back as the same double; 64
    // characters hold any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FileLabel(const std::filesystem::path& path)
{
    // Only the file name is shown, not its folders.
    return "“" + path.filename().string() + "”";
}

WorkbookStatus SaveThroughTemporary(
    const std::filesystem::path& target, const std::function<std::string(const std::filesystem::path&)>& write)
{
    const auto failed = [&](const std::string& why) {
        return WorkbookStatus::Failed("无法保存工作簿" + FileLabel(target) + "：" + why);
    };
    std::error_code ec;
    // A bare file name is checked against "." (the current folder). The error_code overload turns
    // a filesystem error into "not a folder" instead of throwing.
    if (!std::filesystem::is_directory(target.has_parent_path() ? target.parent_path() : ".", ec))
        return failed("文件夹不存在。");
    std::string why;
    // The writer's reason is kept in `why`, and an empty reason reports success to SaveAtomically.
    const files::WriteResult saved = files::SaveAtomically(target, [&](const std::filesystem::path& temporary) {
        why = write(temporary);
        return why.empty();
    });
    if (saved.ok())
        return {};
    // The writer's own reason is told first, then a same-named folder (EISDIR), and then whether
    // the file could not be created or could not be written.
    if (!why.empty())
        return failed(why);
    if (saved.systemError == EISDIR)
        return failed("那里已有同名的文件夹。");
    return failed(saved.status == files::FileStatus::CannotOpen ? "无法在所在文件夹创建文件。" : "无法写入文件。");
}

bool ValidSheetName(std::string_view name)
{
    std::size_t characters = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). A name of 31 Chinese
    // characters takes 93 bytes but counts as 31.
    for (char c : name)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return characters >= 1 && characters <= 31 && name.find_first_of("[]:*?/\\") == std::string_view::npos;
}

void Workbook::Package::RenameSheet(std::size_t index, const std::string& name)
{
    // Only the <sheet> entry in the workbook part changes, and the flag marks that part as
    // changed.
    sheets[index].sheetEntry.attribute("name").set_value(name.c_str());
    workbookXmlChanged = true;
}

} // namespace qv::workbook
