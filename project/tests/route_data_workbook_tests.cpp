// The route-data workbook: export, import, the chain computed with J1 = 1, and the checks.

#include "project/route_data_workbook.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "tests/support/fake_services.h"
#include "tests/support/office_reader.h"
#include "tests/support/project_builder.h"
#include "ui/fs_path.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <variant>

namespace qv::project {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadGbkLines;

// Reads a file whole in binary mode, so workbooks can be compared byte for byte before and after
// an import.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Edits the XML of the first sheet of `workbook` in place, as another program may have written it.
void EditFirstSheet(const fs::path& workbook, const std::function<void(std::string& xml)>& edit)
{
    int error = 0;
    // Flags 0 open an existing archive without creating one. A failed open leaves a null handle,
    // and the code stops at the next check.
    zip_t* zip = zip_open(workbook.c_str(), 0, &error);
    ASSERT_NE(zip, nullptr);
    // Only the part named sheet1.xml is edited, so "first sheet" here means whichever sheet the
    // workbook stores under that name.
    const char* part = "xl/worksheets/sheet1.xml";
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(zip, part, 0, &stat), 0);
    // The buffer is sized from the entry's uncompressed size, so a single read fills the whole
    // sheet XML.
    std::string xml(stat.size, '\0');
    zip_file_t* file = zip_fopen(zip, part, 0);
    zip_fread(file, xml.data(), stat.size);
    zip_fclose(file);
    edit(xml);
    // With freep 0 the source does not take the buffer. xml must stay alive until zip_close writes
    // the archive, and it does, because it lives in this function's scope.
    zip_source_t* source = zip_source_buffer(zip, xml.data(), xml.size(), 0);
    // ZIP_FL_OVERWRITE replaces the entry in place. The returned index must equal the original
    // one, which proves the entry was replaced and not added beside it.
    ASSERT_EQ(zip_file_add(zip, part, source, ZIP_FL_OVERWRITE), zip_int64_t(stat.index));
    // Changes reach the file only when zip_close runs; a failing close means the workbook on disk
    // is unchanged.
    ASSERT_EQ(zip_close(zip), 0);
}

// Where the value of the cell `reference` of `xml` begins (its "<v>").
std::size_t ValueAt(const std::string& xml, const std::string& reference)
{
    // The search for "<v>" starts at the cell's own start tag. If the cell is absent, the inner
    // find gives npos, the outer find from npos also gives npos, and the check reports the
    // reference.
    const std::size_t value = xml.find("<v>", xml.find("<c r=\"" + reference + "\""));
    EXPECT_NE(value, std::string::npos) << reference;
    return value;
}

// Makes the cell `reference` of the first sheet a formula whose cached result is the value there,
// as a spreadsheet program saves it.
void AddFormula(const fs::path& workbook, const std::string& reference, const std::string& formula)
{
    // Inserting before "<v>" gives <c r="C4"...><f>B4+100</f><v>200</v>: the formula first, then
    // its cached result.
    EditFirstSheet(workbook, [&](std::string& xml) { xml.insert(ValueAt(xml, reference), "<f>" + formula + "</f>"); });
}

// Gives the number cell `reference` of the first sheet the value text `value` ("nan", "inf").
void SetValueText(const fs::path& workbook, const std::string& reference, const std::string& value)
{
    EditFirstSheet(workbook, [&](std::string& xml) {
        // Adding 3 skips "<v>". The span up to "</v>" is then replaced, so <v>0</v> with "nan"
        // becomes <v>nan</v>.
        const std::size_t start = ValueAt(xml, reference) + 3;
        xml.replace(start, xml.find("</v>", start) - start, value);
    });
}

// Shared fixture for the workbook tests. user records messages and launcher calls through the
// fakes, while mxk writes to a silent sink.
class RouteDataTest : public ::testing::Test {
protected:
    testsupport::TempDataRoot root;
    testsupport::TestServices fakes;
    engine::UserPort& user = fakes.user;
    engine::NullUserPort sink;
    engine::Mxk mxk { sink };

    // Creates the project folder with the given parameter files. It returns a place that points at
    // its 参数文件 subfolder, paired with the same "K" that the template is built with.
    RouteDataPlace Project(const QString& name, const std::map<QString, QStringList>& files = {})
    {
        const QString folder = testsupport::MakeProject(root.Path(), name, files);
        return { ui::ToFsPath(folder + QStringLiteral("/参数文件")), "K" };
    }
    static QStringList Lines(const RouteDataPlace& place, const char* file)
    {
        // Parameter files are read back as GBK text lines. A file that was never written gives an
        // empty list, which the later emptiness checks rely on.
        return ReadGbkLines(ui::FromFsPath(place.parameterFolder / file));
    }
    // The blank input workbook of `place`, as the import's copy makes it.
    std::unique_ptr<Workbook> InputTemplate(const RouteDataPlace& place)
    {
        // The template is saved under the input name and then reopened from disk, so the test
        // edits exactly what the import will read. The open status is dropped, and callers check
        // for a null book instead.
        EXPECT_TRUE(BuildRouteInputTemplate("K")->SaveAs(place.parameterFolder / kRouteInputWorkbook));
        WorkbookStatus status;
        return Workbook::Open(place.parameterFolder / kRouteInputWorkbook, status);
    }
};

