/*
 * Tests for the workbook layer: how typed text is classified, cell addresses, formula shifting,
 * new workbooks saved and reopened, and opened .xlsx archives patched in place. Saved archives are
 * checked part by part through libzip with Part. WorkbookTest gives each test a fresh per-process
 * temporary folder whose name holds non-ASCII characters and a space, and removes it afterwards.
 * Some tests also convert the result with the office suite through testsupport and skip that half
 * when soffice is absent. The memory tests build archives with WriteSheetWorkbook and Rows and
 * open them in a forked child under an address-space limit.
 */
#include "workbook/package.h"
#include "workbook/workbook.h"

#include "files/tests/file_size_limit.h"
#include "tests/support/office_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qv::workbook {
namespace {

namespace fs = std::filesystem;

fs::path Fixture(const char* name)
{
    // QV_TEST_DATA_DIR is a compile-time macro naming the folder the test data is read from.
    return fs::path(QV_TEST_DATA_DIR) / name;
}

std::string ReadBytes(const fs::path& path)
{
    // Binary mode keeps the bytes exactly as they are, so whole archives can be compared for
    // equality.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One part of an .xlsx archive, or nullopt when the archive has no such part.
std::optional<std::string> Part(const fs::path& archive, const char* name)
{
    int error = 0;
    // The libzip error code is not inspected; any failure to open simply yields nullopt.
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr)
        return std::nullopt;
    std::optional<std::string> data;
    zip_stat_t stat;
    // zip_stat returns 0 only when the named part exists; stat.size is its uncompressed size, so
    // the string is sized to hold the whole part.
    if (zip_stat(zip, name, 0, &stat) == 0) {
        zip_file_t* file = zip_fopen(zip, name, 0);
        data.emplace(stat.size, '\0');
        zip_fread(file, data->data(), stat.size);
        zip_fclose(file);
    }
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(zip);
    return data;
}

class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test runs apart, and the inner folder name with CJK
        // characters and a space makes every save and open exercise such paths.
        m_dir = fs::temp_directory_path() / ("qv-workbook-" + std::to_string(::getpid())) / "参数 文件";
        // Clears whatever an earlier run with the same process id left behind.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // Removes the per-process parent folder, not only m_dir, so nothing is left in the temporary
    // directory.
    void TearDown() override { fs::remove_all(m_dir.parent_path()); }

    fs::path CopyFixture(const char* name)
    {
        fs::copy_file(Fixture(name), m_dir / name, fs::copy_options::overwrite_existing);
        return m_dir / name;
    }
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_dir))
            files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path m_dir;
};

