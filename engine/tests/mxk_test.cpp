// The engine on project folders: what each operation publishes, what it leaves alone when it stops
// early, and how it reads the parameter files (missing, hand-written, edited between calls).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <span>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/tests/engine_on_project.h"
#include "files/text_file.h"

namespace qv::engine {
namespace {

using testing::EngineOnProject;

constexpr const char* kElements = "平曲线参数.txt";
constexpr const char* kProfile = "竖曲线参数.txt";
const std::string kOut(kAlignmentOutOfRangeText);
const std::string kProfileOut(kProfileOutOfRangeText);

class MxkTest : public EngineOnProject, public ::testing::Test { };

void WriteRaw(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ExpectPointText(
    const Mxk& mxk, const std::string& x, const std::string& y, const std::string& azimuth, const char* name = "")
{
    EXPECT_EQ(mxk.pointText().x, x) << name;
    EXPECT_EQ(mxk.pointText().y, y) << name;
    EXPECT_EQ(mxk.pointText().azimuth, azimuth) << name;
}

TEST_F(MxkTest, StraightExample)
{
    project.Write(kElements, { "0,100,1000,2000,90,0,0" });
    mxk.PointAtStation(30, 5, 90);
    EXPECT_EQ(mxk.alignmentStatus(), 0);
    EXPECT_EQ(mxk.alignmentRange(), (StationRange { 0, 100 }));
    EXPECT_NEAR(mxk.centrePoint().x, 1000, 1e-9);
    EXPECT_NEAR(mxk.centrePoint().y, 2030, 1e-9);
    EXPECT_NEAR(mxk.pointResult().x, 995, 1e-9);
    EXPECT_NEAR(mxk.pointResult().y, 2030, 1e-9);
    EXPECT_DOUBLE_EQ(mxk.pointResult().azimuthDegrees, 90);
    EXPECT_DOUBLE_EQ(mxk.pointResult().azimuthDms, 90);
    EXPECT_DOUBLE_EQ(mxk.pointResult().azimuthRad, 90 * kPi / 180);
    ExpectPointText(mxk, "995.0000", "2030.0000", "090°00′00.00″");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MxkTest, RangeEndsJointsAndGaps)
{
    // Two straights meeting at 100 with different start data, then a gap from 250 to 300.
    project.Write(kElements, { "0,100,0,0,0,0,0", "100,250,500,500,90,0,0", "300,400,0,1000,0,0,0" });
    struct Case {
        const char* name;
        double station;
        const char* x;
        const char* y;
    };
    const Case cases[] = {
        { "first station", 0, "0.0000", "0.0000" },
        { "joint: the earlier element", 100, "100.0000", "0.0000" },
        { "just after the joint", 100.5, "500.0000", "500.5000" },
        { "gap: all-zero element", 275, "275.0000", "0.0000" },
        { "last station", 400, "100.0000", "1000.0000" },
    };
    for (const Case& c : cases) {
        mxk.PointAtStation(c.station, 0, 90);
        EXPECT_EQ(mxk.alignmentStatus(), 0) << c.name;
        EXPECT_EQ(mxk.pointText().x, c.x) << c.name;
        EXPECT_EQ(mxk.pointText().y, c.y) << c.name;
    }
    EXPECT_EQ(mxk.alignmentRange(), (StationRange { 0, 400 }));
}

TEST_F(MxkTest, TableAppendedTwiceKeepsItsRangeAndUsesTheFirstCopy)
{
    // A workbook converted twice appends every element again; the copies here differ in Y so the
    // test sees which one is used.
    project.Write(
        kElements, { "0,100,0,0,0,0,0", "100,200,100,0,0,0,0", "0,100,0,500,0,0,0", "100,200,100,500,0,0,0" });
    mxk.PointAtStation(150, 0, 90);
    EXPECT_EQ(mxk.alignmentRange(), (StationRange { 0, 200 }));
    ExpectPointText(mxk, "150.0000", "0.0000", "000°00′00.00″");
}

TEST_F(MxkTest, OutOfRangeKeepsThePointRecords)
{
    project.Write(kElements, { "0,100,1000,2000,90,0,0" });
    mxk.PointAtStation(30, 5, 90);
    for (double station : { -0.001, 100.001 }) {
        mxk.PointAtStation(station, 0, 90);
        EXPECT_EQ(mxk.alignmentStatus(), kAlignmentOutOfRange);
        ExpectPointText(mxk, kOut, kOut, kOut);
        EXPECT_NEAR(mxk.centrePoint().y, 2030, 1e-9);
        EXPECT_NEAR(mxk.pointResult().x, 995, 1e-9);
        EXPECT_EQ(mxk.pointResult().azimuthText, "090°00′00.00″");
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MxkTest, NewEmptyProjectCreatesEmptyFilesAndShowsTheElementMessage)
{
    mxk.PointAtStation(0, 0, 0);
    EXPECT_EQ(mxk.alignmentStatus(), kAlignmentOutOfRange);
    EXPECT_EQ(mxk.alignmentRange(), (StationRange {}));
    ExpectPointText(mxk, kOut, kOut, kOut);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, "提示");
    EXPECT_EQ(messages.messages[0].second, "错误提示：请检查您的平曲线参数，坐标计算至少需要一条线元参数！");

    EXPECT_EQ(mxk.ElevationAt(0), kProfileOut);
    EXPECT_EQ(mxk.profileStatus(), kProfileOutOfRange);
    EXPECT_EQ(mxk.profileRange(), (StationRange {}));
    for (const char* name : { kElements, kProfile }) {
        ASSERT_TRUE(std::filesystem::is_regular_file(project.ParameterFile(name))) << name;
        EXPECT_EQ(std::filesystem::file_size(project.ParameterFile(name)), 0u) << name;
    }
    EXPECT_EQ(messages.messages.size(), 1u); // the profile shows nothing
}

TEST_F(MxkTest, AFileThatCannotBeReadIsNamedAndNeverTakenForEmpty)
{
    namespace fs = std::filesystem;
    const fs::path elements = project.ParameterFile(kElements);
    const fs::path profile = project.ParameterFile(kProfile);
    const auto lastMessage
        = [&] { return messages.messages.empty() ? std::string() : messages.messages.back().second; };

    // A folder where the element file should be: the message names it instead of "no element".
    fs::create_directory(elements);
    mxk.PointAtStation(0, 0, 0);
    EXPECT_EQ(mxk.alignmentStatus(), kAlignmentOutOfRange);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, "错误提示");
    EXPECT_EQ(lastMessage(), "无法读取文件：" + elements.string() + "（这是一个文件夹）");

    // Element file saved as UTF-8 with a byte-order mark: said so, not read with its first field 0.
    fs::remove(elements);
    WriteRaw(elements,
        "\xEF\xBB\xBF"
        "100,200,1000,2000,90,0,0\r\n");
    mxk.PointAtStation(150, 0, 90);
    EXPECT_EQ(mxk.alignmentStatus(), kAlignmentOutOfRange);
    EXPECT_NE(lastMessage().find("UTF-8"), std::string::npos);

    // A FIFO as the profile: told once, not at every station, and it never blocks.
    project.Write(kElements, { "0,100,1000,2000,90,0,0" });
    ASSERT_EQ(::mkfifo(profile.c_str(), 0600), 0);
    const std::size_t before = messages.messages.size();
    for (double station : { 0.0, 10.0, 20.0 })
        EXPECT_EQ(mxk.ElevationAt(station), kProfileOut);
    ASSERT_EQ(messages.messages.size(), before + 1);
    EXPECT_EQ(lastMessage(), "无法读取文件：" + profile.string() + "（这不是普通文件）");

    // A number too large for a double is named by its line.
    fs::remove(profile);
    project.Write(kProfile, { "0,100,0", "100,1e400,0" });
    EXPECT_EQ(mxk.ElevationAt(50), kProfileOut);
    EXPECT_EQ(lastMessage(), "无法读取文件：" + profile.string() + "（第2行有超出计算范围的数值）");
}

TEST_F(MxkTest, ParametersTooLargeToComputeWithAreToldNotPrinted)
{
    // Readable numbers whose results no double holds: out of range, told once, never "Inf" or "NaN".
    project.Write(kElements, { "0,100,1e308,1e308,45,300,300" });
    project.Write(kProfile, { "0,1e308,0", "100,-1e308,0" });
    for (double station : { 10.0, 50.0 }) {
        mxk.PointAtStation(station, 0, 90);
        EXPECT_EQ(mxk.alignmentStatus(), kAlignmentOutOfRange);
        ExpectPointText(mxk, kOut, kOut, kOut);
        EXPECT_EQ(mxk.ElevationAt(station), kProfileOut);
        EXPECT_EQ(mxk.profileStatus(), kProfileOutOfRange);
    }
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].second,
        "桩号K0+010的坐标算不出有限的数值：请检查平曲线参数文件“平曲线参数.txt”第1条线元（以及偏距）的数值是否过大！");
    EXPECT_EQ(messages.messages[1].second,
        "桩号K0+010的高程算不出有限的数值：请检查竖曲线参数文件“竖曲线参数.txt”的数值是否过大！");

