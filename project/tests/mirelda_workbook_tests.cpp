// The outside app's workbook converted into its import files.

#include "project/mirelda_workbook.h"

#include "engine/mxk.h"
#include "files/gbk.h"
#include "project/mirelda_template.h"
#include "tests/support/fake_services.h"
#include "tests/support/office_reader.h"
#include "tests/support/project_builder.h"
#include "ui/fs_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qv::project {
namespace {

namespace fs = std::filesystem;

// Whole file as raw bytes, used to compare files before and after a conversion.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Messages go to the fakes' user port and the engine gets a null sink. The output is the route
// folder G1 under 参数文件, which matches Convert's default route.
class MireldaTest : public ::testing::Test {
protected:
    testsupport::TempDataRoot root;
    testsupport::TestServices fakes;
    engine::UserPort& user = fakes.user;
    engine::NullUserPort sink;
    engine::Mxk mxk { sink };
    fs::path dataRoot = ui::ToFsPath(root.Path());
    fs::path output = dataRoot / "参数文件" / "G1";

    // Only the parameter folder is made here; the route folder is left to the conversion.
    void SetUp() override { fs::create_directories(dataRoot / "参数文件"); }

    // The blank workbook, filled by `fill`, saved where the user keeps it.
    void Workbook(const std::function<void(project::Workbook&)>& fill)
    {
        // Starts from the blank template every time, so only the cells that fill sets hold data.
        auto book = BuildMireldaTemplate();
        fill(*book);
        // A fatal assertion in a helper ends only the helper, but it still fails the test.
        ASSERT_TRUE(book->SaveAs(MireldaWorkbookPath(dataRoot)));
    }
    ExchangeOutcome Convert(AlignmentSource source = AlignmentSource::LineElements, const std::string& route = "G1")
    {
        return ConvertMireldaWorkbook(dataRoot, route, source, mxk, user);
    }
    // An import file, decoded from GBK.
    std::string File(const char* name) const { return files::GbkToUtf8(Bytes(output / name)).utf8; }
    std::unique_ptr<project::Workbook> Saved() const
    {
        WorkbookStatus status;
        return project::Workbook::Open(MireldaWorkbookPath(dataRoot), status);
    }
};

// typed[i] goes to column firstColumn + i. An empty string skips its cell, so tests can leave
// gaps.
void Row(Worksheet& sheet, int row, int firstColumn, const std::vector<std::string>& typed)
{
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (!typed[i].empty())
            sheet.SetText(row, firstColumn + static_cast<int>(i), typed[i]);
}

// One filled workbook checks the layout of every output file and the values written back into the
// sheets.
TEST_F(MireldaTest, EveryFileIsWrittenInItsLayout)
{
    Workbook([](project::Workbook& book) {
        Row(*book.Sheet("断链参数"), 3, 2, { "1000", "1050" });
        Row(*book.Sheet("线元法参数"), 3, 2, { "0", "100", "0", "0", "3000.5", "500.25", "45.3015" });
        Row(*book.Sheet("线元法参数"), 4, 2, { "100", "200", "0", "-300", "3070.1234", "570.4321", "045°30′15.00″" });
        Row(*book.Sheet("竖曲线参数"), 3, 2, { "0", "100" });
        Row(*book.Sheet("竖曲线参数"), 4, 2, { "500", "112.5", "8000" });
        Row(*book.Sheet("竖曲线参数"), 5, 2, { "900", "108" });
        Row(*book.Sheet("标准横断面设置"), 4, 1, { "", "1.5", "-1.5" });
        Row(*book.Sheet("左幅超高加宽"), 3, 2, { "行车道", "7.5", "-2", "0" });
        Row(*book.Sheet("左幅超高加宽"), 6, 2, { "100", "200", "-2", "4", "1", "", "150", "250", "0", "1.2", "0" });
        Row(*book.Sheet("左幅超高加宽"), 7, 2, { "200", "300", "4" }); // incomplete: ends the table silently
        Row(*book.Sheet("右幅超高加宽"), 3, 2, { "行车道", "7.5", "-2", "0" });
        Row(*book.Sheet("左幅边坡"), 3, 2, { "一般路段", "填方", "0", "1000", "0", "0" });
        Row(*book.Sheet("左幅边坡"), 5, 2, { "坡面", "1", "1.5", "8", "0", "0" });
        Row(*book.Sheet("左幅边坡"), 6, 2, { "平台", "1", "2", "4", "0", "0" });
        Row(*book.Sheet("右幅边坡"), 3, 2, { "挖方段", "挖方", "200", "800", "0.6", "0.4" });
        Row(*book.Sheet("点数据"), 3, 1, { "", "P1", "3000.12346", "500", "12", "桥台" });
        Row(*book.Sheet("点数据"), 4, 1, { "放样点", "P2", "1", "2", "3" });
        Row(*book.Sheet("点数据"), 5, 1, { "记录点", "P3", "1", "2", "3" });
    });
    // Yes is the fakes' default answer to the closing question, which is why the folder gets
    // launched.
    const ExchangeOutcome outcome = Convert();
    ASSERT_TRUE(outcome.completed) << fakes.messages.Texts().join("\n").toStdString();
    EXPECT_EQ(fakes.messages.Last().title, QStringLiteral("温馨提示"));
    EXPECT_EQ(fakes.messages.Last().buttons, ui::MessageButtons::YesNo);
    ASSERT_EQ(fakes.launcher.calls.size(), 1u); // answered Yes: the data folder is shown
    EXPECT_EQ(fakes.launcher.calls[0].target, root.Path());

    EXPECT_EQ(File("断链参数.txt"), "1000.000,1050.000\r\n");
    EXPECT_EQ(File("平曲线参数.txt"),
        "0.000,100.000,3000.5000,500.2500,045.301500,0,0\r\n"
        "100.000,200.000,3070.1234,570.4321,045.301500,0,-300\r\n");
    // A row without a radius gives two fields; 8000 is kept as typed. Stations have three decimals
    // and elevations four.
    EXPECT_EQ(File("竖曲线参数.txt"), "0.000,100.0000\r\n500.000,112.5000,8000\r\n900.000,108.0000\r\n");
    // The first line comes from the standard cross-section sheet. Left row 6 gives two records,
    // with the cells after the blank column forming the second, and the right lane follows last.
    EXPECT_EQ(File("超高加宽参数.txt"),
        "1,1.500,-1.500\r\n"
        "0,行车道,7.500,-2.000,0.000\r\n"
        "0,100.000,200.000,-2.000,4.000,1\r\n"
        "1,150.000,250.000,0.000,1.200,0\r\n"
        "1,行车道,7.500,-2.000,0.000\r\n");
    // 填方 is written as 1 and 挖方 as 0, 坡面 steps as 0 and 平台 steps as 1; slope figures stay as
    // typed.
    EXPECT_EQ(File("边坡参数.txt"),
        "0,一般路段,1,0.000,1000.000,0,0,0\r\n"
        "0,1,1.5,8,0,0\r\n"
        "1,1,2,4,0,0\r\n"
        "1,挖方段,0,200.000,800.000,1,0.6,0.4\r\n");
    // A blank kind gives 1, 放样点 gives 2 and 记录点 gives 3. Coordinates have four decimals, so
    // 3000.12346 becomes 3000.1235.
    EXPECT_EQ(File("点数据.txt"),
        "1,P1,3000.1235,500.0000,12.0000,桥台\r\n2,P2,1.0000,2.0000,3.0000,\r\n3,P3,1.0000,2.0000,3.0000,\r\n");

    auto saved = Saved();
    ASSERT_TRUE(saved);
    // The break difference 1000 − 1050 = −50 is written to column 4. Each azimuth gets its other
    // form in column 9: text for a number, and a number for text.
    EXPECT_EQ(saved->Sheet("断链参数")->Value(3, 4), CellValue::Number(-50));
    EXPECT_EQ(saved->Sheet("线元法参数")->Value(3, 9), CellValue::Text("045°30′15.00″"));
    EXPECT_EQ(saved->Sheet("线元法参数")->Value(4, 9), CellValue::Number(45.3015));
}

// A straight from 900 to 1100 eastwards with the break 1000 → 1050 inside: the stations 1000 to
// 1050 do not exist on the ground, so the element is 150 m long and ends at Y = 150.
TEST_F(MireldaTest, ComputedStartsIntegrateAnElementOverItsTrueLength)
{
    Workbook([](project::Workbook& book) {
        Row(*book.Sheet("断链参数"), 3, 2, { "1000", "1050" });
        Row(*book.Sheet("线元法参数"), 3, 2, { "900", "1100", "0", "0", "0", "0", "90" });
        Row(*book.Sheet("线元法参数"), 4, 2, { "1100", "1200", "0", "0" });
        book.Sheet("线元法参数")->SetLiteralText(3, 8, "90"); // digits kept as text are a D.MMSS number
    });
    // Row 4's start is 1100 − 900 − 50 = 150 m along a bearing of 90, so Y = 150. The next element
    // adds 100 and reaches Y = 250 in row 5.
    ASSERT_TRUE(Convert().completed) << fakes.messages.Texts().join("\n").toStdString();
    EXPECT_EQ(File("平曲线参数.txt"),
        "900.000,1100.000,0.0000,0.0000,090.000000,0,0\r\n"
        "1100.000,1200.000,0.0000,150.0000,090.000000,0,0\r\n");
    auto saved = Saved();
    const Worksheet& sheet = *saved->Sheet("线元法参数");
    EXPECT_EQ(sheet.Value(4, 6), CellValue::Number(0));
    EXPECT_EQ(sheet.Value(4, 7), CellValue::Number(150));
    EXPECT_EQ(sheet.Value(4, 8), CellValue::Number(90));
    EXPECT_EQ(sheet.Value(4, 9), CellValue::Text("090°00′00.00″"));
    EXPECT_EQ(sheet.Value(5, 7), CellValue::Number(250)); // the next element has no break
}

TEST_F(MireldaTest, IntersectionSheetGivesStartPointsAndEnd)
{
    Workbook([](project::Workbook& book) {
        Worksheet& sheet = *book.Sheet("交点法参数");
        Row(sheet, 4, 2, { "0", "1000", "2000", "1500.5", "2600.25" });
        Row(sheet, 8, 2, { "JD1", "1200", "2200", "800", "120", "120" });
        Row(sheet, 10, 2, { "JD2", "1300", "2400.5", "600", "0", "0" });
    });
    // The start row and the end row give the first and last lines, and rows 8 and 10 each give one
    // point. Coordinates have four decimals, and radii and lengths stay as typed.
    ASSERT_TRUE(Convert(AlignmentSource::PointsOfIntersection).completed);
    EXPECT_EQ(File("平曲线参数.txt"),
        "0.000,1000.0000,2000.0000\r\n"
        "JD1,1200.0000,2200.0000,800,120,120\r\n"
        "JD2,1300.0000,2400.5000,600,0,0\r\n"
        "1500.5000,2600.2500\r\n");
}

TEST_F(MireldaTest, MissingDataStopsWithItsMessageAndLeavesTheWorkbookUnsaved)
{
    struct Case {
        const char* name;
        std::function<void(project::Workbook&)> fill;
        const char* message;
    };
    // Each failure must show exactly its one message and leave the workbook bytes unchanged.
    const Case cases[] = {
        { "fixed starts need every row",
            [](project::Workbook& b) {
                Row(*b.Sheet("线元法参数"), 3, 2, { "0", "100", "0", "0", "1", "2", "90" });
                Row(*b.Sheet("线元法参数"), 4, 2, { "100", "200", "0", "0", "1" });
            },
            "缺少数据，请检查线路参数【线元法参数】第4行数据的完整性并且起终点桩号不能相同！" },
        { "break without its second station", [](project::Workbook& b) { Row(*b.Sheet("断链参数"), 3, 2, { "1000" }); },
            "缺少数据，请检查【断链参数】第3行数据的完整性！" },
        { "profile end without elevation",
            [](project::Workbook& b) {
                Row(*b.Sheet("竖曲线参数"), 3, 2, { "0", "100" });
                Row(*b.Sheet("竖曲线参数"), 4, 2, { "500" });
            },
            "缺少数据，请检查【竖曲线参数】第4行终点桩号和高程数据的完整性！" },
        { "slope type",
            [](project::Workbook& b) {
                Row(*b.Sheet("右幅边坡"), 3, 2, { "x", "路堤", "0", "1", "0", "0" });
            },
            "缺少数据，请检查【右幅边坡】第3行第3列数据的类型只能为：挖方or填方！" },
        { "point without height",
            [](project::Workbook& b) {
                Row(*b.Sheet("点数据"), 3, 2, { "P1", "1", "2" });
            },
            "缺少数据，请检查线路参数【点数据】第3行2345列数据的完整性！" },
        // Cells read as numbers must hold one.
        { "break at a date",
            [](project::Workbook& b) {
                Row(*b.Sheet("断链参数"), 3, 2, { "1000", "2020-01-01T00:00:00" });
            },
            "【断链参数】C3单元格中的“2020-01-01T00:00:00”不是数值，请改正后再转换！" },
        { "point height too large",
            [](project::Workbook& b) {
                // 1e400 is beyond the double range and is reported as not a number. Its cell is E3
                // because the row starts at column B.
                Row(*b.Sheet("点数据"), 3, 2, { "P1", "1", "2", "1e400" });
            },
            "【点数据】E3单元格中的“1e400”不是数值，请改正后再转换！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes whatever a previous case left, so each case starts without a route folder.
        fs::remove_all(output);
        Workbook(c.fill);
        // Taken before converting, so any write-back after a failure would change the bytes.
        const std::string before = Bytes(MireldaWorkbookPath(dataRoot));
        fakes.messages.Clear();
        EXPECT_FALSE(Convert().completed);
        EXPECT_EQ(fakes.messages.Texts(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_EQ(Bytes(MireldaWorkbookPath(dataRoot)), before);
    }
}

TEST_F(MireldaTest, ProfileOfTwoRowsAndPointWithoutKind)
{
    Workbook([](project::Workbook& book) {
        Row(*book.Sheet("竖曲线参数"), 3, 2, { "0", "100" });
        Row(*book.Sheet("竖曲线参数"), 4, 2, { "800", "104.25" });
        Row(*book.Sheet("点数据"), 3, 2, { "7", "1", "2", "3", "4" });
    });
    // Two profile rows are just a start and an end. A point without a kind gets kind 1, and its
    // fifth value becomes the last field.
    ASSERT_TRUE(Convert().completed);
    EXPECT_EQ(File("竖曲线参数.txt"), "0.000,100.0000\r\n800.000,104.2500\r\n");
    EXPECT_EQ(File("点数据.txt"), "1,7,1.0000,2.0000,3.0000,4\r\n");
}

// Station texts read as km·1000 + metres, signed; metres shown as 1000 do not become 11000.
TEST_F(MireldaTest, StationTextsReadAsKilometresAndMetres)
{
    Workbook([](project::Workbook& book) {
        Row(*book.Sheet("断链参数"), 3, 2, { "K0+500", "-K0+050.000" });
        Row(*book.Sheet("竖曲线参数"), 3, 2, { "K0+000", "100" });
        Row(*book.Sheet("竖曲线参数"), 4, 2, { "K1+1000.000", "104.25" });
    });
    ASSERT_TRUE(Convert().completed);
    // "-K0+050.000" gives −50 and "K1+1000.000" gives 1 × 1000 + 1000 = 2000.
    EXPECT_EQ(File("断链参数.txt"), "500.000,-50.000\r\n");
    EXPECT_EQ(File("竖曲线参数.txt"), "0.000,100.0000\r\n2000.000,104.2500\r\n");
}

// A sheet that gives nothing is named, once, and leaves no empty file; the others convert.
TEST_F(MireldaTest, SheetsWithoutDataAreNamedAndWriteNoFile)
{
    // Only the element sheet and the left slope hold data. The listed sheets follow workbook
    // order, and the two superelevation sheets are never named.
    const auto elementsOnly = [](project::Workbook& book) {
        Row(*book.Sheet("线元法参数"), 3, 2, { "0", "100", "0", "0", "1", "2", "90" });
        Row(*book.Sheet("线元法参数"), 4, 2, { "100", "200", "0", "0", "1", "102", "90" });
        Row(*book.Sheet("左幅边坡"), 3, 2, { "一般路段", "填方", "0", "1000", "0", "0" });
    };
    struct Case {
        const char* name;
        std::function<void(project::Workbook&)> fill;
        AlignmentSource source;
        std::vector<const char*> files;
        const char* message;
    };
    const Case cases[] = {
        { "intersections chosen, elements typed", elementsOnly, AlignmentSource::PointsOfIntersection,
            { "边坡参数.txt" },
            "【断链参数】、【交点法参数】、【竖曲线参数】、【标准横断面设置】、【右幅边坡】、【点数据】表中没有数据，未"
            "生成其参数文件。" },
        { "elements chosen", elementsOnly, AlignmentSource::LineElements, { "平曲线参数.txt", "边坡参数.txt" },
            "【断链参数】、【竖曲线参数】、【标准横断面设置】、【右幅边坡】、【点数据】表中没有数据，未生成其参数文件"
            "。" },
        { "blank workbook", [](project::Workbook&) {}, AlignmentSource::LineElements, {},
            "【断链参数】、【线元法参数】、【竖曲线参数】、【标准横断面设置】、【左幅边坡】、【右幅边坡】、【点数据】表"
            "中没有数据，未生成其参数文件。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(output);
        Workbook(c.fill);
        fakes.messages.Clear();
        const ExchangeOutcome outcome = Convert(c.source);
        ASSERT_FALSE(fakes.messages.messages.empty());
        EXPECT_EQ(fakes.messages.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(fakes.messages.messages[0].title, QStringLiteral("提示"));
        std::vector<std::string> written;
        // Iterating the route folder requires it to exist, even for the blank workbook where no
        // file is written.
        for (const auto& entry : fs::directory_iterator(output))
            written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, std::vector<std::string>(c.files.begin(), c.files.end()));
        // Something converted ends with the question as before; nothing at all ends with the message.
        EXPECT_EQ(outcome.completed, !c.files.empty());
        EXPECT_EQ(fakes.messages.messages.size(), c.files.empty() ? 1u : 2u);
    }
}

// With No, the old route files stay. With Yes, its files and links are removed, the subfolder and
// the link's target are kept, and the new files are written.
TEST_F(MireldaTest, ExistingRouteAsksBeforeItIsEmptied)
{
    Workbook([](project::Workbook& book) { Row(*book.Sheet("点数据"), 3, 2, { "P", "1", "2", "3" }); });
    fs::create_directories(output / "子文件夹");
    std::ofstream(output / "旧.txt") << "old";
    const fs::path outside = dataRoot.parent_path() / "外面.txt";
    std::ofstream(outside) << "keep";
    // A link inside the route that points outside the data folder.
    fs::create_symlink(outside, output / "链接.txt");

    fakes.messages.AnswerNext(ui::MessageAnswer::No);
    EXPECT_FALSE(Convert().completed);
    EXPECT_EQ(fakes.messages.Last().text, QStringLiteral("输入的路线名称与已有的名称重复，是否覆盖？"));
    EXPECT_EQ(fakes.messages.Last().title, QStringLiteral("覆盖提示"));
    EXPECT_EQ(File("旧.txt"), "old");
    EXPECT_FALSE(fs::exists(output / "点数据.txt"));

    // No answer is queued this time, so the fakes' default answers Yes.
    ASSERT_TRUE(Convert().completed); // Yes
    EXPECT_FALSE(fs::exists(output / "旧.txt"));
    // symlink_status looks at the link entry itself, not at the file it points to.
    EXPECT_FALSE(fs::exists(fs::symlink_status(output / "链接.txt")));
    EXPECT_EQ(Bytes(outside), "keep"); // the link went, not what it pointed at
    EXPECT_TRUE(fs::is_directory(output / "子文件夹"));
    EXPECT_EQ(File("点数据.txt"), "1,P,1.0000,2.0000,3.0000,\r\n");
}

// Emptying the route must wait until the workbook has been found and read: a missing or unreadable
// workbook keeps the old files.
TEST_F(MireldaTest, OverwritingWithoutAReadableWorkbookKeepsTheEarlierFiles)
{
    fs::create_directories(output);
    std::ofstream(output / "旧.txt") << "old";
    // Yes to the question, but there is no workbook to convert.
    EXPECT_FALSE(Convert().completed);
    EXPECT_EQ(fakes.messages.Last().text,
        QStringLiteral("无法找到在同目录下的<Mirelda参数表1.4>表格，请复制样本后输入数据再运行！"));
    EXPECT_EQ(File("旧.txt"), "old");

    // A plain text file placed at the workbook path.
    std::ofstream(MireldaWorkbookPath(dataRoot)) << "not a workbook";
    EXPECT_FALSE(Convert().completed);
    EXPECT_EQ(File("旧.txt"), "old");
}

TEST_F(MireldaTest, RouteNamesThatLeaveTheDataFolderAreRefused)
{
    Workbook([](project::Workbook&) {});
    const fs::path outside = dataRoot.parent_path() / "别处";
    fs::create_directories(outside);
    std::ofstream(outside / "重要.txt") << "keep";
    // A link inside 参数文件 that leads outside; using it as a route name must also be refused.
    fs::create_symlink(outside, dataRoot / "参数文件" / "链接");
    for (const char* name : { "..", ".", "a/b", "..\\x", "链接" }) {
        SCOPED_TRACE(name);
        fakes.messages.Clear();
        EXPECT_FALSE(Convert(AlignmentSource::LineElements, name).completed);
        ASSERT_EQ(fakes.messages.messages.size(), 1u); // refused before any question
        EXPECT_EQ(fakes.messages.Last().buttons, ui::MessageButtons::Ok);
    }
    EXPECT_EQ(Bytes(outside / "重要.txt"), "keep");
    // The name a/b must not have created anything in the data folder.
    EXPECT_FALSE(fs::exists(dataRoot / "a"));

    fakes.messages.Clear();
    EXPECT_FALSE(Convert(AlignmentSource::LineElements, "").completed);
    EXPECT_EQ(fakes.messages.Last().text, QStringLiteral("请输入项目名称！"));
}

TEST_F(MireldaTest, TheUsersWorkbookIsMadeFromTheBlankOneWhenFirstOpened)
{
    EXPECT_FALSE(Convert().completed);
    EXPECT_EQ(fakes.messages.Last().text,
        QStringLiteral("无法找到在同目录下的<Mirelda参数表1.4>表格，请复制样本后输入数据再运行！"));

    // Makes the user's workbook from the blank one and launches it.
    OpenMireldaWorkbook(dataRoot, user);
    ASSERT_EQ(fakes.launcher.calls.size(), 1u);
    EXPECT_EQ(fakes.launcher.calls[0].target, ui::FromFsPath(MireldaWorkbookPath(dataRoot)));
    auto book = Saved();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->SheetNames(),
        (std::vector<std::string> { "断链参数", "交点法参数", "线元法参数", "竖曲线参数", "标准横断面设置",
            "左幅超高加宽", "右幅超高加宽", "左幅边坡", "右幅边坡", "点数据" }));
    // The CSV check needs an office converter outside the program, so without it the rest of the
    // test is skipped.
    if (!testsupport::OfficeAvailable())
        GTEST_SKIP() << "soffice is not installed";
    const auto csv = testsupport::SheetsAsCsv(MireldaWorkbookPath(dataRoot));
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->size(), 10u);
    // rfind from position 0 returns 0 only when the line starts with the text, which makes it a
    // prefix check on the header row at index 1.
    EXPECT_EQ(
        csv->at("线元法参数").at(1).rfind("序号,起点桩号,终点桩号,起点半径,终点半径,起点X,起点Y,起点方位角", 0), 0u);
    EXPECT_EQ(csv->at("点数据").at(0).rfind("点数据", 0), 0u);
}

} // namespace
} // namespace qv::project