TEST(StoreTypedText, NumbersAndPercentagesBecomeNumbers)
{
    struct Case {
        const char* typed;
        std::optional<double> number; // nullopt: stays text
        const char* format;
    };
    const Case cases[] = {
        { "-2%", -0.02, "0%" },
        { "-2.00%", -0.02, "0.00%" },
        { "1.5 %", 0.015, "0.0%" },
        { "12", 12, "" },
        { " 3.5 ", 3.5, "" },
        { "+7", 7, "" },
        { "-.5", -0.5, "" },
        { "1e3", 1000, "" },
        { "0.000", 0, "" },
        { "K0+100.000", std::nullopt, "" },
        { "-K0+153.100", std::nullopt, "" },
        { "045°30′15.00″", std::nullopt, "" },
        { "1.2.3", std::nullopt, "" },
        { "%", std::nullopt, "" },
        { "-", std::nullopt, "" },
        { "1e", std::nullopt, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const StoredText stored = StoreTypedText(c.typed);
        // Numbers are compared with EXPECT_DOUBLE_EQ; text cases must come back as the original,
        // untrimmed input.
        if (c.number) {
            ASSERT_TRUE(stored.value.IsNumber());
            EXPECT_DOUBLE_EQ(stored.value.number(), *c.number);
        } else {
            ASSERT_TRUE(stored.value.IsText());
            EXPECT_EQ(stored.value.text(), c.typed);
        }
        // Plain numbers get no format; only percentages get one.
        EXPECT_EQ(stored.numberFormat, c.format);
    }
}

// A number goes into the file as the shortest decimal that reads back as the same double, in new
// and in patched workbooks; a typed percentage is the typed decimal moved two places.
TEST_F(WorkbookTest, NumbersAreWrittenAsTheirShortestText)
{
    // Covers both paths into a cell: SetNumber with a computed double such as 0.1 + 0.2, and
    // SetText with a typed decimal or percentage.
    struct Case {
        const char* typed; // through SetText; nullptr: `number` through SetNumber
        double number;
        const char* stored;
    };
    const Case cases[] = {
        { nullptr, 607091.3248, "607091.3248" },
        { nullptr, 0.1 + 0.2, "0.30000000000000004" },
        { nullptr, -2.5e-7, "-2.5e-07" },
        { "3456789.1234", 0, "3456789.1234" },
        { "-9.97%", 0, "-0.0997" },
        { "1.13%", 0, "0.0113" },
    };
    // Case r goes into row r + 1 of column A, so the six cases fill A1 to A6.
    const auto fill = [&cases](Worksheet& sheet) {
        for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
            if (cases[r].typed)
                sheet.SetText(r + 1, 1, cases[r].typed);
            else
                sheet.SetNumber(r + 1, 1, cases[r].number);
        }
    };
    auto fresh = Workbook::New();
    // The same cells are written into a new workbook and into a copy of an opened one, so both
    // WriteNew and WritePatched are checked.
    fill(*fresh->Sheet("sheet1"));
    const fs::path path = m_dir / "新.xlsx";
    ASSERT_TRUE(fresh->SaveAs(path));
    const fs::path patchedPath = CopyFixture("outside.xlsx");
    WorkbookStatus status;
    auto patched = Workbook::Open(patchedPath, status);
    ASSERT_TRUE(patched) << status.message;
    // The sheet name carries a trailing blank and must be passed exactly.
    fill(*patched->Sheet("平曲线 "));
    ASSERT_TRUE(patched->Save());

    // Both saved sheet parts must contain every expected value as a <v> element; "-9.97%" must
    // appear as -0.0997, not as the binary product of 9.97 and 0.01.
    const std::string written[]
        = { Part(path, "xl/worksheets/sheet1.xml").value(), Part(patchedPath, "xl/worksheets/sheet1.xml").value() };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const std::string& xml : written)
            EXPECT_NE(xml.find("<v>" + std::string(c.stored) + "</v>"), std::string::npos) << xml;
    }
}

TEST(CellAddressText, ColumnsBeyondZ)
{
    EXPECT_EQ(CellAddress(3, 2), "B3");
    EXPECT_EQ(CellAddress(1, 26), "Z1");
    EXPECT_EQ(CellAddress(10, 27), "AA10");
    EXPECT_EQ(CellAddress(1, kMaxColumn), "XFD1");
}