    mxk.InverseStation(1, 2);
    EXPECT_FALSE(mxk.inverseResult().placed);
    EXPECT_EQ(mxk.inverseResult().station, "0");
}

TEST_F(MxkTest, NoProjectReadsNothingAndCreatesNothing)
{
    mxk.SetParameterFolder({});
    mxk.PointAtStation(0, 0, 0);
    EXPECT_EQ(mxk.alignmentStatus(), kAlignmentOutOfRange);
    EXPECT_EQ(mxk.ElevationAt(0), kProfileOut);
    EXPECT_TRUE(std::filesystem::is_empty(project.ParameterFolder()));
}

TEST_F(MxkTest, WholeDegreeSnapShowsThreeSixty)
{
    // Start azimuth 359°59′59.998″ is 359.99999944 degrees: snapped to 360.
    mxk.ElementPoint(10, 0, 90, 0, 100, 0, 0, 359.5959998, 0, 0);
    EXPECT_DOUBLE_EQ(mxk.pointResult().azimuthDegrees, 360);
    EXPECT_DOUBLE_EQ(mxk.pointResult().azimuthRad, 360 * kPi / 180);
    EXPECT_EQ(mxk.pointResult().azimuthText, "360°00′00.00″");
}

TEST_F(MxkTest, ZeroLengthElementFillsNumbers)
{
    mxk.ElementPoint(50, 5, 90, 50, 50, 100, 200, 45, 0, 300);
    const PointResult& r = mxk.pointResult();
    for (double v :
        { mxk.centrePoint().x, mxk.centrePoint().y, r.x, r.y, r.azimuthRad, r.azimuthDegrees, r.azimuthDms })
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(mxk.centrePoint().x, 100, 1e-12);
    EXPECT_EQ(r.azimuthText, "045°00′00.00″");
}

