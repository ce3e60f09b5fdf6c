#pragma once
// Inside the workbook layer: the parts of an opened .xlsx archive that a save patches.

#include "project/workbook.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace qv::project {

/// A sheet name the spreadsheet program accepts: 1 to 31 characters, none of []:*?/\ .
bool ValidSheetName(std::string_view name);
/// An A1-style formula with its relative references moved by `rows` and `columns`, as filling the
/// formula that far would move them ("B3*2" one row down is "B4*2"; $-anchored parts stay).
std::string ShiftFormula(std::string_view formula, int rows, int columns);

/// The file's name in quotes, for messages.
std::string FileLabel(const std::filesystem::path& path);
/// A fresh hidden file name in the target's folder, so the final rename stays on one file system.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target);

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

} // namespace qv::project
