#pragma once
// Inside the workbook layer: the parts of an opened .xlsx archive that a save patches, and what
// reading and patching them share.

#include "workbook/workbook.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::workbook {

/// A sheet name the spreadsheet program accepts: 1 to 31 characters, none of []:*?/\ .
bool ValidSheetName(std::string_view name);
/// An A1-style formula with its relative references moved by `rows` and `columns`, as filling the
/// formula that far would move them ("B3*2" one row down is "B4*2"; $-anchored parts stay).
std::string ShiftFormula(std::string_view formula, int rows, int columns);

/// A number as a cell's value text: the shortest decimal that reads back as the same double
/// (607091.3248, never 607091.3247999999).
std::string ShortestNumberText(double value);

/// The file's name in quotes, for messages.
std::string FileLabel(const std::filesystem::path& path);

/// Saves a workbook file through `files::SaveAtomically`: `write` makes the file at the temporary
/// path it is given and returns why it could not ("" when it did). A failure leaves `target` as
/// it was and says why, naming the file.
WorkbookStatus SaveThroughTemporary(
    const std::filesystem::path& target, const std::function<std::string(const std::filesystem::path&)>& write);

// ---- XML by local name (writers may put a prefix such as "x:" on every element) ----

std::string_view LocalName(std::string_view name);
/// The element's prefix with its colon ("x:"), or "".
std::string PrefixOf(const pugi::xml_node& node);
pugi::xml_node Child(const pugi::xml_node& parent, std::string_view local);
std::vector<pugi::xml_node> Children(const pugi::xml_node& parent, std::string_view local);
/// The document as a part's bytes: UTF-8, no declaration added, nothing reformatted.
std::string Serialize(const pugi::xml_document& document);
/// A part's bytes as a document, text and blanks as they were; null when it is not XML.
std::unique_ptr<pugi::xml_document> ParseXml(std::string_view data);

/// (row, column) of an A1 reference ("$" anchors allowed), or nullopt.
std::optional<std::pair<int, int>> ParseAddress(std::string_view address);

// ---- part names ----

/// "xl/" for "xl/workbook.xml".
std::string DirectoryOf(const std::string& part);
/// The relationships part of a part: "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string RelationshipsOf(const std::string& part);

struct Workbook::Package {
    std::string archive; ///< the file's bytes as opened
    std::string workbookPart; ///< e.g. "xl/workbook.xml"
    std::unique_ptr<pugi::xml_document> workbookXml;
    bool workbookXmlChanged = false;
    struct SheetPart {
        std::string part; ///< e.g. "xl/worksheets/sheet1.xml"
        std::unique_ptr<pugi::xml_document> xml;
        pugi::xml_node sheetEntry; ///< its <sheet> element in workbook.xml
    };
    std::vector<SheetPart> sheets; ///< in the order of the workbook's sheets

    void RenameSheet(std::size_t index, const std::string& name);
};

} // namespace qv::workbook