TEST_F(RouteDataTest, ExportThenImportGivesTheSameParameterFiles)
{
    // Round trip: export writes 线路参数.xlsx, which is copied as 线路参数录入.xlsx into a second project
    // and imported there. The import must rebuild all six tables.
    const RouteDataPlace source = Project(QStringLiteral("源项目"),
        { { QStringLiteral("平曲线参数.txt"),
              { QStringLiteral("-153.1,100,3456789.123,456789.456,45.3015,0,-300"),
                  QStringLiteral("100,350.5,3456800.5,456850.25,123.4512,-300,-300") } },
            { QStringLiteral("竖曲线参数.txt"),
                { QStringLiteral("0,100,0"), QStringLiteral("500,112.5,8000"), QStringLiteral("900,108,0") } },
            { QStringLiteral("左横.txt"), { QStringLiteral("0,0,-2,-4"), QStringLiteral("800,1.5,-2.25,-4") } },
            { QStringLiteral("右横.txt"), { QStringLiteral("0,0,-2,-4") } },
            { QStringLiteral("左宽.txt"), { QStringLiteral("0,1,11.25,0.75") } },
            { QStringLiteral("右宽.txt"), { QStringLiteral("0,1,11.25,0.75"), QStringLiteral("600,1,12,0.75") } } });
    const ExchangeOutcome exported = ExportRouteData(source, user);
    ASSERT_TRUE(exported.completed) << fakes.messages.Texts().join("\n").toStdString();
    const fs::path workbook = source.parameterFolder / kRouteDataWorkbook;
    EXPECT_EQ(exported.written, std::vector<fs::path> { workbook });
    EXPECT_EQ(fakes.messages.Last().text, QStringLiteral("txt文本数据转换Excek表格数据完毕，请自行查看！"));
    EXPECT_EQ(fakes.messages.Last().title, QStringLiteral("错误提示"));
    ASSERT_EQ(fakes.launcher.calls.size(), 1u);
    EXPECT_EQ(fakes.launcher.calls[0].kind, testsupport::FakeLauncher::Kind::OpenFile);
    EXPECT_EQ(fakes.launcher.calls[0].target, ui::FromFsPath(workbook));

    WorkbookStatus status;
    auto book = Workbook::Open(workbook, status);
    ASSERT_TRUE(book) << status.message;
    const Worksheet& alignment = *book->Sheet(kAlignmentSheet);
    // B3 is the first element's start. -153.1 becomes -K0+153.100: the sign is written before the
    // prefix, and the metres take three decimals.
    EXPECT_EQ(alignment.Value(3, 2), CellValue::Text("-K0+153.100")); // the sign survives
    EXPECT_EQ(alignment.Value(4, 3), CellValue::Text("K0+350.500"));
    // F3 is the azimuth, stored in the text file as D.MMSS: 45.3015 is shown as 045°30′15.00″.
    EXPECT_EQ(alignment.Value(3, 6), CellValue::Text("045°30′15.00″"));
    // J1 is exported as 0, so the import uses each row's own start coordinates instead of chaining
    // them.
    EXPECT_EQ(alignment.Value(1, 10), CellValue::Number(0));
    // Slopes are stored as fractions of one. In the second 左横 row, -2.25 % is the cell value
    // -0.0225.
    EXPECT_EQ(book->Sheet(kSectionSheet)->Value(5, 4), CellValue::Number(-0.0225));

    const RouteDataPlace target = Project(QStringLiteral("新项目"));
    fs::copy_file(workbook, target.parameterFolder / kRouteInputWorkbook);
    fakes.messages.Clear();
    // The messages are cleared so that the check below sees only what the import reported.
    const ExchangeOutcome imported = ImportRouteData(target, mxk, user);
    ASSERT_TRUE(imported.completed) << fakes.messages.Texts().join("\n").toStdString();
    EXPECT_EQ(fakes.messages.Texts(), QStringList { QStringLiteral("Excek表格数据转换txt文本数据完毕，请自行查看！") });
    EXPECT_EQ(fakes.messages.Last().title, QStringLiteral("Quorvane提示"));
    // Imported lines use fixed decimals: stations 3, coordinates 4, and the azimuth in the
    // 000.000000 pattern. Radii keep their shortest form, so -300 stays -300.
    EXPECT_EQ(Lines(target, "平曲线参数.txt"),
        (QStringList { QStringLiteral("-153.100,100.000,3456789.1230,456789.4560,045.301500,0,-300"),
            QStringLiteral("100.000,350.500,3456800.5000,456850.2500,123.451200,-300,-300") }));
    // On the profile table the station takes 3 decimals, the elevation 4, and the radius is
    // written as an integer.
    EXPECT_EQ(Lines(target, "竖曲线参数.txt"),
        (QStringList { QStringLiteral("0.000,100.0000,0"), QStringLiteral("500.000,112.5000,8000"),
            QStringLiteral("900.000,108.0000,0") }));
    // On the section tables only the station gets 3 decimals; slopes and widths are written in
    // their shortest form.
    EXPECT_EQ(Lines(target, "左横.txt"),
        (QStringList { QStringLiteral("0.000,0,-2,-4"), QStringLiteral("800.000,1.5,-2.25,-4") }));
    EXPECT_EQ(Lines(target, "右横.txt"), (QStringList { QStringLiteral("0.000,0,-2,-4") }));
    EXPECT_EQ(Lines(target, "左宽.txt"), (QStringList { QStringLiteral("0.000,1,11.25,0.75") }));
    EXPECT_EQ(Lines(target, "右宽.txt"),
        (QStringList { QStringLiteral("0.000,1,11.25,0.75"), QStringLiteral("600.000,1,12,0.75") }));

    // The import saved the workbook with the azimuths in the other notation in column I.
    auto saved = Workbook::Open(target.parameterFolder / kRouteInputWorkbook, status);
    ASSERT_TRUE(saved) << status.message;
    // F3 arrived as angle text, so I3 receives the same azimuth as the number 45.3015.
    EXPECT_EQ(saved->Sheet(kAlignmentSheet)->Value(3, 9), CellValue::Number(45.3015));

    // Importing again appends every table a second time; nothing is emptied.
    ASSERT_TRUE(ImportRouteData(target, mxk, user).completed);
    // Two rows imported twice give four lines.
    EXPECT_EQ(Lines(target, "平曲线参数.txt").size(), 4);
}