TEST_F(MxkTest, SpiralAndLeftArcThroughTheTable)
{
    // Straight north, spiral 0 → 500 right over 100 m, then an arc of -300 would turn left.
    project.Write(kElements, { "0,100,0,0,0,0,500", "100,200,0,0,30,-300,-300" });
    mxk.PointAtStation(100, 0, 90);
    EXPECT_NEAR(mxk.pointResult().azimuthDegrees, 0.1 * 180 / kPi, 1e-9);
    EXPECT_EQ(mxk.pointText().azimuth, "005°43′46.48″");
    mxk.PointAtStation(160, 0, 90);
    EXPECT_NEAR(mxk.pointResult().azimuthDegrees, 30 - 60.0 / 300 * 180 / kPi, 1e-9);
}

TEST_F(MxkTest, HandWrittenSpacesAndRecordsOverTwoLines)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "as the editor writes", { "0,100,1000,2000,90,0,0" } },
        { "spaces around fields", { " 0, 100 ,1000,  2000, 90 ,0, 0 " } },
        { "one record over two lines", { "0,100,1000,2000", "90,0,0" } },
    };
    for (const Case& c : cases) {
        project.Write(kElements, c.lines);
        mxk.PointAtStation(30, 5, 90);
        ExpectPointText(mxk, "995.0000", "2030.0000", "090°00′00.00″", c.name);
    }
}

