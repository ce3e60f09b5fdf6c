// Saving an opened workbook after writing into every row, as an import writes its computed
// coordinates back: the time should grow with the rows, not with their square.
#include "bench_support.h"

#include "workbook/workbook.h"

#include <chrono>
#include <cstdio>

using namespace qv::workbook;

int main()
{
    const std::filesystem::path path = qv::bench::ScratchFolder() / "rows.xlsx";
    for (const int rows : { 5000, 20000, 80000 }) {
        auto created = Workbook::New();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 8; ++c)
                created->Sheet("sheet1")->SetNumber(r, c, r * 10 + c);
        created->SaveAs(path);
        WorkbookStatus status;
        auto workbook = Workbook::Open(path, status);
        const auto start = std::chrono::steady_clock::now();
        for (int r = 2; r <= rows + 1; ++r)
            for (int c = 4; c <= 6; ++c)
                workbook->Sheet("sheet1")->SetText(r, c, "1234.5678");
        status = workbook->Save();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "%d rows, 3 cells written into each: saved in %.2f s%s\n", rows, seconds, status ? "" : " (FAILED)");
    }
    std::filesystem::remove_all(path.parent_path());
}