// A parameter file that cannot be read is not an empty table: the export names it and reports no success.
TEST_F(RouteDataTest, ExportOfAnUnreadableParameterFileIsRefused)
{
    const RouteDataPlace place = Project(
        QStringLiteral("P"), { { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,100,1000,2000,90,0,0") } } });
    // A directory stands in place of 左宽.txt and a FIFO in place of 右横.txt. Only the FIFO is named
    // in the message, and the export stops there. The check must come before any read, since
    // opening a FIFO for reading with no writer blocks.
    fs::create_directory(place.parameterFolder / "左宽.txt");
    ASSERT_EQ(::mkfifo((place.parameterFolder / "右横.txt").c_str(), 0600), 0);
    const ExchangeOutcome exported = ExportRouteData(place, user);
    EXPECT_FALSE(exported.completed);
    EXPECT_TRUE(exported.written.empty());
    EXPECT_EQ(fakes.messages.Texts(),
        QStringList { QString::fromStdString(
            "无法读取文件：" + (place.parameterFolder / "右横.txt").string() + "（这不是普通文件）") });
    EXPECT_FALSE(fs::exists(place.parameterFolder / kRouteDataWorkbook));
    EXPECT_TRUE(fakes.launcher.calls.empty());
}

TEST_F(RouteDataTest, ExportedWorkbookOpensInLibreOffice)
{
    // Needs the soffice program to convert the sheets to CSV; without it the test is skipped
    // rather than failed.
    if (!testsupport::OfficeAvailable())
        GTEST_SKIP() << "soffice is not installed";
    const RouteDataPlace place = Project(QStringLiteral("P"),
        { { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,100,1000,2000,90,0,0") } },
            { QStringLiteral("左横.txt"), { QStringLiteral("0,0,-2,-4") } } });
    ASSERT_TRUE(ExportRouteData(place, user).completed);
    const auto csv = testsupport::SheetsAsCsv(place.parameterFolder / kRouteDataWorkbook);
    ASSERT_TRUE(csv);
    // Three sheets, keyed by name. The first two names end in a space, just as the workbook stores
    // them.
    ASSERT_EQ(csv->size(), 3u);
    // The first row carries the title, and its last cell is J1 = 0.
    EXPECT_EQ(csv->at("平曲线 ").at(0), "平曲线参数数据,,,,,,,,,0");
    EXPECT_EQ(
        csv->at("平曲线 ").at(1), "序号,起点桩号,终点桩号,起点坐标X,起点坐标Y,起点方位角,起点半径,终点半径,备注,");
    EXPECT_EQ(csv->at("平曲线 ").at(2), "1,K0+000.000,K0+100.000,1000.0000,2000.0000,090°00′00.00″,0,0,,");
    EXPECT_EQ(csv->at("竖曲线 ").at(1), "序号,变坡点桩号,变坡点高程,变坡点半径,备注");
    // rfind(…, 0) == 0 checks for a prefix only, because the rest of these rows is not fixed here.
    EXPECT_EQ(csv->at("超高加宽").at(0).rfind("横坡数据,", 0), 0u);
    EXPECT_EQ(csv->at("超高加宽").at(3).rfind("1,K0+000.000,0.00%,-2.00%,-4.00%", 0), 0u) << csv->at("超高加宽").at(3);
}

// Reference: a straight of 100 m heading east from (1000, 2000), then a left arc of radius 300
// over 100 m, then a straight. The arc's end by its chord: 2·300·sin(100/600) long, at 90° minus
// half the turn 100/300 rad.
TEST_F(RouteDataTest, ChainModeComputesEachStartFromThePreviousElement)
{
    // With J1 = 1 only row 3 needs coordinates and an azimuth. The import fills D, E and F of each
    // later row from the end of the element above it and saves the workbook.
    const RouteDataPlace place = Project(QStringLiteral("P"));
    auto book = InputTemplate(place);
    ASSERT_TRUE(book);
    Worksheet& sheet = *book->Sheet(kAlignmentSheet);
    sheet.SetNumber(1, 10, 1);
    // Each row holds start station, end station, start radius and end radius. -300 marks the left
    // arc described above.
    const double rows[3][4] = { { 0, 100, 0, 0 }, { 100, 200, -300, -300 }, { 200, 300, 0, 0 } };
    for (int i = 0; i < 3; ++i) {
        sheet.SetNumber(3 + i, 2, rows[i][0]);
        sheet.SetNumber(3 + i, 3, rows[i][1]);
        sheet.SetNumber(3 + i, 7, rows[i][2]);
        sheet.SetNumber(3 + i, 8, rows[i][3]);
    }
    sheet.SetNumber(3, 4, 1000);
    sheet.SetNumber(3, 5, 2000);
    sheet.SetNumber(3, 6, 90);
    ASSERT_TRUE(book->Save());

    ASSERT_TRUE(ImportRouteData(place, mxk, user).completed) << fakes.messages.Texts().join("\n").toStdString();
    // Worked numbers: turn = 0.3333 rad, chord = 600·sin(0.1667) ≈ 99.54, chord azimuth ≈ 1.4041
    // rad from the X axis. The arc end is then about (1016.51, 2198.16), and the end azimuth is
    // 90° − 19.0986° = 70.9014°, that is 70.540504 in D.MMSS.
    const double turn = 100.0 / 300.0;
    const double chord = 600 * std::sin(turn / 2);
    const double chordAzimuth = engine::kHalfPi - turn / 2;
    const double arcEndX = 1000 + chord * std::cos(chordAzimuth);
    const double arcEndY = 2100 + chord * std::sin(chordAzimuth);
    // Azimuths in the sheet and in the text file are D.MMSS numbers, so the expected end direction
    // is converted the same way.
    const double arcEndDms = engine::DegreesToDms(90 - turn * 180 / engine::kPi);
    engine::NullUserPort quiet;
    // Values are compared as rounded text, so floating-point noise below the written precision
    // cannot fail the checks.
    const auto round = [&](double v, int places) { return *engine::RoundText(v, places, quiet); };

    WorkbookStatus status;
    auto saved = Workbook::Open(place.parameterFolder / kRouteInputWorkbook, status);
    ASSERT_TRUE(saved) << status.message;
    const Worksheet& back = *saved->Sheet(kAlignmentSheet);
    // The first straight runs 100 m along Y at azimuth 90°, so row 4 starts at (1000, 2100) with
    // the same azimuth.
    EXPECT_EQ(back.Value(4, 4), CellValue::Number(1000));
    EXPECT_EQ(back.Value(4, 5), CellValue::Number(2100));
    EXPECT_EQ(back.Value(4, 6), CellValue::Number(90));
    EXPECT_NEAR(back.Value(5, 4).number(), arcEndX, 1e-4);
    EXPECT_NEAR(back.Value(5, 5).number(), arcEndY, 1e-4);
    EXPECT_EQ(round(back.Value(5, 6).number(), 6), round(arcEndDms, 6));
    // Row 6 holds no element, yet its X is filled.
    EXPECT_FALSE(back.Value(6, 4).IsEmpty()); // the end of the chain

    const QStringList lines = Lines(place, "平曲线参数.txt");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("0.000,100.000,1000.0000,2000.0000,090.000000,0,0"));
    EXPECT_EQ(lines[1], QStringLiteral("100.000,200.000,1000.0000,2100.0000,090.000000,-300,-300"));
    // The third element's start is written with the same rounding as the file: 4 decimals for
    // coordinates and the 000.000000 azimuth pattern.
    EXPECT_EQ(lines[2],
        QString::fromStdString("200.000,300.000," + round(arcEndX, 4) + "," + round(arcEndY, 4) + ","
            + engine::PatternText(arcEndDms, "000.000000") + ",0,0"));
}

// Station texts are read as km·1000 + metres: metres written as 1000 count once, a sign survives.
TEST_F(RouteDataTest, StationTextsReadAsKilometresAndMetres)
{
    const RouteDataPlace place = Project(QStringLiteral("P"));
    auto book = InputTemplate(place);
    ASSERT_TRUE(book);
    Worksheet& alignment = *book->Sheet(kAlignmentSheet);
    // By km·1000 + metres: "-K0+050.000" is -50, "K0+1000.000" is 1000, and "K1+1000.000" is 2000.
    // Row 4 therefore starts where row 3 ends.
    const char* stations[2][2] = { { "-K0+050.000", "K0+1000.000" }, { "K0+1000.000", "K1+1000.000" } };
    for (int i = 0; i < 2; ++i) {
        alignment.SetText(3 + i, 2, stations[i][0]);
        alignment.SetText(3 + i, 3, stations[i][1]);
        // Zero coordinates, azimuth and radii still count as filled, so both rows pass the
        // completeness check.
        for (int c = 4; c <= 8; ++c)
            alignment.SetNumber(3 + i, c, 0);
    }
    Worksheet& profile = *book->Sheet(kProfileSheet);
    // The profile station follows the same rule, so K1+1000.000 is written as 2000.000.
    profile.SetText(3, 2, "K1+1000.000");
    profile.SetNumber(3, 3, 100);
    profile.SetNumber(3, 4, 0);
    ASSERT_TRUE(book->Save());

    ASSERT_TRUE(ImportRouteData(place, mxk, user).completed) << fakes.messages.Texts().join("\n").toStdString();
    const QStringList lines = Lines(place, "平曲线参数.txt");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-50.000,1000.000,"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1000.000,2000.000,"))) << lines[1].toStdString();
    EXPECT_EQ(Lines(place, "竖曲线参数.txt"), QStringList { QStringLiteral("2000.000,100.0000,0") });
}