TEST_F(MxkTest, FileEditedBetweenTwoCallsIsSeen)
{
    // Overwritten in place with the same size, as an editor saves: same file, same size, and
    // written right after a reading, within the same timestamp tick.
    const auto overwrite = [&](const char* line) {
        std::ofstream(project.ParameterFile(kElements), std::ios::binary | std::ios::trunc) << line << "\r\n";
    };
    overwrite("0,100,1000,2000,90,0,0");
    mxk.PointAtStation(30, 0, 90);
    EXPECT_EQ(mxk.pointText().y, "2030.0000");
    overwrite("0,100,1000,3000,90,0,0");
    mxk.PointAtStation(30, 0, 90);
    EXPECT_EQ(mxk.pointText().y, "3030.0000");

    // Overwritten again after the engine had read it settled; then an appended record.
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    mxk.PointAtStation(30, 0, 90);
    EXPECT_EQ(mxk.pointText().y, "3030.0000");
    overwrite("0,100,1000,4000,90,0,0");
    mxk.PointAtStation(30, 0, 90);
    EXPECT_EQ(mxk.pointText().y, "4030.0000");
    ASSERT_TRUE(files::AppendLine(project.ParameterFile(kElements), "100,200,0,0,0,0,0").ok());
    mxk.PointAtStation(150, 0, 90);
    EXPECT_EQ(mxk.alignmentRange(), (StationRange { 0, 200 }));
    EXPECT_EQ(mxk.pointText().x, "50.0000");
}

TEST_F(MxkTest, ProfileExample)
{
    project.Write(kProfile, { "0,100,0", "100,102,1000", "200,101,0" });
    struct Case {
        double station;
        const char* text;
        short status;
    };
    const Case cases[] = {
        { 100, "101.8875", 0 },
        { 90, "101.7875", 0 },
        { 50, "101.0000", 0 },
        { 150, "101.5000", 0 },
        { 0, "100.0000", 0 },
        { 200, "101.0000", 0 },
        { 250, "竖曲线超限！", kProfileOutOfRange },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mxk.ElevationAt(c.station), c.text) << c.station;
        EXPECT_EQ(mxk.profileStatus(), c.status) << c.station;
        EXPECT_EQ(mxk.profileRange(), (StationRange { 0, 200 }));
    }
    project.Write(kProfile, { "0,100,0" });
    EXPECT_EQ(mxk.ElevationAt(0), kProfileOut);
    EXPECT_EQ(mxk.profileRange(), (StationRange {}));
}

class CrossSectionTest : public MxkTest {
protected:
    void SetUp() override
    {
        project.Write("右宽.txt", { "0,1,11.25,0.75", "1000,1,11.25,0.75" });
        project.Write("右横.txt", { "0,0,-2,-4", "1000,0,-2,-4" });
        project.Write(kProfile, { "0,100,0", "1000,100,0" });
    }
};

TEST_F(CrossSectionTest, Example)
{
    struct Case {
        double offset;
        SectionValue value;
    };
    const Case cases[] = {
        { 5, std::string("99.9200") },
        { 12.5, std::string("99.7650") },
        { 20, std::string("边高99.7450") },
        { 0, std::string("100.0000") },
        { 1, std::string("100.0000") },
        { 13, std::string("99.7450") },
        { kSectionOnlyOffset, 100.0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mxk.CrossSectionAt(500, c.offset), c.value) << c.offset;
        EXPECT_EQ(mxk.sectionStatus(), 0);
    }
    const std::array<double, 11> expected { 100, 1, 11.25, 0.75, 0, -2, -4, 100, 99.775, 99.745, 13 };
    const std::array<double, 11> fields = mxk.sectionResult().Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_NEAR(fields[i], expected[i], 1e-9) << "field " << i + 1;
}

TEST_F(CrossSectionTest, StopsEarly)
{
    mxk.CrossSectionAt(500, kSectionOnlyOffset);
    // Outside the tables: the centre elevation as a number, status 0, the record unchanged.
    project.Write("右宽.txt", { "0,1,11.25,0.75", "600,3,11.25,0.75" });
    EXPECT_EQ(mxk.CrossSectionAt(800, 5), SectionValue(100.0));
    EXPECT_EQ(mxk.sectionStatus(), 0);
    EXPECT_DOUBLE_EQ(mxk.sectionResult().width1, 1);
    // Left half without tables: they are created empty, status 3.
    EXPECT_EQ(mxk.CrossSectionAt(500, -5), SectionValue(100.0));
    EXPECT_EQ(mxk.sectionStatus(), kSectionTableShort);
    EXPECT_TRUE(std::filesystem::exists(project.ParameterFile("左宽.txt")));
    EXPECT_TRUE(std::filesystem::exists(project.ParameterFile("左横.txt")));
    // The profile out of range: the centre counts as 0.
    EXPECT_EQ(mxk.CrossSectionAt(-1, kSectionOnlyOffset), SectionValue(0.0));
    project.Write("右宽.txt", { "0,1,11.25,0.75", "1000,1,11.25,0.75" });
    project.Write(kProfile, { "0,100,0", "400,100,0" });
    EXPECT_EQ(mxk.CrossSectionAt(500, 5), SectionValue(std::string("-0.0800")));
    EXPECT_EQ(mxk.profileStatus(), kProfileOutOfRange);
}

