/*
 * Drives RunSectionDrawing through a small harness, Drawing. Drawing pairs a fixture project with
 * its own recording user port, a null progress sink and an in-process CAD application. Each test
 * runs a station range, then checks several results: the outcome's end and section count, the
 * model-space entities, the questions and messages the user port recorded, and the file at the
 * fixed drawing path. Describe and Number turn entities into short strings, so a whole sheet can
 * be compared as a list of strings. The last test reads the saved file back with ezdxf.
 */
#include "earthwork/section_drawing.h"

#include "drawing/cad_application.h"
#include "earthwork/tests/subgrade_projects.h"
#include "tests/support/ezdxf_reader.h"

#include <cstdio>

namespace qv::earthwork {
namespace {

using namespace testsupport;
using drawing::Entity;

// Members are built in declaration order, so user and application must come before cad, which is
// built from them. One Drawing can run several times against the same file path and CAD
// connection.
struct Drawing {
    explicit Drawing(const std::map<QString, QStringList>& project) : f(project) { }

    // a, b and step become the request's station range. The drawing path is the same on every
    // call, so a later run targets the file an earlier run saved.
    SectionDrawingOutcome Run(double a, double b, double step)
    {
        SectionDrawingRequest request;
        request.range = { a, b, step };
        request.drawingPath = Path();
        return RunSectionDrawing(request, f.mxk, cad, user, progress);
    }
    // Depends only on the fixture's result folder and project name. Tests can therefore check for
    // the file before and after runs.
    std::filesystem::path Path() const
    {
        return SectionDrawingPath(ui::ToFsPath(f.workspace.ResultFolder()), f.project.toStdString());
    }
    // This is a live view of the connection's model space, so it shows whatever the latest run
    // left there.
    const std::deque<Entity>& Entities() { return cad.ModelSpace().Entities(); }
    // Keeps model-space order, so back() is the entity drawn last on that layer. The stacking test
    // relies on this.
    std::vector<const Entity*> OnLayer(const std::string& layer)
    {
        std::vector<const Entity*> found;
        for (const Entity& e : Entities())
            if (e.layer == layer)
                found.push_back(&e);
        return found;
    }

