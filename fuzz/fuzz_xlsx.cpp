// Workbooks: any bytes opened as an .xlsx file, and an opened workbook patched with a few cells,
// saved and opened again. Bytes that are not a zip archive become the rows of the one sheet of a
// small workbook, so that mutations reach the cells rather than stopping at the archive's checksums.
#include "fuzz/fuzz_support.h"
#include "workbook/workbook.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::filesystem::path SheetWorkbook(std::string_view rows)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string relations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::pair<const char*, std::string> parts[] = {
        { "_rels/.rels",
            "<Relationships><Relationship Id=\"rId1\" Type=\"" + relations
                + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>" },
        { "xl/workbook.xml",
            "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relations
                + "\"><sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Type=\"" + relations
                + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>" },
        { "xl/worksheets/sheet1.xml",
            "<worksheet xmlns=\"" + main + "\"><sheetData>" + std::string(rows) + "</sheetData></worksheet>" },
    };
    const std::filesystem::path path = qv::fuzz::ScratchFile("sheet.xlsx");
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr)
        std::abort();
    for (const auto& [name, data] : parts)
        zip_file_add(zip, name, zip_source_buffer(zip, data.data(), data.size(), 0), 0);
    if (zip_close(zip) != 0)
        std::abort();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qv::workbook;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path input
        = bytes.starts_with("PK") ? qv::fuzz::InputFile("input.xlsx", data, size) : SheetWorkbook(bytes);
    WorkbookStatus status;
    const auto workbook = Workbook::Open(input, status);
    if (!workbook)
        return 0;
    for (const std::string& name : workbook->SheetNames()) {
        Worksheet& sheet = *workbook->Sheet(name);
        if (!sheet.Cells().empty()) {
            const auto [row, column] = sheet.Cells().begin()->first;
            sheet.SetText(row, column + 1, "-2%");
        }
        sheet.SetNumber(3, 2, 1.5);
        sheet.Clear(1, 1);
    }
    if (workbook->SaveAs(qv::fuzz::ScratchFile("saved.xlsx")))
        (void)Workbook::Open(qv::fuzz::ScratchFile("saved.xlsx"), status);
    return 0;
}