// The cover tells a computed half from one that gives the centre elevation alone, and asking it
// leaves the records as the last CrossSectionAt put them.
TEST_F(CrossSectionTest, CoverTellsWhereTheHalfIsDefined)
{
    mxk.CrossSectionAt(500, kSectionOnlyOffset);
    project.Write("右宽.txt", { "100,1,11.25,0.75", "900,1,11.25,0.75" });
    project.Write("左横.txt", { "0,0,-2,-4", "1000,0,-2,-4" });
    const struct {
        double station, offset;
        SectionCover cover;
    } cases[] = {
        { 500, 5, SectionCover::Defined },
        { 100, 0, SectionCover::Defined },
        { 900, kSectionOnlyOffset, SectionCover::Defined },
        { 99.999, 5, SectionCover::OutsideTables },
        { 950, 5, SectionCover::OutsideTables },
        { 500, -5, SectionCover::TableShort },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mxk.CrossSectionCoverAt(c.station, c.offset), c.cover) << c.station << " " << c.offset;
        EXPECT_EQ(mxk.sectionStatus(), 0);
        EXPECT_DOUBLE_EQ(mxk.sectionResult().edge3, 99.745);
    }
}

// 100.001 as a distance follows the band rules like any other.
TEST_F(CrossSectionTest, ElevationAtAnyDistanceByTheBandRules)
{
    mxk.CrossSectionAt(500, kSectionOnlyOffset);
    const SectionResult& r = mxk.sectionResult();
    EXPECT_EQ(ElevationTextAtOffset(r, 5), "99.9200");
    EXPECT_EQ(ElevationTextAtOffset(r, 13), "99.7450");
    EXPECT_EQ(ElevationTextAtOffset(r, kSectionOnlyOffset), "边高99.7450");
}

TEST_F(CrossSectionTest, EmptyFieldsReadAsZero)
{
    project.Write("右宽.txt", { "0,3.5,,", "1200,3.5,," });
    EXPECT_EQ(mxk.CrossSectionAt(600, 3), SectionValue(std::string("100.0000")));
    EXPECT_EQ(mxk.sectionResult().width1, 3.5);
    EXPECT_EQ(mxk.sectionResult().width2, 0);
    EXPECT_EQ(mxk.sectionResult().width3, 0);
    EXPECT_EQ(mxk.sectionResult().totalWidth, 3.5);
}

TEST_F(CrossSectionTest, LaterAppendedChangeStationTakesItsPlace)
{
    // The width-1 change at 500 was appended after the record at 1000.
    project.Write("右宽.txt", { "0,1,11.25,0.75", "1000,1,11.25,0.75", "500,3,11.25,0.75" });
    mxk.CrossSectionAt(750, kSectionOnlyOffset);
    EXPECT_DOUBLE_EQ(mxk.sectionResult().width1, 2);
}

TEST_F(MxkTest, InverseExampleAndEdges)
{
    project.Write(kElements, { "0,1000,0,0,45,0,0" });
    project.Write(kProfile, { "0,10,0", "5,10,0" });
    struct Case {
        const char* name;
        double x;
        double y;
        InverseResult expected;
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        { "worked example", 10, 0, { "7.071", "-7.071", "竖曲线超限！", true } },
        { "on the centre line", 300 * r, 300 * r, { "300.000", "0.000", "竖曲线超限！", true } },
        { "at the start", 0, 0, { "0.000", "0.000", "10.0000", true } },
        { "right of the start", -2 * r, 2 * r, { "0.000", "2.000", "10.0000", true } },
        { "before the start", -0.5 * r, -0.5 * r, {} },
        { "beyond the end", 1000.5 * r, 1000.5 * r, {} },
    };
    for (const Case& c : cases) {
        mxk.PointAtStation(0, 0, 0);
        mxk.InverseStation(c.x, c.y);
        const InverseResult& got = mxk.inverseResult();
        EXPECT_EQ(got.station, c.expected.station) << c.name;
        EXPECT_EQ(got.offset, c.expected.offset) << c.name;
        EXPECT_EQ(got.elevation, c.expected.elevation) << c.name;
        EXPECT_EQ(got.placed, c.expected.placed) << c.name;
    }
}