    ScreenFixture f;
    RecordingUserPort user;
    NullProgress progress;
    std::shared_ptr<drawing::CadApplication> application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad { user, application };
};

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

/// "T text x,y" for a text (with "@rotation" when turned), "P layer x1,y1 x2,y2 …" for a polyline.
std::string Describe(const Entity& e)
{
    if (const auto* text = e.As<drawing::Text>()) {
        std::string d = "T " + text->text + " " + Number(text->position.x) + "," + Number(text->position.y);
        if (text->rotation != 0)
            d += " @" + Number(text->rotation);
        // A text in any colour other than 3, or at any height other than 0.5, gets a marker
        // appended. A wrong style then fails the list comparison and points at the entity.
        return d + (e.color == 3 && text->height == 0.5 ? "" : " (colour or height!)");
    }
    // Every entity that is not a text is described through its polyline vertices.
    std::string d = "P " + e.layer;
    for (const auto& v : e.As<drawing::Polyline>()->vertices)
        d += " " + Number(v.x) + "," + Number(v.y);
    return d;
}

// The defaults (widths 1, 11.25, 0.75, slopes 0, −2 %, −4 %, centre 100) at the first place, origin (100, 10).
TEST(SectionDrawing, DrawsOneSectionAsPlacedInOrder)
{
    Drawing d(kDefaultRoad);
    // A range from 0 to 5 with step 10 holds only the station K0+000, so exactly one section is
    // drawn.
    EXPECT_EQ(d.Run(0, 5, 10).end, SectionDrawingOutcome::End::Saved);
    std::vector<std::string> drawn;
    for (const Entity& e : d.Entities())
        drawn.push_back(Describe(e));
    // In order: the left side's marks, elevations, slope arrow and labels, then the right side's,
    // then the section line, the base line, the centre line and last the frame. Worked value: at
    // −2 % over 11.25 m, 100 − 0.225 = 99.775, marked at x 99 − 11.25 = 87.75.
    const std::vector<std::string> expected = {
        "T K0+000 97.7,3.5",
        "P 桩号标注 87,10.445 86.6,10.445 87,9.745 87.4,10.445 87,10.445 87,11.445 90,11.445",
        "T 99.745 87,11.545",
        "T 99.775 87.75,9.175",
        "P 桩号标注 99,10.7 98.6,10.7 99,10 99.4,10.7 99,10.7 99,11.7 96,11.7",
        "T 100.000 96,11.8",
        "P 桩号标注 94.875,10.0875 91.875,10.0275 92.375,10.3275",
        "T -2.00% 92.375,10.3275",
        "T 1:1.5 83.05,7.375 @0.5641",
        "P 桩号标注 101,10.7 100.6,10.7 101,10 101.4,10.7 101,10.7 101,11.7 104,11.7",
        "T 100.000 101,11.8",
        "T 99.775 109.25,9.175",
        "P 桩号标注 113,10.445 112.6,10.445 113,9.745 113.4,10.445 113,10.445 113,11.445 110,11.445",
        "T 99.745 110,11.545",
        "P 桩号标注 105.125,10.0875 108.125,10.0275 107.625,10.3275",
        "T -2.00% 105.125,10.3275",
        "T 1:1.5 115.7,8.175 @-0.5641",
        "P 横断面线 79.5,5 87,9.745 87.75,9.775 99,10 100,10 101,10 112.25,9.775 113,9.745 120.5,5",
        "P 多段线 77.5,5 122.5,5",
        "P 结构物轴线 100,10 100,5",
        "P 边框 70,0 150,0 150,110 70,110 70,0",
    };
    EXPECT_EQ(drawn, expected);
}

TEST(SectionDrawing, StacksTenSectionsToAColumnWithItsFrame)
{
    // The sheet holds ten sections per column, stacked 10 apart. Range 0–90 gives ten sections,
    // and the last centre line starts at y 100. Range 0–100 gives an eleventh section, which opens
    // a second column and frame 100 to the right, at y 10 again.
    const struct {
        double last;
        std::int64_t sections;
        std::vector<std::string> frames;
        std::string lastCentreLine;
    } cases[] = {
        { 90, 10, { "P 边框 70,0 150,0 150,110 70,110 70,0" }, "P 结构物轴线 100,100 100,95" },
        { 100, 11, { "P 边框 70,0 150,0 150,110 70,110 70,0", "P 边框 170,0 250,0 250,110 170,110 170,0" },
            "P 结构物轴线 200,10 200,5" },
    };
    for (const auto& c : cases) {
        Drawing d(kDefaultRoad);
        const SectionDrawingOutcome outcome = d.Run(0, c.last, 10);
        EXPECT_EQ(outcome.end, SectionDrawingOutcome::End::Saved) << c.last;
        EXPECT_EQ(outcome.sections, c.sections) << c.last;
        std::vector<std::string> frames;
        for (const Entity* e : d.OnLayer("边框"))
            frames.push_back(Describe(*e));
        EXPECT_EQ(frames, c.frames) << c.last;
        EXPECT_EQ(Describe(*d.OnLayer("结构物轴线").back()), c.lastCentreLine) << c.last;
        EXPECT_TRUE(std::filesystem::exists(d.Path())) << c.last;
        // Each case uses a fresh fixture with no existing file, so the only question is the saved
        // notice.
        EXPECT_EQ(
            d.user.questions, (std::vector<std::pair<std::string, std::string>> { { "提示", kSectionsSavedText } }));
    }
}

TEST(SectionDrawing, ALevelCarriagewayHasNoArrow)
{
    std::map<QString, QStringList> project = kDefaultRoad;
    // Both left-side records give slope 0 from 0 to 1000. The left slope label and its arrow are
    // therefore left out, and only the right side's −2.00 % remains.
    project[QStringLiteral("左横.txt")] = { QStringLiteral("0,0,0,-4"), QStringLiteral("1000,0,0,-4") };
    Drawing d(project);
    d.Run(0, 5, 10);
    std::vector<std::string> slopes;
    for (const Entity& e : d.Entities())
        if (const auto* text = e.As<drawing::Text>(); text && text->text.ends_with("%"))
            slopes.push_back(Describe(e));
    EXPECT_EQ(slopes, (std::vector<std::string> { "T -2.00% 105.125,10.3275" }));
    // The default section has 17 entities on this layer: 4 marks, 2 arrows and 11 texts. The level
    // side drops one arrow and one text, leaving 15.
    EXPECT_EQ(d.OnLayer("桩号标注").size(), 4u + 1u + 10u); // four marks, one arrow, ten texts
}

// A station outside either side's tables or the profile ends the range before it: the frame is
// drawn and the drawing saved as at the end of the range.
TEST(SectionDrawing, EndsTheRangeWhereTheSectionIsNotDefined)
{
    const struct {
        const char* name;
        const std::map<QString, QStringList>* project;
        std::int64_t sections;
    } cases[] = {
        { "right tables end at 30", &kPatchyRoad, 4 },
        { "profile ends at 25", &kNarrowRoad, 3 },
    };
    for (const auto& c : cases) {
        Drawing d(*c.project);
        const SectionDrawingOutcome outcome = d.Run(0, 60, 10);
        EXPECT_EQ(outcome.end, SectionDrawingOutcome::End::Saved) << c.name;
        EXPECT_EQ(outcome.sections, c.sections) << c.name;
        // Each drawn section contributes exactly one line on the section layer, so this count must
        // equal the section count.
        EXPECT_EQ(d.OnLayer("横断面线").size(), static_cast<std::size_t>(c.sections)) << c.name;
        EXPECT_EQ(d.OnLayer("边框").size(), 1u) << c.name;
        EXPECT_TRUE(std::filesystem::exists(d.Path())) << c.name;
    }
}

TEST(SectionDrawing, TablesWithTooFewRecordsStopWithNothingSaved)
{
    Drawing d(kEastStraight); // no cross-section tables
    // Stopped leaves no trace: nothing is drawn, no file is written, and the user gets no message
    // or question.
    EXPECT_EQ(d.Run(0, 20, 10).end, SectionDrawingOutcome::End::Stopped);
    EXPECT_TRUE(d.Entities().empty());
    EXPECT_FALSE(std::filesystem::exists(d.Path()));
    EXPECT_TRUE(d.user.messages.empty());
    EXPECT_TRUE(d.user.questions.empty());
}

TEST(SectionDrawing, RefusesARangeThatCannotBeWalkedBeforeConnecting)
{
    Drawing d(kDefaultRoad);
    // A negative step cannot move from 0 towards 20. The run is refused with one message, and the
    // CAD application is never made visible.
    EXPECT_EQ(d.Run(0, 20, -10).end, SectionDrawingOutcome::End::Refused);
    EXPECT_EQ(d.user.messages.size(), 1u);
    EXPECT_FALSE(d.application->Visible());
}

// Every run draws into a new drawing; an existing file is replaced only when the user agrees.
TEST(SectionDrawing, ASecondRunStartsANewDrawingAndAsksBeforeReplacing)
{
    Drawing d(kDefaultRoad);
    d.Run(0, 20, 10);
    const std::size_t firstRunObjects = d.Entities().size();
    const std::string firstFile = FileBytes(ui::FromFsPath(d.Path()));

    // Queues a "no" for the replace question, so the second run must end NotSaved and leave the
    // first file unchanged.
    d.user.answers = { false };
    EXPECT_EQ(d.Run(0, 30, 10).end, SectionDrawingOutcome::End::NotSaved);
    EXPECT_EQ(d.user.questions.back(), (std::pair<std::string, std::string> { "覆盖提示", kSectionsExistText }));
    EXPECT_EQ(FileBytes(ui::FromFsPath(d.Path())), firstFile);
    // Range 0–30 gives four sections. They are still drawn, into a new drawing, even though the
    // file is kept.
    EXPECT_EQ(d.OnLayer("横断面线").size(), 4u);
    EXPECT_GT(d.Entities().size(), firstRunObjects);

    EXPECT_EQ(d.Run(0, 20, 10).end, SectionDrawingOutcome::End::Saved);
    // The count equals the first run's, so the third run started a new drawing instead of adding
    // to the previous one.
    EXPECT_EQ(d.Entities().size(), firstRunObjects);
    EXPECT_EQ(d.user.questions.size(), 3u); // saved; replace? no; replace? yes — nothing after replacing
}

TEST(SectionDrawing, AnIndependentReaderFindsTheSheet)
{
    Drawing d(kDefaultRoad);
    d.Run(0, 100, 10);
    // Prints the audit error count, entity counts per type and layer, the text colours, heights
    // and rotations, the position of K0+100, and the second frame's corners.
    const char* script = R"(import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
msp = doc.modelspace()
counts = Counter((e.dxftype(), e.dxf.layer) for e in msp)
for key in sorted(counts):
    print(key[0], key[1], counts[key])
texts = msp.query("TEXT")
print("colours", sorted(set(t.dxf.color for t in texts)), "heights", sorted(set(t.dxf.height for t in texts)))
print("rotations", sorted(set(round(t.dxf.rotation, 4) for t in texts)))
last = [t for t in texts if t.dxf.text == "K0+100"][0]
print("last station", round(last.dxf.insert.x, 3), round(last.dxf.insert.y, 3))
frame = list(msp.query("LWPOLYLINE[layer=='边框']"))[1]
print("frame", [tuple(round(c, 3) for c in p[:2]) for p in frame.get_points()])
)";
    const std::optional<std::string> out = RunEzdxf(script, d.Path());
    // RunEzdxf gives nothing when the interpreter cannot run ezdxf, and the test is then skipped
    // rather than failed.
    if (!out)
        GTEST_SKIP() << "/usr/bin/python3 has no ezdxf";
    // Range 0–100 gives 11 sections. That means 11 lines on each of the section, base and centre
    // layers, 6 polylines and 11 texts per section (66 and 121), and two frames. K0+100 opens the
    // second column, so its label sits 100 right of K0+000's at 97.7.
    EXPECT_EQ(*out,
        "errors 0\n"
        "LWPOLYLINE 多段线 11\n"
        "LWPOLYLINE 桩号标注 66\n"
        "LWPOLYLINE 横断面线 11\n"
        "LWPOLYLINE 结构物轴线 11\n"
        "LWPOLYLINE 边框 2\n"
        "TEXT 桩号标注 121\n"
        "colours [3] heights [0.5]\n"
        "rotations [-32.3202, 0.0, 32.3202]\n"
        "last station 197.7 3.5\n"
        "frame [(170.0, 0.0), (250.0, 0.0), (250.0, 110.0), (170.0, 110.0), (170.0, 0.0)]\n");
}

} // namespace
} // namespace qv::earthwork