TEST(AzimuthCell, AngleTextsAreReadByDegreesMinutesAndSeconds)
{
    // Each text is paired with the D.MMSS number that AzimuthValue must return for it.
    const struct {
        const char* text;
        double dms;
    } cases[] = {
        { "045°30′15.00″", 45.3015 }, { "45°30'15.25\"", 45.301525 },
        { "45°3′5″", 45.0305 }, // one-digit minutes and seconds stay minutes and seconds
        { "45°30′", 45.30 }, { "90°", 90 },
        { "DMS 0453015.00", 45.3015 }, // digits in a row, as the angle-text conversion reads them
        { " 45.3015", 45.3015 }, // a number kept as text
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(AzimuthValue(CellValue::Text(c.text)), c.dms) << c.text;
}

// F3 as angle text is read by its digits and carried on as angle text; F3 as digits kept as text
// (a column formatted as text) is a D.MMSS number, not an angle text read as 0.004530.
TEST_F(RouteDataTest, AzimuthNotationsOfTheFirstRow)
{
    // angleText selects the form typed into F3. I3 gets the other notation, and the computed F4
    // keeps F3's notation.
    struct Case {
        bool angleText;
        CellValue otherNotation; // I3
        CellValue nextAzimuth; // F4, computed
    };
    const Case cases[] = {
        { true, CellValue::Number(45.3015), CellValue::Text("045°30′15.00″") },
        { false, CellValue::Text("045°30′15.00″"), CellValue::Number(45.3015) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angleText ? "angle text" : "digits as text");
        // Each case uses its own project, named "1" or "0", so appended lines from one case cannot
        // reach the other.
        const RouteDataPlace place = Project(QString::number(c.angleText));
        auto book = InputTemplate(place);
        ASSERT_TRUE(book);
        Worksheet& sheet = *book->Sheet(kAlignmentSheet);
        // J1 = 1 turns chaining on, so F4 is computed from row 3.
        sheet.SetNumber(1, 10, 1);
        for (int r = 3; r <= 4; ++r) {
            sheet.SetText(r, 2, r == 3 ? "K0+000" : "K0+100");
            sheet.SetText(r, 3, r == 3 ? "K0+100" : "K0+250");
            sheet.SetNumber(r, 7, 0);
            sheet.SetNumber(r, 8, 0);
        }
        sheet.SetNumber(3, 4, 500);
        sheet.SetNumber(3, 5, 600);
        // SetLiteralText stores the string as text. " 45.3015", with its leading space, stands for
        // digits typed into a text-formatted column.
        sheet.SetLiteralText(3, 6, c.angleText ? "045°30′15.00″" : " 45.3015");
        ASSERT_TRUE(book->Save());

        ASSERT_TRUE(ImportRouteData(place, mxk, user).completed) << fakes.messages.Texts().join("\n").toStdString();
        const QStringList lines = Lines(place, "平曲线参数.txt");
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("0.000,100.000,500.0000,600.0000,045.301500,0,0"));
        // Both rows have zero radii, so the azimuth carries over unchanged to the second element.
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",045.301500,0,0"))) << lines[1].toStdString();
        WorkbookStatus status;
        auto saved = Workbook::Open(place.parameterFolder / kRouteInputWorkbook, status);
        ASSERT_TRUE(saved) << status.message;
        EXPECT_EQ(saved->Sheet(kAlignmentSheet)->Value(3, 9), c.otherNotation);
        EXPECT_EQ(saved->Sheet(kAlignmentSheet)->Value(4, 6), c.nextAzimuth);
    }
}