// One element of a joined route: its length and its start and end radius.
struct Piece {
    double length;
    double startRadius;
    double endRadius;
};

// Element lines as the editor writes them, each element starting where the previous one ends.
std::vector<std::string> JoinedRoute(double x0, double y0, const char* startAzimuth, std::span<const Piece> pieces)
{
    NullUserPort sink;
    Mxk m(sink);
    std::vector<std::string> lines;
    double x = x0, y = y0, station = 0;
    std::string azimuth = startAzimuth;
    for (const Piece& p : pieces) {
        const double end = station + p.length;
        lines.push_back(GeneralNumberText(station) + "," + GeneralNumberText(end) + "," + GeneralNumberText(x) + ","
            + GeneralNumberText(y) + "," + azimuth + "," + GeneralNumberText(p.startRadius) + ","
            + GeneralNumberText(p.endRadius));
        m.ElementPoint(end, 0, 90, station, end, x, y, NumericValue(azimuth), p.startRadius, p.endRadius);
        x = m.centrePoint().x;
        y = m.centrePoint().y;
        azimuth = GeneralNumberText(m.pointResult().azimuthDms);
        station = end;
    }
    return lines;
}

// A route of a straight, a spiral, an arc and a spiral, wherever it lies.
std::vector<std::string> CurvedRoute(double x0, double y0)
{
    const Piece pieces[] = { { 200, 0, 0 }, { 120, 0, -400 }, { 300, -400, -400 }, { 120, -400, 0 } };
    return JoinedRoute(x0, y0, "215.3", pieces);
}

TEST_F(MxkTest, InverseFindsPointsOfCurvedRoutesInEveryQuadrant)
{
    struct Case {
        const char* name;
        double x0;
        double y0;
    };
    const Case cases[] = {
        { "positive coordinates", 3456789.123, 456789.456 },
        { "negative X and Y", -3456789.123, -456789.456 },
        { "negative Y only", 2500, -800 },
        { "across the origin", -150, 120 },
    };
    for (const Case& c : cases) {
        project.Write(kElements, CurvedRoute(c.x0, c.y0));
        for (const auto& [station, offset] : { std::pair { 57.25, -12.5 }, std::pair { 260.0, 8.0 },
                 std::pair { 455.5, 20.0 }, std::pair { 700.0, -3.25 } }) {
            mxk.PointAtStation(station, offset, 90);
            const double x = mxk.pointResult().x;
            const double y = mxk.pointResult().y;
            mxk.PointAtStation(0, 0, 0);
            mxk.InverseStation(x, y);
            EXPECT_TRUE(mxk.inverseResult().placed) << c.name << " " << station;
            EXPECT_NEAR(NumericValue(mxk.inverseResult().station), station, 0.0015) << c.name;
            EXPECT_NEAR(NumericValue(mxk.inverseResult().offset), offset, 0.0015) << c.name;
        }
    }
}

// Where InverseStation puts the point at `station` and `offset` of the project's route: "" when it
// comes back at its own station and offset within 1 mm (and the rounding of the three-decimal
// texts), else what it gave.
std::string InverseMiss(Mxk& mxk, double station, double offset)
{
    mxk.PointAtStation(station, offset, 90);
    const double x = mxk.pointResult().x;
    const double y = mxk.pointResult().y;
    mxk.PointAtStation(0, 0, 0);
    mxk.InverseStation(x, y);
    const InverseResult& r = mxk.inverseResult();
    if (r.placed && std::abs(NumericValue(r.station) - station) < 0.0015
        && std::abs(NumericValue(r.offset) - offset) < 0.0015)
        return "";
    return "station " + GeneralNumberText(station) + " offset " + GeneralNumberText(offset) + " came back as "
        + (r.placed ? r.station + " / " + r.offset : std::string("not placed"));
}

