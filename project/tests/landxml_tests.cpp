// LandXML import and export against a corpus whose reference points were computed independently
// (closed-form straights, arcs and parabolas; the clothoid by high-precision quadrature).

#include "engine/mxk.h"
#include "files/records.h"
#include "files/tests/temp_dir.h"
#include "files/text_file.h"
#include "project/landxml.h"
#include "project/landxml_exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qv::project {
namespace {

// QV_TEST_DATA_DIR must be defined when this file is built. The landxml folder under it holds each
// LandXML file together with its CSV reference files.
const std::filesystem::path kCorpus = std::filesystem::path(QV_TEST_DATA_DIR) / "landxml";

// Reads a CSV of numbers with no header into rows. std::stod throws on any non-numeric field. A
// file that cannot be opened gives no rows, which the callers assert against.
std::vector<std::vector<double>> ReadCsv(const std::filesystem::path& path)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            row.push_back(std::stod(field));
        rows.push_back(row);
    }
    return rows;
}

// Each Project has its own temporary root with 项目/参数文件 created inside it, so every import starts
// from an empty folder. folder is declared after root because it is initialised from root. user
// records each message as a (title, text) pair.
struct Project {
    Project() { std::filesystem::create_directories(folder); }
    files::testing::TempDir root;
    std::filesystem::path folder = root.path() / "项目" / "参数文件";
    engine::RecordingUserPort user;

    // An empty alignment name imports the file's first alignment.
    LandXmlOutcome Import(const std::string& file, const std::string& alignment = {})
    {
        return RunLandXmlImport({ kCorpus / file, folder, alignment }, user);
    }
    // Returns a parameter file's raw bytes, so line endings can be compared exactly.
    std::string Bytes(const char* name) const { return files::ReadBytes(folder / name).bytes; }
};

// One corpus case: the LandXML file, its CSV of station, X and Y per row, and the alignment to
// import.
struct Case {
    const char* file;
    const char* points;
    const char* alignment;
};

class ImportedAlignment : public ::testing::TestWithParam<Case> { };

