// Workbooks: any bytes opened as an .xlsx file, and an opened workbook patched with a few cells,
// saved and opened again.
#include "fuzz/fuzz_support.h"
#include "workbook/workbook.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qv::workbook;
    WorkbookStatus status;
    const auto workbook = Workbook::Open(qv::fuzz::InputFile("input.xlsx", data, size), status);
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