TEST_F(MxkTest, InverseFindsTheNearestFootOnARouteThatTurnsBack)
{
    // 10 km: a straight, a spiral, an arc and a spiral turning 132 degrees left in all, a straight.
    const Piece pieces[]
        = { { 1500, 0, 0 }, { 250, 0, -1000 }, { 2053.9, -1000, -1000 }, { 250, -1000, 0 }, { 5946.1, 0, 0 } };
    project.Write(kElements, JoinedRoute(3456789.123, 456789.456, "37.2512", pieces));
    int misses = 0;
    std::string first;
    for (double station = 0; station <= 10000; station += 10) {
        for (double offset : { -7.5, 7.5 }) {
            const std::string miss = InverseMiss(mxk, station, offset);
            if (!miss.empty() && misses++ == 0)
                first = miss;
        }
    }
    EXPECT_EQ(misses, 0) << "first: " << first;
}

TEST_F(MxkTest, InverseInsideATightCurve)
{
    // A hairpin: 100 m straight, an arc of radius 40 m turning 215 degrees left, 100 m straight.
    const Piece pieces[] = { { 100, 0, 0 }, { 150, -40, -40 }, { 100, 0, 0 } };
    project.Write(kElements, JoinedRoute(1000, 2000, "10", pieces));
    struct Case {
        double station;
        double offset;
    };
    const Case cases[] = {
        { 175, -30 }, // 10 m from the arc's centre
        { 130, -32 }, // 8 m from it
        { 240, -25 }, // near the arc's end, inside
        { 300, 7.5 }, // the straight after the arc, beside the one before it
        { 60, -7.5 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(InverseMiss(mxk, c.station, c.offset), "");

    // The arc's centre is as near to every point of the arc: placed on it, 40 m to the left.
    mxk.PointAtStation(175, -40, 90);
    const double x = mxk.pointResult().x;
    const double y = mxk.pointResult().y;
    mxk.PointAtStation(0, 0, 0);
    mxk.InverseStation(x, y);
    EXPECT_TRUE(mxk.inverseResult().placed);
    EXPECT_EQ(mxk.inverseResult().offset, "-40.000");
    EXPECT_GE(NumericValue(mxk.inverseResult().station), 100);
    EXPECT_LE(NumericValue(mxk.inverseResult().station), 250);
}

// The inverse walk exactly as its steps read, through the public operations only.
struct LiteralWalk {
    std::string station;
    std::string offset;
    PointResult point;
    BearingResult bearing;
    bool settled = false; ///< the walk ended by a short step or at an end, not by the pass limit
    bool placed = false; ///< the point computed back lies within 1 cm of the measured one
};

LiteralWalk WalkLiterally(Mxk& m, double x, double y)
{
    NullUserPort sink;
    double s = m.alignmentRange().first;
    double across = 0;
    bool settled = false;
    for (int pass = 0; pass < 3000 && !settled; ++pass) {
        m.PointAtStation(s, 0, 90);
        m.DistanceAzimuth(NumericValue(m.pointText().x), NumericValue(m.pointText().y), x, y);
        const double d = m.bearingResult().distance;
        const double a = m.bearingResult().azimuthRad;
        const double t = NumericValue(GeneralNumberText(m.pointResult().azimuthRad));
        const double along = d * std::cos(a - t);
        across = d * std::sin(a - t);
        s += along;
        settled = s < m.alignmentRange().first || s > m.alignmentRange().last || !(std::abs(along) > 0.0001);
        s = std::clamp(s, m.alignmentRange().first, m.alignmentRange().last);
    }
    const BearingResult bearing = m.bearingResult();
    m.PointAtStation(s, across, 90);
    const bool placed = m.alignmentStatus() == 0 && std::abs(x - NumericValue(m.pointText().x)) < 0.01
        && std::abs(y - NumericValue(m.pointText().y)) < 0.01;
    return { *RoundText(s, 3, sink), *RoundText(across, 3, sink), m.pointResult(), bearing, settled, placed };
}

TEST_F(MxkTest, InverseWalkFollowsItsStepsExactly)
{
    project.Write(kElements, CurvedRoute(-3456789.123, -456789.456));
    Mxk literal(messages);
    literal.SetParameterFolder(project.ParameterFolder());
    int settled = 0;
    int mended = 0;
    for (double station = -20; station <= 780; station += 13.7) {
        for (double offset : { -250.0, -35.5, -0.004, 0.0, 7.25, 60.0, 390.0 }) {
            mxk.PointAtStation(std::clamp(station, 0.0, 740.0), offset, 90);
            const double x = mxk.pointResult().x + (station < 0 ? 20 : station > 740 ? -20 : 0);
            const double y = mxk.pointResult().y;
            mxk.PointAtStation(0, 0, 0);
            literal.PointAtStation(0, 0, 0);
            mxk.InverseStation(x, y);
            const LiteralWalk expected = WalkLiterally(literal, x, y);
            const std::string where = std::to_string(station) + " " + std::to_string(offset);
            // Walks that never settle (here: cycling points far outside the arc) may end otherwise.
            if (!expected.settled)
                continue;
            // Points made beside the route are found at their own station by the walk from the start,
            // or else (when it settles on a far foot or on none) by the walk from the nearest sample.
            const bool beside = 0 <= station && station <= 740;
            const bool ownFoot = expected.placed && std::abs(NumericValue(expected.station) - station) <= 0.001
                && std::abs(NumericValue(expected.offset) - offset) <= 0.001;
            if (beside && !ownFoot) {
                ++mended;
                // Nearly as far outside the arc as its radius, the walk ends in a cycle between two
                // stations a few millimetres apart.
                const double tolerance = offset > 300 ? 0.005 : 0.001;
                EXPECT_TRUE(mxk.inverseResult().placed) << where;
                EXPECT_NEAR(NumericValue(mxk.inverseResult().station), station, tolerance) << where;
                EXPECT_NEAR(NumericValue(mxk.inverseResult().offset), offset, tolerance) << where;
                continue;
            }
            ++settled;
            EXPECT_EQ(mxk.pointResult().x, expected.point.x) << where;
            EXPECT_EQ(mxk.pointResult().y, expected.point.y) << where;
            EXPECT_EQ(mxk.pointResult().azimuthText, expected.point.azimuthText) << where;
            EXPECT_EQ(mxk.bearingResult().distance, expected.bearing.distance) << where;
            EXPECT_EQ(mxk.bearingResult().azimuthText, expected.bearing.azimuthText) << where;
            EXPECT_EQ(mxk.inverseResult().placed, expected.placed) << where;
            if (mxk.inverseResult().placed) {
                EXPECT_EQ(mxk.inverseResult().station, expected.station) << where;
                EXPECT_EQ(mxk.inverseResult().offset, expected.offset) << where;
            }
        }
    }
    EXPECT_GT(settled, 300);
    EXPECT_GT(mended, 10);
}

TEST_F(MxkTest, InverseWithoutElementsIsNotPlaced)
{
    mxk.InverseStation(0, 0);
    EXPECT_FALSE(mxk.inverseResult().placed);
    EXPECT_EQ(mxk.inverseResult().station, "0");
    EXPECT_FALSE(messages.messages.empty());
}

TEST_F(MxkTest, BreakExample)
{
    project.Write("断链参数.txt", { "1000,1050" });
    EXPECT_DOUBLE_EQ(mxk.BreakStation(1200, 0, 5000), 1150);
    EXPECT_DOUBLE_EQ(mxk.BreakStation(1020, 0, 5000), 1000);
    EXPECT_DOUBLE_EQ(mxk.BreakStation(900, 0, 5000), 900);
    EXPECT_DOUBLE_EQ(mxk.BreakStation(1200, 2000, 5000), 1200);
    project.Write("断链参数.txt", { "0.8,0.2" });
    EXPECT_DOUBLE_EQ(mxk.BreakStation(0.5, 0, 5000), 0.5); // a label written 0.5… keeps its value
    EXPECT_DOUBLE_EQ(mxk.BreakStation(0.9, 0, 5000), 1.5);
    project.Write("断链参数.txt", {});
    EXPECT_DOUBLE_EQ(mxk.BreakStation(1200, 0, 5000), 1200);
}

} // namespace
} // namespace qv::engine