// Every sheet and row is checked before anything is appended: a stop, even on the last row of the
// last table, leaves the parameter files as they were.
TEST_F(RouteDataTest, IncompleteRowsStopTheImportWithTheirRowNumberAndAppendNothing)
{
    // For each case a fresh project is filled, saved and snapshotted. The import must then fail
    // with exactly one message, leave all six text files empty and leave the workbook bytes
    // untouched.
    struct Case {
        const char* name;
        std::function<void(Workbook&)> fill;
        const char* message;
    };
    // Fills columns B to H of row r: start and end stations, X = 1000, then Y, azimuth and both
    // radii set to 0.
    const auto element = [](Worksheet& s, int r, double start, double end) {
        s.SetNumber(r, 2, start);
        s.SetNumber(r, 3, end);
        for (int c = 4; c <= 8; ++c)
            s.SetNumber(r, c, c == 4 ? 1000 : 0);
    };
    const Case cases[] = {
        { "row 3 incomplete", [&](Workbook& b) { b.Sheet(kAlignmentSheet)->SetNumber(3, 3, 100); },
            "缺少数据，请检查线路参数【平曲线 】第3行数据的完整性,起始的7条数据必须完整！" },
        { "equal stations",
            [&](Workbook& b) {
                element(*b.Sheet(kAlignmentSheet), 3, 0, 100);
                element(*b.Sheet(kAlignmentSheet), 4, 100, 100);
            },
            "缺少数据，请检查线路参数【平曲线 】第4行数据的完整性并且起终点桩号不能相同！" },
        { "equal stations in different texts",
            [&](Workbook& b) {
                element(*b.Sheet(kAlignmentSheet), 3, 0, 100);
                element(*b.Sheet(kAlignmentSheet), 4, 100, 0);
                b.Sheet(kAlignmentSheet)->SetText(4, 3, "K0+100.000");
            },
            "缺少数据，请检查线路参数【平曲线 】第4行数据的完整性并且起终点桩号不能相同！" },
        { "profile row without radius",
            [&](Workbook& b) {
                element(*b.Sheet(kAlignmentSheet), 3, 0, 100);
                b.Sheet(kProfileSheet)->SetNumber(3, 2, 0);
                b.Sheet(kProfileSheet)->SetNumber(3, 3, 10);
            },
            "缺少数据，请检查线路参数【竖曲线 】第3行数据的完整性！" },
        { "right widths",
            [&](Workbook& b) {
                element(*b.Sheet(kAlignmentSheet), 3, 0, 100);
                Worksheet& s = *b.Sheet(kSectionSheet);
                for (int c = 20; c <= 23; ++c)
                    s.SetNumber(4, c, 1);
                s.SetNumber(5, 20, 200);
            },
            "缺少数据，请检查线路参数【超高加宽-右线宽度】第5行数据的完整性！" },
    };
    // The counter names the project folders, giving each case its own folder.
    int project = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteDataPlace place = Project(QString::number(++project));
        auto book = InputTemplate(place);
        ASSERT_TRUE(book);
        c.fill(*book);
        ASSERT_TRUE(book->Save());
        const std::string before = Bytes(place.parameterFolder / kRouteInputWorkbook);
        fakes.messages.Clear();
        EXPECT_FALSE(ImportRouteData(place, mxk, user).completed);
        EXPECT_EQ(fakes.messages.Texts(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_EQ(fakes.messages.Last().title, QStringLiteral("错误提示"));
        for (const char* file : { "平曲线参数.txt", "竖曲线参数.txt", "左横.txt", "右横.txt", "左宽.txt", "右宽.txt" })
            EXPECT_TRUE(Lines(place, file).isEmpty()) << file;
        EXPECT_EQ(Bytes(place.parameterFolder / kRouteInputWorkbook), before); // not saved
    }
}

// Cells are read as numbers only when they hold one: a slope typed as the text "-2%" is −2 %,
// and a cell that holds no number (NaN, infinity, a number too large, a date, words) stops the
// import by its sheet and cell before anything is appended.
TEST_F(RouteDataTest, CellsThatAreNotNumbersAreNeverImportedAsNumbers)
{
    // Sets up a valid alignment row and a section row whose slopes are typed as percent texts.
    const auto fill = [](Workbook& b) {
        Worksheet& a = *b.Sheet(kAlignmentSheet);
        for (int c = 2; c <= 8; ++c)
            a.SetNumber(3, c, c == 3 ? 100 : c == 4 ? 1000 : 0);
        Worksheet& s = *b.Sheet(kSectionSheet);
        s.SetNumber(4, 2, 0);
        s.SetLiteralText(4, 3, "0%");
        s.SetLiteralText(4, 4, "-2%");
        // Spaces around the number and before % are accepted: " -4.5 % " is read as -4.5.
        s.SetLiteralText(4, 5, " -4.5 % ");
    };
    {
        const RouteDataPlace place = Project(QStringLiteral("P"));
        auto book = InputTemplate(place);
        fill(*book);
        ASSERT_TRUE(book->Save());
        EXPECT_TRUE(ImportRouteData(place, mxk, user).completed);
        // The percent texts come out as plain numbers, 0, -2 and -4.5, after the station.
        EXPECT_EQ(Lines(place, "左横.txt"), QStringList { QStringLiteral("0.000,0,-2,-4.5") });
    }

    struct Case {
        const char* name;
        // Alternative 0 edits through Workbook before saving. Alternative 1 rewrites the saved XML
        // afterwards and is used here for the nan and -inf number cells.
        std::variant<std::function<void(Workbook&)>, std::function<void(const fs::path&)>> spoil;
        const char* message;
    };
    const Case cases[] = {
        { "NaN radius", [](const fs::path& p) { SetValueText(p, "G3", "nan"); },
            "【平曲线 】G3单元格中的“NaN”不是数值，请改正后再转换！" },
        { "infinite X", [](const fs::path& p) { SetValueText(p, "D3", "-inf"); },
            "【平曲线 】D3单元格中的“-Inf”不是数值，请改正后再转换！" },
        { "number too large", [&](Workbook& b) { b.Sheet(kAlignmentSheet)->SetLiteralText(3, 8, "1e400"); },
            "【平曲线 】H3单元格中的“1e400”不是数值，请改正后再转换！" },
        { "date as a station",
            [&](Workbook& b) { b.Sheet(kAlignmentSheet)->SetLiteralText(3, 2, "2020-01-01T00:00:00"); },
            "【平曲线 】B3单元格中的“2020-01-01T00:00:00”不是数值，请改正后再转换！" },
        { "words as an azimuth", [&](Workbook& b) { b.Sheet(kAlignmentSheet)->SetLiteralText(3, 6, "北偏东"); },
            "【平曲线 】F3单元格中的“北偏东”不是数值，请改正后再转换！" },
        { "date as a width, last table",
            [&](Workbook& b) {
                Worksheet& s = *b.Sheet(kSectionSheet);
                for (int c = 20; c <= 23; ++c)
                    s.SetNumber(4, c, 1);
                s.SetLiteralText(4, 22, "2020-01-01");
            },
            "【超高加宽】V4单元格中的“2020-01-01”不是数值，请改正后再转换！" },
    };
    int project = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteDataPlace place = Project(QString::number(++project));
        auto book = InputTemplate(place);
        fill(*book);
        if (const auto* inBook = std::get_if<0>(&c.spoil))
            (*inBook)(*book);
        ASSERT_TRUE(book->Save());
        // File edits are applied after Save, because saving afterwards would rewrite the sheet
        // XML.
        if (const auto* inFile = std::get_if<1>(&c.spoil))
            (*inFile)(place.parameterFolder / kRouteInputWorkbook);
        fakes.messages.Clear();
        EXPECT_FALSE(ImportRouteData(place, mxk, user).completed);
        EXPECT_EQ(fakes.messages.Texts(), QStringList { QString::fromUtf8(c.message) });
        for (const char* file : { "平曲线参数.txt", "左横.txt", "右宽.txt" })
            EXPECT_TRUE(Lines(place, file).isEmpty()) << file;
    }
}