TEST_F(WorkbookTest, NewWorkbookRoundTripKeepsNamesValuesAndThePercentageRule)
{
    auto workbook = Workbook::New();
    // A new workbook always starts with these three sheets, in this order.
    EXPECT_EQ(workbook->SheetNames(), (std::vector<std::string> { "sheet1", "sheet2", "sheet3" }));
    ASSERT_TRUE(workbook->Rename("sheet1", "平曲线 "));
    EXPECT_EQ(workbook->Sheet("平曲线"), nullptr); // names match exactly, trailing blank included
    Worksheet& sheet = *workbook->Sheet("平曲线 ");
    sheet.Merge({ 1, 1, 1, 9 });
    sheet.SetText(1, 1, "平曲线参数数据");
    // Zero is a real number and must be stored, not treated as an empty cell.
    sheet.SetNumber(1, 10, 0);
    sheet.SetText(3, 2, "K0+100.000");
    sheet.SetNumber(3, 4, 3456789.1234);
    sheet.SetText(3, 5, "-2.00%");
    sheet.SetText(3, 6, "12.5");
    // SetLiteralText skips number detection, so the leading zeros survive.
    sheet.SetLiteralText(3, 7, "0012");
    // Surrounding blanks make this text non-numeric, so it is stored untrimmed.
    sheet.SetText(3, 8, "  前后空格  ");
    sheet.SetColumnWidth(2, 5, 15);
    // A column-wide format for columns 4 and 5 sits alongside the percentage format that the typed
    // "-2.00%" gave to E3; both must reach the styles part.
    sheet.SetNumberFormat(4, 5, "0.0000");
    sheet.SetCentered(CellRange::All());
    sheet.SetFontSize(CellRange::All(), 11);
    sheet.SetFontSize({ 1, 1, 1, 9 }, 19);
    sheet.SetFontColorIndex({ 3, 1, 3, 9 }, 3);
    sheet.SetBorders({ 2, 1, 3, 9 });

    const fs::path path = m_dir / "线路参数.xlsx";
    ASSERT_TRUE(workbook->SaveAs(path)) << workbook->SaveAs(path).message;
    // A successful SaveAs adopts the new path, so a later Save writes there.
    EXPECT_EQ(workbook->Path(), path);

    WorkbookStatus status;
    auto reopened = Workbook::Open(path, status);
    ASSERT_TRUE(reopened) << status.message;
    EXPECT_EQ(reopened->SheetNames(), (std::vector<std::string> { "平曲线 ", "sheet2", "sheet3" }));
    const Worksheet& back = *reopened->Sheet("平曲线 ");
    EXPECT_EQ(back.Value(1, 1), CellValue::Text("平曲线参数数据"));
    EXPECT_EQ(back.Value(1, 10), CellValue::Number(0));
    EXPECT_EQ(back.Value(3, 2), CellValue::Text("K0+100.000"));
    EXPECT_EQ(back.Value(3, 4), CellValue::Number(3456789.1234));
    // The typed "-2.00%" reads back as the number -0.02.
    EXPECT_EQ(back.Value(3, 5), CellValue::Number(-0.02));
    EXPECT_EQ(back.Value(3, 6), CellValue::Number(12.5));
    EXPECT_EQ(back.Value(3, 7), CellValue::Text("0012"));
    EXPECT_EQ(back.Value(3, 8), CellValue::Text("  前后空格  "));
    EXPECT_TRUE(back.Value(2, 2).IsEmpty()); // a bordered blank reads empty
    EXPECT_TRUE(back.Value(3, 3).IsEmpty());

    // The layout reached the file: merge, widths, the percentage format, a font colour index.
    const std::string sheetXml = Part(path, "xl/worksheets/sheet1.xml").value();
    // Merging row 1 from column 1 to 9 is written as the range A1:I1.
    EXPECT_NE(sheetXml.find("<mergeCell ref=\"A1:I1\"/>"), std::string::npos);
    EXPECT_NE(sheetXml.find("width=\"15.7109375\""), std::string::npos);
    const std::string styles = Part(path, "xl/styles.xml").value();
    EXPECT_NE(styles.find("formatCode=\"0.00%\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"0.0000\""), std::string::npos);
    EXPECT_NE(styles.find("<color rgb=\"FFFF0000\"/>"), std::string::npos); // colour index 3
    EXPECT_NE(styles.find("<sz val=\"19\"/>"), std::string::npos);
}