// The engine computes the point at each reference station, with its other two arguments fixed at 0
// and 90. Every point must land within 1 mm, and the worst miss is recorded as a test property.
TEST_P(ImportedAlignment, PlacesEveryReferencePointWithinAMillimetre)
{
    Project project;
    const LandXmlOutcome outcome = project.Import(GetParam().file, GetParam().alignment);
    // If the import fails, its last message is printed to show why.
    ASSERT_TRUE(outcome.completed) << (project.user.messages.empty() ? "" : project.user.messages.back().second);
    engine::RecordingUserPort engineMessages;
    // The engine gets its own recording port, so its messages stay apart from the import's.
    engine::Mxk mxk(engineMessages);
    mxk.SetParameterFolder(project.folder);
    const auto reference = ReadCsv(kCorpus / GetParam().points);
    ASSERT_FALSE(reference.empty());
    double worst = 0;
    for (const auto& row : reference) {
        mxk.PointAtStation(row[0], 0, 90);
        // A non-zero status stops the case at the station that caused it.
        ASSERT_EQ(mxk.alignmentStatus(), 0) << row[0];
        const double miss = std::hypot(mxk.pointResult().x - row[1], mxk.pointResult().y - row[2]);
        EXPECT_LT(miss, 0.001) << "station " << row[0];
        worst = std::max(worst, miss);
    }
    RecordProperty("worst_miss_m", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(Corpus, ImportedAlignment,
    ::testing::Values(Case { "clothoid_curve.xml", "clothoid_curve_points.csv", "" },
        Case { "broken_chainage.xml", "broken_chainage_points.csv", "主线" },
        Case { "feet.xml", "feet_points.csv", "" }));

TEST(LandXmlImport, ParabolicCurvesBecomeRadiiThatGiveTheDesignElevations)
{
    // Each elevation row (station, elevation) must match to half a millimetre.
    Project project;
    ASSERT_TRUE(project.Import("clothoid_curve.xml").completed);
    engine::RecordingUserPort engineMessages;
    engine::Mxk mxk(engineMessages);
    mxk.SetParameterFolder(project.folder);
    for (const auto& row : ReadCsv(kCorpus / "clothoid_curve_elevations.csv"))
        EXPECT_NEAR(std::stod(mxk.ElevationAt(row[0])), row[1], 0.0005) << "station " << row[0];
    // 80 m of curve between +2 % and −2 %: R = 80 / 0.04.
    const files::RecordTable profile = files::ReadRecords(project.folder / kProfileFileName, 3);
    // The profile has five points. Its third field is the vertical-curve radius, and the first and
    // last points have none.
    ASSERT_EQ(profile.Count(), 5u);
    EXPECT_NEAR(profile.At(1, 2), 2000, 1e-6);
    EXPECT_EQ(profile.At(0, 2), 0);
    EXPECT_EQ(profile.At(4, 2), 0);
}

TEST(LandXmlImport, TellsWhatWasLeftOutAndTheUnitsConverted)
{
    Project project;
    ASSERT_TRUE(project.Import("clothoid_curve.xml").completed);
    // One message names the LandXML parts that were skipped. The other counts the elements, grade
    // points and station equations that were written.
    ASSERT_EQ(project.user.messages.size(), 2u);
    EXPECT_EQ(project.user.messages[0].second,
        "以下LandXML内容不属于线元、竖曲线或断链，未导入：CgPoints、Surfaces、Superelevation");
    EXPECT_NE(project.user.messages[1].second.find("5个线元、5个变坡点、0个断链"), std::string::npos);

    // Feet are converted at 0.3048 m per foot, so 100 ft becomes 30.48 and 1000 ft becomes 304.8.
    Project feet;
    ASSERT_TRUE(feet.Import("feet.xml").completed);
    EXPECT_NE(feet.user.messages.back().second.find("英尺（foot），已换算为米"), std::string::npos);
    const files::RecordTable elements = files::ReadRecords(feet.folder / kElementFileName, 7);
    ASSERT_EQ(elements.Count(), 3u);
    EXPECT_NEAR(elements.At(0, 0), 30.48, 1e-9); // staStart 100 ft
    EXPECT_NEAR(elements.At(2, 5), 304.8, 1e-9); // the arc's radius of 1000 ft
}

TEST(LandXmlImport, StationEquationsAndTheChosenAlignment)
{
    // Alignment names are listed in file order.
    EXPECT_EQ(LandXmlAlignmentNames(kCorpus / "broken_chainage.xml"), (std::vector<std::string> { "匝道", "主线" }));
    Project project;
    ASSERT_TRUE(project.Import("broken_chainage.xml", "主线").completed);
    // Only the chosen alignment's two station equations are written, as two-number lines ending in
    // CRLF.
    EXPECT_EQ(project.Bytes(kBreakFileName), "700,720\r\n1100,1090\r\n");
    const files::RecordTable elements = files::ReadRecords(project.folder / kElementFileName, 7);
    ASSERT_EQ(elements.Count(), 3u);
    EXPECT_EQ(elements.At(0, 0), 500);
    EXPECT_LT(elements.At(1, 5), 0); // a left turn

    Project first; // without a name: the first alignment
    ASSERT_TRUE(first.Import("broken_chainage.xml").completed);
    // The first alignment in this file has only one element.
    EXPECT_EQ(files::ReadRecords(first.folder / kElementFileName, 7).Count(), 1u);
}

// A file stops with one message naming the fault, and not one line is written.
TEST(LandXmlImport, RefusesBadInputWithoutWritingAnything)
{
    // head and tail wrap a single alignment named A, so each case supplies only its CoordGeom
    // content.
    const std::string head = R"(<?xml version="1.0"?><LandXML version="1.2"><Alignments><Alignment name="A">)";
    const std::string tail = "</Alignment></Alignments></LandXML>";
    // In the end-missed case, the arc turns 20/100 = 0.2 rad about (10, 100), starting from (10,
    // 0). It reaches X = 10 + 100·sin 0.2 = 29.8669 and Y = 100 − 100·cos 0.2 = 1.9933, which the
    // import compares with the file's end point (30, 1).
    const struct {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        { "not XML", "this is not xml", "文件不是有效的XML（第1行" },
        { "not LandXML", "<?xml version=\"1.0\"?><gpx/>", "文件不是LandXML文件（根元素为gpx" },
        { "no Start", head + "<CoordGeom><Line><End>1 1</End></Line></CoordGeom>" + tail,
            "第1个线元Line（文件第1行）缺少Start" },
        { "not a number", head + "<CoordGeom><Line><Start>1 1</Start><End>x 2</End></Line></CoordGeom>" + tail,
            "的坐标“x 2”不是两个数字" },
        { "other spiral",
            head
                + "<CoordGeom>\n<Line><Start>0 0</Start><End>10 0</End></Line>\n"
                  "<Spiral length=\"10\" radiusStart=\"INF\" radiusEnd=\"100\" rot=\"cw\" spiType=\"bloss\"><Start>10 "
                  "0</Start>"
                  "<PI>15 0</PI><End>20 0.2</End></Spiral></CoordGeom>"
                + tail,
            "第2个线元Spiral（文件第3行）的缓和曲线类型为“bloss”" },
        { "end missed",
            head
                + "<CoordGeom><Line><Start>0 0</Start><End>10 0</End></Line>\n"
                  "<Curve rot=\"cw\" radius=\"100\" length=\"20\"><Start>10 0</Start><Center>10 100</Center><End>30 "
                  "1</End></Curve>"
                  "</CoordGeom>"
                + tail,
            "第2个线元Curve（文件第2行）的终点与文件不符：计算得 X=29.8669，Y=1.9933，文件为 X=30.0000，Y=1.0000" },
    };
    for (const auto& c : cases) {
        // Each case gets a fresh Project. The bad file sits in a separate temporary directory, so
        // the emptiness check sees only what the import wrote.
        Project project;
        files::testing::TempDir dir;
        const std::filesystem::path file = dir.path() / "bad.xml";
        std::ofstream(file) << c.text;
        const LandXmlOutcome outcome = RunLandXmlImport({ file, project.folder, {} }, project.user);
        EXPECT_FALSE(outcome.completed) << c.name;
        ASSERT_EQ(project.user.messages.size(), 1u) << c.name;
        EXPECT_EQ(project.user.messages[0].first, "错误提示");
        EXPECT_NE(project.user.messages[0].second.find(c.expected), std::string::npos)
            << c.name << ": " << project.user.messages[0].second;
        EXPECT_TRUE(std::filesystem::is_empty(project.folder)) << c.name;
    }
}

TEST(LandXmlExport, ImportOfTheExportGivesBackTheParameterFiles)
{
    Project original;
    ASSERT_TRUE(original.Import("clothoid_curve.xml").completed);
    // A station equation 1200,1210 is appended so the round trip also carries station equations.
    files::AppendLines(original.folder / kBreakFileName, { "1200,1210" });
    files::testing::TempDir out;
    const std::filesystem::path exported = out.path() / "导出.xml";
    ASSERT_TRUE(
        RunLandXmlExport({ original.folder, exported, "测试", "2026-12-13", "10:00:00" }, original.user).completed);

    Project again;
    ASSERT_TRUE(RunLandXmlImport({ exported, again.folder, {} }, again.user).completed)
        << again.user.messages.back().second;
    for (const auto& [name, fields] :
        { std::pair { kElementFileName, 7u }, { kProfileFileName, 3u }, { kBreakFileName, 2u } }) {
        const files::RecordTable before = files::ReadRecords(original.folder / name, fields);
        const files::RecordTable after = files::ReadRecords(again.folder / name, fields);
        ASSERT_EQ(before.Count(), after.Count()) << name;
        for (std::size_t i = 0; i < before.values.size(); ++i) {
            // Values are stored row by row, so in the element file every seventh value, starting
            // at index 4, is an azimuth.
            const bool azimuth = fields == 7 && i % 7 == 4;
            // D.MMSS: 0.01″ is 1e-6 in the number's last four places' unit.
            EXPECT_NEAR(before.values[i], after.values[i], azimuth ? 1e-6 / 100 : 1e-6) << name << " value " << i;
        }
    }
}

// Python's own XML reader, independent of ours, reads the export: the namespace, the element kinds
// in order and the points of a spiral.
TEST(LandXmlExport, AnIndependentXmlReaderReadsTheExport)
{
    Project project;
    ASSERT_TRUE(project.Import("clothoid_curve.xml").completed);
    files::testing::TempDir out;
    const std::filesystem::path exported = out.path() / "导出.xml";
    ASSERT_TRUE(
        RunLandXmlExport({ project.folder, exported, "测试", "2026-12-13", "10:00:00" }, project.user).completed);
    const std::filesystem::path summary = out.path() / "summary.txt";
    const std::string script
        = "import sys, xml.etree.ElementTree as E\n"
          "ns = {'x': 'http://www.landxml.org/schema/LandXML-1.2'}\n"
          "r = E.parse(sys.argv[1]).getroot()\n"
          "g = r.find('x:Alignments/x:Alignment/x:CoordGeom', ns)\n"
          "print(r.get('version'), ' '.join(c.tag.split('}')[1] for c in g))\n"
          "s = g.find('x:Spiral', ns)\n"
          "print(' '.join(c.tag.split('}')[1] for c in s), s.get('radiusStart'), s.get('spiType'))\n"
          "p = r.find('x:Alignments/x:Alignment/x:Profile/x:ProfAlign', ns)\n"
          "print(' '.join(c.tag.split('}')[1] for c in p))\n";
    const std::filesystem::path scriptFile = out.path() / "read.py";
    std::ofstream(scriptFile) << script;
    // Runs the system python3 with the script and the export as quoted arguments. Both output
    // streams go to the summary file. A non-zero exit fails the test and prints the summary.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + scriptFile.string() + "' '" + exported.string() + "' > '"
                  + summary.string() + "' 2>&1")
                              .c_str()),
        0)
        << files::ReadBytes(summary).bytes;
    // The expected lines are: the LandXML version and the kinds of the CoordGeom elements; the
    // spiral's children with radiusStart INF and spiType clothoid; then the profile's children.
    EXPECT_EQ(files::ReadBytes(summary).bytes,
        "1.2 Line Spiral Curve Spiral Line\n"
        "Start PI End INF clothoid\n"
        "PVI ParaCurve ParaCurve ParaCurve PVI\n");
}

TEST(LandXml, DegreesToDmmssCarriesSecondsIntoMinutes)
{
    // D.MMSS packs minutes and seconds after the decimal point, so 45°30′15″ becomes 45.3015.
    EXPECT_DOUBLE_EQ(landxml::DegreesToDmmss(30), 30);
    EXPECT_NEAR(landxml::DegreesToDmmss(45.5 + 15.0 / 3600), 45.3015, 1e-12);
    // Seconds that almost reach 60 carry through the minutes into the degree, giving 11.0.
    EXPECT_NEAR(landxml::DegreesToDmmss(10 + 59.0 / 60 + 59.9999999 / 3600), 11.0, 1e-9);
}

} // namespace
} // namespace qv::project