// The import's save drops the formula results its edits may change (the spreadsheet program
// calculates them afresh); the next import must not read those cells as empty.
TEST_F(RouteDataTest, FormulaWithoutItsResultStopsTheImport)
{
    const RouteDataPlace place = Project(QStringLiteral("P"));
    auto book = InputTemplate(place);
    ASSERT_TRUE(book);
    Worksheet& sheet = *book->Sheet(kAlignmentSheet);
    // Rows 3 and 4 run from 0 to 100 and from 100 to 200, with X = 1000 and everything else 0.
    for (int r = 3; r <= 4; ++r) {
        sheet.SetNumber(r, 2, 100 * (r - 3));
        sheet.SetNumber(r, 3, 100 * (r - 2));
        for (int c = 4; c <= 8; ++c)
            sheet.SetNumber(r, c, c == 4 ? 1000 : 0);
    }
    ASSERT_TRUE(book->Save());
    // C4 becomes the formula B4+100 with a cached 200. The first import reads that 200 and
    // succeeds; the second finds C4 without a result, refuses and names C4.
    AddFormula(place.parameterFolder / kRouteInputWorkbook, "C4", "B4+100");

    ASSERT_TRUE(ImportRouteData(place, mxk, user).completed) << fakes.messages.Texts().join("\n").toStdString();
    EXPECT_EQ(Lines(place, "平曲线参数.txt").size(), 2);
    fakes.messages.Clear();
    EXPECT_FALSE(ImportRouteData(place, mxk, user).completed);
    EXPECT_EQ(fakes.messages.Texts(),
        QStringList { QStringLiteral("工作簿“线路参数录入.xlsx”的【平曲线 】C4等单元格中的公式还没有计算结果，"
                                     "请先用表格程序打开并保存该工作簿，再进行转换！") });
    EXPECT_EQ(Lines(place, "平曲线参数.txt").size(), 2); // nothing appended
}