TEST_F(WorkbookTest, RenameRefusesNamesTheSpreadsheetProgramRefuses)
{
    auto workbook = Workbook::New();
    // Refused: an empty name, names containing / [ ] : or ?, a 32-character name, and "sheet2",
    // which already exists.
    for (const char* bad : { "", "a/b", "a[1]", "x:y", "what?", "1234567890123456789012345678901x", "sheet2" })
        EXPECT_FALSE(workbook->Rename("sheet1", bad)) << bad;
    // Renaming a sheet that does not exist fails too.
    EXPECT_FALSE(workbook->Rename("missing", "x"));
    // This name has 31 CJK characters, more than 31 bytes in UTF-8, so the length limit counts
    // characters rather than bytes.
    EXPECT_TRUE(workbook->Rename("sheet1", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"));
}

TEST_F(WorkbookTest, OpenedWorkbookReadsSharedStringsNumbersAndFormulaResults)
{
    // The second file uses a namespace prefix on its elements; both must read the same way.
    for (const char* fixture : { "outside.xlsx", "prefixed.xlsx" }) {
        SCOPED_TRACE(fixture);
        WorkbookStatus status;
        auto workbook = Workbook::Open(Fixture(fixture), status);
        ASSERT_TRUE(workbook) << status.message;
        EXPECT_EQ(workbook->SheetNames(), (std::vector<std::string> { "平曲线 ", "其他" }));
        const Worksheet& sheet = *workbook->Sheet("平曲线 ");
        EXPECT_EQ(sheet.Value(1, 1), CellValue::Text("序号"));
        EXPECT_EQ(sheet.Value(1, 3), CellValue::Number(2.5));
        EXPECT_EQ(sheet.Value(2, 2), CellValue::Text("K0+100.000"));
        EXPECT_EQ(sheet.Value(2, 3), CellValue::Number(5)); // the formula's cached result
        // Both files carry cached formula results, so no formula is reported as uncalculated.
        EXPECT_TRUE(sheet.UncalculatedFormulas().empty());
        EXPECT_TRUE(sheet.Value(2, 4).IsEmpty());
        EXPECT_EQ(workbook->Sheet("其他")->Value(1, 1), CellValue::Text("别动我"));
    }
}

TEST_F(WorkbookTest, SavePatchesOnlyWrittenCellsAndKeepsEverythingElse)
{
    const fs::path path = CopyFixture("outside.xlsx");
    WorkbookStatus status;
    auto workbook = Workbook::Open(path, status);
    ASSERT_TRUE(workbook) << status.message;
    Worksheet& sheet = *workbook->Sheet("平曲线 ");
    sheet.SetNumber(1, 3, 10); // the formula C2 = C1*2 now gives 20
    sheet.SetText(1, 2, "改写"); // a styled cell keeps its style
    sheet.SetText(5, 4, "-2%"); // a new row
    sheet.SetText(2, 1, "045°30′15.00″");
    sheet.SetNumber(3, 1, 1.5); // a new cell before an existing one in its row
    ASSERT_TRUE(workbook->Save()) << workbook->Save().message;

    // Untouched parts are byte for byte the same.
    for (const char* part : { "xl/styles.xml", "xl/sharedStrings.xml", "docProps/app.xml" })
        EXPECT_EQ(Part(path, part), Part(Fixture("outside.xlsx"), part)) << part;
    const std::string sheetXml = Part(path, "xl/worksheets/sheet1.xml").value();
    EXPECT_NE(sheetXml.find("<c r=\"B1\" s=\"2\" t=\"inlineStr\"><is><t>改写</t></is></c>"), std::string::npos);
    // The edited C1 feeds this formula, so its cached <v> must be removed while the formula text
    // stays.
    EXPECT_NE(sheetXml.find("<f aca=\"false\">C1*2</f></c>"), std::string::npos); // formula kept, stale result gone
    // The new A3 is placed before the existing B3 in the same row, and B3 keeps its style and
    // value.
    EXPECT_NE(sheetXml.find("<c r=\"A3\"><v>1.5</v></c><c r=\"B3\" s=\"2\" t=\"n\"><v>7</v></c>"), std::string::npos);
    // Writing D5 grows the recorded sheet extent to A1:D5.
    EXPECT_NE(sheetXml.find("<dimension ref=\"A1:D5\"/>"), std::string::npos);
    // The other sheet's formula depends on the edit: only its cached result was dropped.
    const std::string otherXml = Part(path, "xl/worksheets/sheet2.xml").value();
    EXPECT_NE(otherXml.find("<f aca=\"false\">SUM('平曲线 '!C1:C2)</f></c>"), std::string::npos) << otherXml;
    EXPECT_NE(otherXml.find("<headerFooter"), std::string::npos);
    // The calculation chain is gone, and so are the references to it.
    EXPECT_FALSE(Part(path, "xl/calcChain.xml"));
    EXPECT_EQ(Part(path, "[Content_Types].xml")->find("calcChain"), std::string::npos);
    EXPECT_EQ(Part(path, "xl/_rels/workbook.xml.rels")->find("calcChain"), std::string::npos);
    EXPECT_NE(Part(path, "xl/workbook.xml")->find("fullCalcOnLoad=\"1\""), std::string::npos);

    auto reopened = Workbook::Open(path, status);
    ASSERT_TRUE(reopened) << status.message;
    const Worksheet& back = *reopened->Sheet("平曲线 ");
    EXPECT_EQ(back.Value(1, 2), CellValue::Text("改写"));
    EXPECT_EQ(back.Value(5, 4), CellValue::Number(-0.02));
    EXPECT_EQ(back.Value(2, 1), CellValue::Text("045°30′15.00″"));
    EXPECT_EQ(back.Value(3, 1), CellValue::Number(1.5));
    EXPECT_EQ(back.Value(2, 2), CellValue::Text("K0+100.000"));
    EXPECT_TRUE(back.Value(2, 3).IsEmpty()); // until the spreadsheet program calculates it
    // C2 is the only formula whose result was dropped, so it is the only uncalculated cell, given
    // as (row, column).
    EXPECT_EQ(back.UncalculatedFormulas(), (std::set<std::pair<int, int>> { { 2, 3 } }));

    if (!testsupport::OfficeAvailable())
        GTEST_SKIP() << "soffice is not installed";
    const auto csv = testsupport::SheetsAsCsv(path);
    ASSERT_TRUE(csv);
    // Index 1 is the second row; C2 is now C1*2 with C1 = 10, giving 20.
    EXPECT_EQ(csv->at("平曲线 ").at(1), "045°30′15.00″,K0+100.000,20,"); // recalculated
    EXPECT_EQ(csv->at("其他").at(0), "别动我,30");
}

// Absolute parts marked with $ stay, quoted and plain sheet prefixes keep their names, text in
// double quotes is left alone, function names such as LOG10 and names such as Rate2023 are not
// taken for references, and a reference moved above row 1 becomes #REF!.
TEST(ShiftFormula, RelativeReferencesMoveAnchoredOnesStay)
{
    struct Case {
        const char* formula;
        int rows;
        int columns;
        const char* shifted;
    };
    const Case cases[] = {
        { "B3*2", 1, 0, "B4*2" },
        { "SUM($B$3:B3)+C$1-$D2", 2, 1, "SUM($B$3:C5)+D$1-$D4" },
        { "'平曲线 '!C1+Sheet2!A1", 1, 0, "'平曲线 '!C2+Sheet2!A2" },
        { "LOG10(A1)&\"B3\"", 1, 1, "LOG10(B2)&\"B3\"" },
        { "1E3*A1+Rate2023", 3, 0, "1E3*A4+Rate2023" },
        { "A1", -1, 0, "#REF!" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftFormula(c.formula, c.rows, c.columns), c.shifted) << c.formula;
}

TEST_F(WorkbookTest, OverwritingTheFirstCellOfASharedFormulaKeepsTheOthers)
{
    const fs::path path = CopyFixture("shared.xlsx");
    WorkbookStatus status;
    auto workbook = Workbook::Open(path, status);
    ASSERT_TRUE(workbook) << status.message;
    // A4 reads 8, the cached result of a formula that also covers the cells below it.
    EXPECT_EQ(workbook->Sheet("其他")->Value(4, 1), CellValue::Number(8));
    // Overwriting A3 removes the cell the other cells of the formula depended on for its text.
    workbook->Sheet("其他")->SetNumber(3, 1, 100);
    workbook->Sheet("其他")->SetNumber(5, 2, 50);
    ASSERT_TRUE(workbook->Save());
    const std::string sheetXml = Part(path, "xl/worksheets/sheet2.xml").value();
    // The remaining cells must each get their own formula, shifted to their row, with no cached
    // result.
    EXPECT_NE(sheetXml.find("<c r=\"A4\"><f>B4*2</f></c>"), std::string::npos) << sheetXml;
    EXPECT_NE(sheetXml.find("<c r=\"A5\"><f>B5*2</f></c>"), std::string::npos) << sheetXml;
    if (!testsupport::OfficeAvailable())
        GTEST_SKIP() << "soffice is not installed";
    const auto csv = testsupport::SheetsAsCsv(path);
    ASSERT_TRUE(csv);
    // Row 3 holds the overwritten 100 and B3's 3; row 4 recalculates to 8 from B4 = 4; row 5 gives
    // 100 from the new B5 = 50.
    EXPECT_EQ(csv->at("其他").at(2), "100,3");
    EXPECT_EQ(csv->at("其他").at(3), "8,4");
    EXPECT_EQ(csv->at("其他").at(4), "100,50");
}

TEST_F(WorkbookTest, PrefixedSheetIsPatchedWithItsPrefix)
{
    const fs::path path = CopyFixture("prefixed.xlsx");
    WorkbookStatus status;
    auto workbook = Workbook::Open(path, status);
    ASSERT_TRUE(workbook) << status.message;
    workbook->Sheet("平曲线 ")->SetText(2, 4, "新");
    ASSERT_TRUE(workbook->Save());
    const std::string sheetXml = Part(path, "xl/worksheets/sheet1.xml").value();
    // A cell added to a prefixed sheet must use the same prefix on every element, or the reader
    // would not see it.
    EXPECT_NE(sheetXml.find("<x:c r=\"D2\" t=\"inlineStr\"><x:is><x:t>新</x:t></x:is></x:c>"), std::string::npos);
    auto reopened = Workbook::Open(path, status);
    ASSERT_TRUE(reopened) << status.message;
    EXPECT_EQ(reopened->Sheet("平曲线 ")->Value(2, 4), CellValue::Text("新"));
    // A cell that was not edited still reads back after the patch.
    EXPECT_EQ(reopened->Sheet("平曲线 ")->Value(1, 2), CellValue::Text("起点桩号"));
}

TEST_F(WorkbookTest, BadFilesAreRefusedWithAClearMessage)
{
    const std::string outside = ReadBytes(Fixture("outside.xlsx"));
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected; // part of the message
    };
    // Cases: a comma-separated text file, an eight-byte signature padded with zeros to 512 bytes,
    // the first half of a valid archive, and the bomb.xlsx test file. Each expected value is a
    // fragment of the message.
    const Case cases[] = {
        { "text.xlsx", "序号,起点桩号\r\n", "不是 .xlsx 工作簿" },
        { "old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), "旧版 .xls" },
        { "cut.xlsx", outside.substr(0, outside.size() / 2), "xlsx" },
        { "bomb.xlsx", ReadBytes(Fixture("bomb.xlsx")), "解压后大得不合常理" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir / c.name;
        // Each file is written with its exact bytes so it can later be checked that opening did
        // not change it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        WorkbookStatus status;
        EXPECT_FALSE(Workbook::Open(path, status));
        EXPECT_FALSE(status.ok);
        EXPECT_NE(status.message.find(c.expected), std::string::npos) << status.message;
        // Every message must also name the file.
        EXPECT_NE(status.message.find(c.name), std::string::npos) << status.message;
        EXPECT_EQ(ReadBytes(path), c.bytes); // nothing changed on disk
    }
    WorkbookStatus status;
    // A file that does not exist gets a message of its own.
    EXPECT_FALSE(Workbook::Open(m_dir / "没有.xlsx", status));
    EXPECT_NE(status.message.find("找不到"), std::string::npos);
}

// A workbook whose one sheet part `sheetData` (the rows) is named `namings` times.
void WriteSheetWorkbook(const fs::path& path, const std::string& sheetData, int namings)
{
    // Every <sheet> entry points to the same rId1, so the one sheet part is listed `namings` times
    // under the names s1, s2 and so on.
    std::string workbook = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    for (int i = 1; i <= namings; ++i)
        workbook += "<sheet name=\"s" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) + "\" r:id=\"rId1\"/>";
    workbook += "</sheets></workbook>";
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Only the parts needed to reach the sheet are written; the content types part is left empty.
    const std::pair<const char*, std::string> parts[] = {
        { "[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>" },
        { "_rels/.rels",
            "<Relationships><Relationship Id=\"rId1\" Type=\"" + rels
                + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>" },
        { "xl/workbook.xml", workbook },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Type=\"" + rels
                + "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>" },
        { "xl/worksheets/sheet1.xml",
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData
                + "</sheetData></worksheet>" },
    };
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : parts)
        zip_file_add(zip, name, zip_source_buffer(zip, data.data(), data.size(), 0), 0);
    // zip_close is where the archive is actually written, so its result is what shows a failure.
    ASSERT_EQ(zip_close(zip), 0);
}

// Rows of 16 copies of `cell` up to about `bytes`.
std::string Rows(std::size_t bytes, const std::string& cell)
{
    // One row holds 16 copies of `cell`; whole rows are appended until the size reaches `bytes`,
    // overshooting by less than one row, which the reserve allows for.
    std::string row = "<row>";
    for (int i = 0; i < 16; ++i)
        row += cell;
    row += "</row>";
    std::string rows;
    rows.reserve(bytes + row.size());
    while (rows.size() < bytes)
        rows += row;
    return rows;
}

// Opens `path` in a child process whose address space may grow by `megabytes` only: the message,
// "opened", or how the child ended.
std::string OpenWithinMemory(const fs::path& path, std::size_t megabytes)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The first field of /proc/self/statm is the current program size in pages; the soft limit
        // becomes that size in bytes plus `megabytes` MiB, for example 600 << 20 = 629145600 more
        // bytes.
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit {};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + (megabytes << 20);
        ::setrlimit(RLIMIT_AS, &limit);
        std::string text;
        // An allocation failure under the limit surfaces as an exception, whose text is returned
        // instead of a message.
        try {
            WorkbookStatus status;
            text = Workbook::Open(path, status) ? "opened" : status.message;
        } catch (const std::exception& error) {
            text = error.what();
        }
        ::_exit(::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal reports that instead of any partial text.
    return WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : text;
}

TEST_F(WorkbookTest, LimitsCountEveryNamingOfAPartAndTheTreeItsCellsMake)
{
    // 10 MiB of numbers opens when named once and would take gigabytes named twenty times; 50 MiB
    // of tiny cells would take twenty times its size.
    const std::string numbers = Rows(10 << 20, "<c s=\"1\"><v>1234.5</v></c>");
    WriteSheetWorkbook(m_dir / "once.xlsx", numbers, 1);
    WriteSheetWorkbook(m_dir / "repeated.xlsx", numbers, 20);
    WriteSheetWorkbook(m_dir / "tiny.xlsx", Rows(50 << 20, "<c><v>1</v></c>"), 1);
    EXPECT_EQ(OpenWithinMemory(m_dir / "once.xlsx", 600), "opened");
    for (const char* name : { "repeated.xlsx", "tiny.xlsx" })
        EXPECT_EQ(OpenWithinMemory(m_dir / name, 600),
            "工作簿“" + std::string(name) + "”过大：读入它要用的内存超过 1024 MB，已拒绝打开。");
}

TEST_F(WorkbookTest, CellsWrittenIntoDuplicateOrDisorderedRowsAreTheOnesReadBack)
{
    // Row 3 twice (the reader shows the later A3), row 1 after it.
    const fs::path path = m_dir / "rows.xlsx";
    WriteSheetWorkbook(path,
        "<row r=\"3\"><c r=\"A3\"><v>1</v></c></row><row r=\"1\"><c r=\"A1\"><v>10</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"B3\"><v>5</v></c></row>",
        1);
    WorkbookStatus status;
    auto workbook = Workbook::Open(path, status);
    ASSERT_TRUE(workbook) << status.message;
    Worksheet& sheet = *workbook->Sheet("s1");
    // The later duplicate of row 3 is the one read, so A3 is 2, not 1.
    EXPECT_EQ(sheet.Value(3, 1), CellValue::Number(2));
    sheet.SetNumber(3, 1, 9);
    // Clear removes B3; the expected map shows it gone and the earlier duplicate A3 = 1 not
    // brought back.
    sheet.Clear(3, 2);
    sheet.SetNumber(3, 3, 7);
    sheet.SetNumber(1, 1, 11);
    // Row 2 does not exist in the file and must be inserted between the existing rows.
    sheet.SetNumber(2, 1, 4);
    ASSERT_TRUE(workbook->Save());
    auto reopened = Workbook::Open(path, status);
    ASSERT_TRUE(reopened) << status.message;
    EXPECT_EQ(reopened->Sheet("s1")->Cells(),
        (std::map<std::pair<int, int>, CellValue> { { { 1, 1 }, CellValue::Number(11) },
            { { 2, 1 }, CellValue::Number(4) }, { { 3, 1 }, CellValue::Number(9) },
            { { 3, 3 }, CellValue::Number(7) } }));
}

TEST_F(WorkbookTest, ArchiveWithoutWorkbookPartIsDamaged)
{
    const fs::path path = m_dir / "empty.xlsx";
    int error = 0;
    // The archive holds only a text file and no workbook part.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE, &error);
    static const char kText[] = "hello";
    zip_file_add(zip, "readme.txt", zip_source_buffer(zip, kText, 5, 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    WorkbookStatus status;
    EXPECT_FALSE(Workbook::Open(path, status));
    EXPECT_NE(status.message.find("已损坏"), std::string::npos) << status.message;
}

TEST_F(WorkbookTest, FailedSaveLeavesTheFilesAsTheyWere)
{
    auto workbook = Workbook::New();
    workbook->Sheet("sheet1")->SetText(1, 1, "x");
    // A new workbook has no path yet, so Save fails.
    EXPECT_FALSE(workbook->Save()); // no file name yet
    EXPECT_FALSE(workbook->SaveAs(m_dir / "没有的文件夹" / "a.xlsx"));

    // A folder where the file should go cannot be replaced: the folder and its content stay.
    fs::create_directories(m_dir / "占用.xlsx" / "inside");
    const WorkbookStatus status = workbook->SaveAs(m_dir / "占用.xlsx");
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.message.find("占用.xlsx"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(m_dir / "占用.xlsx" / "inside"));

    const fs::path opened = CopyFixture("outside.xlsx");
    WorkbookStatus openStatus;
    auto patched = Workbook::Open(opened, openStatus);
    ASSERT_TRUE(patched);
    patched->Sheet("其他")->SetText(1, 1, "改");
    EXPECT_FALSE(patched->SaveAs(m_dir / "占用.xlsx"));
    {
        // While `full` is in scope, writing more than 1000 bytes fails, so both the patched and
        // the new save fail partway through the archive.
        const files::testing::FileSizeLimit full(1000); // the disk fills while the archive is written
        EXPECT_FALSE(patched->Save());
        EXPECT_FALSE(workbook->SaveAs(m_dir / "新.xlsx"));
    }
    // The opened copy is byte for byte unchanged after every failed save.
    EXPECT_EQ(ReadBytes(opened), ReadBytes(Fixture("outside.xlsx")));
    EXPECT_EQ(Files(), (std::vector<fs::path> { "outside.xlsx", "占用.xlsx" })); // no temporary files left
}

TEST_F(WorkbookTest, NewWorkbookOpensInLibreOffice)
{
    if (!testsupport::OfficeAvailable())
        GTEST_SKIP() << "soffice is not installed";
    auto workbook = Workbook::New();
    workbook->Rename("sheet1", "竖曲线 ");
    Worksheet& sheet = *workbook->Sheet("竖曲线 ");
    sheet.Merge({ 1, 1, 1, 5 });
    sheet.SetText(1, 1, "竖曲线参数数据");
    sheet.SetText(2, 1, "序号");
    sheet.SetText(2, 2, "-3.25%");
    sheet.SetNumber(2, 3, 123.45);
    sheet.SetBorders({ 2, 1, 4, 5 });
    const fs::path path = m_dir / "竖.xlsx";
    ASSERT_TRUE(workbook->SaveAs(path));
    const auto csv = testsupport::SheetsAsCsv(path);
    ASSERT_TRUE(csv);
    // Row 1 holds the merged title and empty cells for the other two used columns; row 2 shows the
    // percentage with the two decimals that were typed.
    EXPECT_EQ(csv->at("竖曲线 ").at(0), "竖曲线参数数据,,");
    EXPECT_EQ(csv->at("竖曲线 ").at(1), "序号,-3.25%,123.45");
}

} // namespace
} // namespace qv::workbook