TEST_F(RouteDataTest, MissingInputWorkbookOffersTheBlankOne)
{
    const RouteDataPlace place = Project(QStringLiteral("P"));
    const fs::path path = place.parameterFolder / kRouteInputWorkbook;
    // Cancel on the offer copies nothing and launches nothing.
    fakes.messages.AnswerNext(ui::MessageAnswer::Cancel);
    EXPECT_FALSE(ImportRouteData(place, mxk, user).completed);
    EXPECT_EQ(fakes.messages.Last().text,
        QStringLiteral("本项目参数文件内没有找到'线路参数录入'表格，是否复制样本表格到项目参数文件内？"));
    EXPECT_EQ(fakes.messages.Last().buttons, ui::MessageButtons::OkCancel);
    EXPECT_EQ(fakes.messages.Last().icon, ui::MessageIcon::Question);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fakes.launcher.calls.empty());

    fakes.messages.Clear();
    EXPECT_FALSE(ImportRouteData(place, mxk, user).completed); // OK: copied, then stop
    EXPECT_EQ(fakes.messages.Last().text,
        QStringLiteral("样本已复制完毕，请自行打开修改输入设计参数后，方可再次点击此按钮生成文本参数！"));
    ASSERT_EQ(fakes.launcher.calls.size(), 1u);
    // After the copy the parameter folder is opened, so the user can edit the new workbook.
    EXPECT_EQ(fakes.launcher.calls[0].target, ui::FromFsPath(place.parameterFolder));
    WorkbookStatus status;
    auto blank = Workbook::Open(path, status);
    ASSERT_TRUE(blank) << status.message;
    // The first two sheet names end in a space, which is why the messages show 【平曲线 】.
    EXPECT_EQ(blank->SheetNames(), (std::vector<std::string> { "平曲线 ", "竖曲线 ", "超高加宽" }));
    // Header rows: the alignment titles are on row 2, the section titles reach row 3 (W3 is 右宽3),
    // and the section data starts on row 4.
    EXPECT_EQ(blank->Sheet(kAlignmentSheet)->Value(2, 8), CellValue::Text("终点半径"));
    EXPECT_EQ(blank->Sheet(kSectionSheet)->Value(3, 23), CellValue::Text("右宽3"));
    EXPECT_TRUE(blank->Sheet(kAlignmentSheet)->Value(3, 2).IsEmpty());
    // A slope typed into a blank row shows as the percentage the import reads; widths do not.
    const auto built = BuildRouteInputTemplate("K");
    // Row 10 stands for any blank row. Columns C, D, E, I, J and K carry the 0.00% format, while
    // column O has none.
    for (int column : { 3, 4, 5, 9, 10, 11 })
        EXPECT_EQ(built->Sheet(kSectionSheet)->CellStyle(10, column).numberFormat, "0.00%") << column;
    EXPECT_EQ(built->Sheet(kSectionSheet)->CellStyle(10, 15).numberFormat, "");

    // The blank workbook imports nothing and stops at its empty row 3.
    fakes.messages.Clear();
    EXPECT_FALSE(ImportRouteData(place, mxk, user).completed);
    EXPECT_TRUE(fakes.messages.Last().text.contains(QStringLiteral("第3行")));
}

TEST_F(RouteDataTest, WorkbookWithoutTheSheetsOrNotAWorkbookChangesNothing)
{
    const RouteDataPlace place = Project(QStringLiteral("P"));
    auto other = Workbook::New();
    // A valid workbook that lacks the expected sheets. The message names the first missing sheet.
    ASSERT_TRUE(other->SaveAs(place.parameterFolder / kRouteInputWorkbook));
    EXPECT_FALSE(ImportRouteData(place, mxk, user).completed);
    EXPECT_EQ(fakes.messages.Last().text,
        QStringLiteral("工作簿“线路参数录入.xlsx”中没有名为【平曲线 】的工作表，请按样本表格的工作表名称录入！"));

    // The file is overwritten with plain text, so the open fails before any sheet lookup.
    std::ofstream(place.parameterFolder / kRouteInputWorkbook, std::ios::trunc) << "not a workbook";
    EXPECT_FALSE(ImportRouteData(place, mxk, user).completed);
    EXPECT_EQ(fakes.messages.Last().text, QStringLiteral("文件“线路参数录入.xlsx”不是 .xlsx 工作簿。"));
    // Neither failure creates 平曲线参数.txt; MakeProject made no parameter files for this project.
    EXPECT_FALSE(fs::exists(place.parameterFolder / "平曲线参数.txt"));
}

} // namespace
} // namespace qv::project
