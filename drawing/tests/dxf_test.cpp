/*
 * Round-trips drawings through the DXF writer and reader and checks the bytes in between. The
 * DxfTest fixture connects a CadConnection and runs DrawSample in SetUp, so each of its tests
 * starts from one drawing with layers, styles, two blocks and several kinds of model-space entity.
 * ExpectSameEntities then compares a saved entity list with a re-read one, field by field. Other
 * tests build their own Document, or write raw DXF text through EntityFile, and read it back with
 * ReadDxfFile to check encodings, escapes, handles, size and line limits, and error messages that
 * name the file.
 */
#include "drawing/cad_connection.h"
#include "drawing/dxf.h"
#include "files/tests/file_size_limit.h"
#include "files/text_file.h"
#include "tests/support/ezdxf_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace qv::drawing {
namespace {

// Used for arc and block angles in radians; ExpectSameEntities compares angles within 1e-12 rather
// than exactly.
constexpr double kPi = 3.14159265358979;

// Reads the whole file in binary mode so line endings and code-page bytes are compared untouched;
// a missing file yields an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// A fresh folder under the test temp dir, with a Chinese name.
std::filesystem::path Folder(std::string_view name)
{
    // The process id in the path keeps concurrent test processes apart, and the Chinese parent
    // name checks that such paths open and save.
    const std::filesystem::path folder
        = std::filesystem::path(::testing::TempDir()) / ("绘图测试-" + std::to_string(::getpid())) / name;
    // Clears whatever an earlier call or run left, so file contents and directory entry counts
    // start from nothing.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// Draws what the screens draw: standard layers and styles, the kilometre-marker block with its
/// hatch, the element table block, and model-space objects of every kind.
void DrawSample(CadConnection& cad)
{
    // Layer, text style and dimension style are chosen on the connection by number; the round-trip
    // test later expects the ones left current to come back as the document's active settings.
    Document& doc = cad.ActiveDocument();
    cad.SetLayer(3);
    cad.SetTextStyle(1);
    cad.SetDimStyle(1);
    doc.SetVariable("PDMODE", 2);
    doc.SetVariable("PDSIZE", 2.0);

    Block& marker = doc.AddBlock({}, "公里标");
    marker.AddLine({ 0, 0, 0 }, { 0, 14, 0 });
    marker.AddCircle({ 0, 11.5, 0 }, 2.5);
    // From π/2 to 3π/2 around (0, 11.5) with radius 2.5, the arc runs from (0, 14) over the left
    // side to (0, 9); the chord from (0, 9) to (0, 14) closes it, giving the hatch one closed
    // outer loop.
    const Entity& arc = marker.AddArc({ 0, 11.5, 0 }, 2.5, kPi / 2, 3 * kPi / 2);
    const Entity& chord = marker.AddLine({ 0, 9, 0 }, { 0, 14, 0 });
    Entity& hatch = marker.AddHatch(0, "SOLID", true);
    // The loop refers to entities already in the block, so the arc and chord are added before the
    // hatch gets its boundary and is evaluated.
    doc.AppendOuterLoop(hatch, { &arc, &chord });
    doc.Evaluate(hatch);
    doc.Regen();

    cad.SetLayer(13);
    // The table rule is drawn on layer 13 and its texts on layer 14 with style 2, so the switches
    // before each group decide what the saved entities carry.
    Block& table = doc.AddBlock({}, kTableBlockName);
    Entity& rule = table.AddLine({ 0, 0, 0 }, { 310, 0, 0 });
    doc.Offset(rule, -15);
    cad.SetLayer(14);
    cad.SetTextStyle(2);
    cad.AddTableText("线元要素一览表", 15, 155, 0, 10);
    cad.AddTableText("起点方位角", -7.5, 205, 0, 4);

    cad.SetLayer(1);
    Entity& line = doc.ModelSpace().AddLine({ 500, 1000, 0 }, { 600, 1100, 0 });
    doc.SetColor(line, kColorByLayer);
    doc.Offset(line, -7.5);
    // Entities are recoloured through the document with kColorByLayer, 1 and 5, so each kind of
    // colour value must survive the save.
    Entity& curve = cad.DrawArcXY(1000, 500, -250, 0.1, 0.4);
    doc.SetColor(curve, 1);
    Entity& spiral = *cad.DrawPolyline({ 0, 0, 1.5, 0.25, 3, 1 });
    doc.SetColor(spiral, 5);
    cad.SetLayer(3);
    cad.SetTextStyle(1);
    cad.DrawCircleXY(1000, 500, 1);
    cad.DrawText("K0+000.000", 1000, 500, 0.3, 4);
    cad.DrawTextBottomCenter("K1", 1000, 500, 0.3, 5);
    cad.DrawTextMiddleLeft("K0+120", 990, 480, 1.2, 2);
    cad.DrawTextMiddleCenter("面积 12.5m²", -7.5, 10, 0, 4); // ² is not in GBK
    // Both blocks defined above are inserted, one at rotation 0.3 and one at -π/2, so the INSERT
    // records name blocks the reader must keep.
    cad.PlaceBlock(1000, 500, 0.3, "公里标");
    cad.PlaceBlock(1200, 600, -kPi / 2, kTableBlockName);
    cad.SetLayer(4);
    // Only the point has a nonzero z, so a writer that dropped the third coordinate would fail the
    // round trip.
    cad.DrawPoint({ 510.25, 1020.5, 12.345 });
}

class DxfTest : public ::testing::Test {
protected:
    // Connects first and then draws, so every DxfTest test sees the same freshly drawn sample.
    void SetUp() override
    {
        cad.ConnectCad();
        DrawSample(cad);
    }
    // Declared before cad, so it and application are built first; members are constructed in
    // declaration order and cad takes both.
    engine::RecordingUserPort messages;
    std::shared_ptr<CadApplication> application = std::make_shared<CadApplication>();
    CadConnection cad { messages, application };
};

// Positions, radii and heights are compared exactly and angles within 1e-12, so coordinates must
// be written with enough digits to read back unchanged. A failed ASSERT returns from this helper
// only, and the calling test goes on with its other checks.
void ExpectSameEntities(const std::deque<Entity>& expected, const std::deque<Entity>& actual, const std::string& where)
{
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Entity& e = expected[i];
        const Entity& a = actual[i];
        SCOPED_TRACE(where + " entity " + std::to_string(i));
        EXPECT_EQ(a.layer, e.layer);
        EXPECT_EQ(a.color, e.color);
        // Checks that the shape kinds match before the branches below use the As<> result of the
        // re-read entity.
        ASSERT_EQ(a.shape.index(), e.shape.index());
        // Only the branch for the expected entity's type runs; any shape kind not listed here is
        // compared by layer, colour and kind alone.
        if (const auto* t = e.As<Text>()) {
            const auto* u = a.As<Text>();
            EXPECT_EQ(u->text, t->text);
            EXPECT_EQ(u->alignment, t->alignment);
            EXPECT_EQ(u->alignmentPoint, t->alignmentPoint);
            EXPECT_EQ(u->position, t->position);
            EXPECT_NEAR(u->rotation, t->rotation, 1e-12);
            EXPECT_EQ(u->height, t->height);
            EXPECT_EQ(u->style, t->style);
        } else if (const auto* l = e.As<Line>()) {
            EXPECT_EQ(a.As<Line>()->start, l->start);
            EXPECT_EQ(a.As<Line>()->end, l->end);
        } else if (const auto* r = e.As<Arc>()) {
            EXPECT_EQ(a.As<Arc>()->centre, r->centre);
            EXPECT_EQ(a.As<Arc>()->radius, r->radius);
            EXPECT_NEAR(a.As<Arc>()->startAngle, r->startAngle, 1e-12);
            EXPECT_NEAR(a.As<Arc>()->endAngle, r->endAngle, 1e-12);
        } else if (const auto* c = e.As<Circle>()) {
            EXPECT_EQ(a.As<Circle>()->centre, c->centre);
            EXPECT_EQ(a.As<Circle>()->radius, c->radius);
        } else if (const auto* p = e.As<Point>()) {
            EXPECT_EQ(a.As<Point>()->position, p->position);
        } else if (const auto* pl = e.As<Polyline>()) {
            EXPECT_EQ(a.As<Polyline>()->vertices, pl->vertices);
            EXPECT_EQ(a.As<Polyline>()->closed, pl->closed);
        } else if (const auto* b = e.As<BlockReference>()) {
            const auto* c2 = a.As<BlockReference>();
            EXPECT_EQ(c2->name, b->name);
            EXPECT_EQ(c2->position, b->position);
            EXPECT_NEAR(c2->rotation, b->rotation, 1e-12);
            EXPECT_EQ(c2->scaleX, b->scaleX);
            EXPECT_EQ(c2->scaleY, b->scaleY);
            EXPECT_EQ(c2->scaleZ, b->scaleZ);
        } else if (const auto* h = e.As<Hatch>()) {
            const auto* g = a.As<Hatch>();
            EXPECT_EQ(g->pattern, h->pattern);
            EXPECT_EQ(g->patternType, h->patternType);
            EXPECT_EQ(g->associative, h->associative);
            // Loop and edge counts are asserted first so the indexed access below stays inside the
            // re-read hatch.
            ASSERT_EQ(g->loops.size(), h->loops.size());
            for (std::size_t k = 0; k < h->loops.size(); ++k) {
                ASSERT_EQ(g->loops[k].edges.size(), h->loops[k].edges.size());
                for (std::size_t j = 0; j < h->loops[k].edges.size(); ++j) {
                    ASSERT_EQ(g->loops[k].edges[j].index(), h->loops[k].edges[j].index());
                    if (const auto* arc = std::get_if<HatchArcEdge>(&h->loops[k].edges[j])) {
                        const auto& back = std::get<HatchArcEdge>(g->loops[k].edges[j]);
                        EXPECT_EQ(back.radius, arc->radius);
                        EXPECT_NEAR(back.startAngle, arc->startAngle, 1e-12);
                        EXPECT_NEAR(back.endAngle, arc->endAngle, 1e-12);
                        EXPECT_EQ(back.counterclockwise, arc->counterclockwise);
                    } else {
                        const auto& line = std::get<HatchLineEdge>(h->loops[k].edges[j]);
                        const auto& back = std::get<HatchLineEdge>(g->loops[k].edges[j]);
                        EXPECT_EQ(back.start, line.start);
                        EXPECT_EQ(back.end, line.end);
                    }
                }
            }
        }
    }
}

TEST_F(DxfTest, SaveAndReopenKeepsEverything)
{
    const std::filesystem::path path = Folder("round") / "平面图【测试项目】.dxf";
    const Document& saved = cad.ActiveDocument();
    // ReadDxfFile builds a separate Document from the file on disk, so the comparisons below check
    // what the file kept, not shared memory.
    cad.SaveAs(path);
    std::unique_ptr<Document> back = ReadDxfFile(path);

    // Tables are compared position by position, so the order of layers and styles must survive the
    // write and the read.
    ASSERT_EQ(back->Layers().size(), saved.Layers().size());
    for (std::size_t i = 0; i < saved.Layers().size(); ++i) {
        EXPECT_EQ(back->Layers()[i]->name, saved.Layers()[i]->name);
        EXPECT_EQ(back->Layers()[i]->color, saved.Layers()[i]->color);
        EXPECT_EQ(back->Layers()[i]->lineweight, saved.Layers()[i]->lineweight) << saved.Layers()[i]->name;
    }
    // A layer saved without a lineweight must read back as empty, not as some default number.
    EXPECT_EQ(back->FindLayer("点")->lineweight, std::nullopt);
    ASSERT_EQ(back->TextStyles().size(), saved.TextStyles().size());
    for (std::size_t i = 0; i < saved.TextStyles().size(); ++i) {
        const TextStyle& s = *saved.TextStyles()[i];
        const TextStyle& b = *back->TextStyles()[i];
        EXPECT_EQ(b.name, s.name);
        EXPECT_EQ(b.typeface, s.typeface);
        EXPECT_EQ(b.bold, s.bold);
        EXPECT_EQ(b.italic, s.italic);
        EXPECT_EQ(b.charset, s.charset);
        EXPECT_EQ(b.pitchAndFamily, s.pitchAndFamily);
    }
    const DimStyle* dim = back->FindDimStyle("标注1DMS");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->arrowhead1Type, 6);
    EXPECT_EQ(dim->arrowhead2Type, 6);
    EXPECT_EQ(dim->dimensionLineColor, 3);
    EXPECT_EQ(dim->verticalTextPosition, 1);

    EXPECT_EQ(back->ActiveLayer(), "点");
    EXPECT_EQ(back->ActiveTextStyle(), "桩号标注");
    EXPECT_EQ(back->ActiveDimStyle(), "标注1DMS");
    EXPECT_EQ(back->GetVariable("PDMODE"), HeaderValue(2));
    EXPECT_EQ(back->GetVariable("PDSIZE"), HeaderValue(2.0));
    EXPECT_EQ(back->GetVariable("LWDISPLAY"), HeaderValue(1));

    ExpectSameEntities(saved.ModelSpace().Entities(), back->ModelSpace().Entities(), "model space");
    ASSERT_EQ(back->Blocks().size(), saved.Blocks().size());
    for (std::size_t i = 0; i < saved.Blocks().size(); ++i) {
        EXPECT_EQ(back->Blocks()[i]->Name(), saved.Blocks()[i]->Name());
        ExpectSameEntities(saved.Blocks()[i]->Entities(), back->Blocks()[i]->Entities(), saved.Blocks()[i]->Name());
    }

    // Saving the re-read drawing gives the same file: nothing was lost on the way.
    const std::filesystem::path again = path.parent_path() / "again.dxf";
    back->SaveAs(again);
    std::unique_ptr<Document> third = ReadDxfFile(again);
    // Comparing the writer's output for the second and third generations makes any field lost in
    // one read-write cycle show up as a text difference.
    EXPECT_EQ(WriteDxf(*third), WriteDxf(*back));
}

TEST_F(DxfTest, ChineseIsWrittenAsGbkAndHandlesStayBelowTheSeed)
{
    const std::string dxf = WriteDxf(cad.ActiveDocument());
    // Group 3 of $DWGCODEPAGE declares the code page, which tells other readers how to decode the
    // non-ASCII bytes that follow.
    EXPECT_NE(dxf.find("$DWGCODEPAGE\n  3\nANSI_936\n"), std::string::npos);
    EXPECT_NE(dxf.find("\xB5\xC0\xC2\xB7\xD6\xD0\xD0\xC4\xCF\xDF"), std::string::npos); // 道路中心线 in GBK
    EXPECT_EQ(dxf.find("道路中心线"), std::string::npos); // no UTF-8 in the file
    // A character outside the code page is written as a \U+ escape of its code point in upper-case
    // hex.
    EXPECT_NE(dxf.find("m\\U+00B2"), std::string::npos);

    // Every handle is unique and below $HANDSEED.
    std::istringstream in(dxf);
    std::string code;
    std::string value;
    std::set<unsigned long long> handles;
    unsigned long long seed = 0;
    bool nextIsSeed = false;
    // Reads the text as alternating group-code and value lines; std::stoi skips the leading blanks
    // that right-align each code.
    while (std::getline(in, code) && std::getline(in, value)) {
        const int c = std::stoi(code);
        // The seed is the code 5 value right after the $HANDSEED name; the flag keeps it out of
        // the set of handles.
        if (nextIsSeed && c == 5) {
            seed = std::stoull(value, nullptr, 16);
            nextIsSeed = false;
        } else if (c == 9) {
            nextIsSeed = value == "$HANDSEED";
        } else if (c == 5 || c == 105) {
            EXPECT_TRUE(handles.insert(std::stoull(value, nullptr, 16)).second) << "duplicate handle " << value;
        }
    }
    ASSERT_FALSE(handles.empty());
    // The set is ordered, so rbegin is the largest handle, and the seed must exceed it.
    EXPECT_GT(seed, *handles.rbegin());
}

TEST_F(DxfTest, TheWriterIsDeterministic)
{
    // Two writes of one unchanged document must match byte for byte, which the golden-file
    // comparison below also depends on.
    EXPECT_EQ(WriteDxf(cad.ActiveDocument()), WriteDxf(cad.ActiveDocument()));
}

TEST_F(DxfTest, SaveAsReplacesTheFileAndAFailedSaveLeavesItAlone)
{
    const std::filesystem::path folder = Folder("replace");
    const std::filesystem::path path = folder / "横断面图.dxf";
    {
        // The old content is not a drawing, so the later read succeeds only if SaveAs really
        // replaced the file.
        std::ofstream(path) << "old";
    }
    cad.SaveAs(path);
    EXPECT_EQ(ReadDxfFile(path)->ModelSpace().Entities().size(), cad.ModelSpace().Entities().size());
    const std::string saved = ReadBytes(path);
    {
        // The braces end the limit before the file is compared again, so only the save inside them
        // runs under it.
        const files::testing::FileSizeLimit full(100); // the disk fills while the drawing is written
        EXPECT_THROW(cad.SaveAs(path), CadError);
    }
    // A failed save must leave the earlier file byte for byte; an entry count of one shows no
    // partial or temporary file was left beside it.
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // A folder of that name cannot be replaced by a file.
    const std::filesystem::path blocked = folder / "blocked.dxf";
    // A directory with content sits at the target name; SaveAs must throw and leave the directory
    // and what it holds in place.
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_THROW(cad.SaveAs(blocked), CadError);
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    // A missing parent folder is an error and is not created.
    EXPECT_THROW(cad.SaveAs(folder / "no such folder" / "x.dxf"), CadError);
}

TEST(DxfRead, RejectsFilesThatAreNotDrawings)
{
    const std::filesystem::path folder = Folder("bad");
    EXPECT_THROW(ReadDxfFile(folder / "missing.dxf"), CadError);
    {
        // The file ends inside a LINE record with no ENDSEC or EOF, so a reader that stopped
        // quietly at end of input would return a drawing instead of throwing.
        std::ofstream(folder / "cut.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n";
    }
    EXPECT_THROW(ReadDxfFile(folder / "cut.dxf"), CadError);
}

TEST(DxfRead, DecodesEscapesInEitherCase)
{
    const std::filesystem::path path = Folder("escapes") / "e.dxf";
    {
        // Written in binary so the raw code-page bytes reach the reader unchanged; the escapes use
        // lower-case hex and a surrogate pair.
        std::ofstream(path, std::ios::binary) << "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n"
                                                 "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                                                 "  0\nTEXT\n  8\n\xB5\xE3\n 10\n1\n 20\n2\n 30\n0\n 40\n2.5\n"
                                                 "  1\nm\\U+00b2 \\U+D83D\\U+DE00 \xC7\xC5\n"
                                                 "  0\nENDSEC\n  0\nEOF\n";
    }
    std::unique_ptr<Document> doc = ReadDxfFile(path);
    ASSERT_EQ(doc->ModelSpace().Entities().size(), 1u);
    const Entity& text = doc->ModelSpace().Entities()[0];
    EXPECT_EQ(text.layer, "点");
    // Lower-case \U+00b2 decodes like upper case, and the two surrogate escapes must join into one
    // character, not two separate halves.
    EXPECT_EQ(text.As<Text>()->text, "m² 😀 桥");
}

/// A drawing of one entity record (its groups after "0 / type"), written as `name` in a fresh folder.
std::filesystem::path EntityFile(
    const std::string& name, const std::string& type, const std::string& groups, std::string_view lineEnd = "\n")
{
    // Each entity gets layer 0 before the caller's groups, and the file has only an ENTITIES
    // section, so each case tests one record on its own.
    std::string text = "  0\nSECTION\n  2\nENTITIES\n  0\n" + type + "\n  8\n0\n" + groups + "  0\nENDSEC\n  0\nEOF\n";
    std::string out;
    // Replaces each newline with lineEnd, so the same text can be written with LF or CR LF
    // endings.
    for (char c : text)
        out += c == '\n' ? std::string(lineEnd) : std::string(1, c);
    // All files share one folder, but Folder empties it on each call, so only the latest file is
    // there.
    const std::filesystem::path path = Folder("hostile") / name;
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

// Turns a failed read into its message so tests can compare texts; a read that succeeds returns a
// marker string that none of the expected messages contain.
std::string ReadError(const std::filesystem::path& path)
{
    try {
        ReadDxfFile(path);
    } catch (const CadError& error) {
        return error.what();
    }
    return "read without error";
}

TEST(DxfRead, RefusesOverlongLinesAndCountsBeyondTheirValuesNamingTheLine)
{
    // The value lines are line 10 of each file: after the header of 6 lines, the layer group and
    // the code line.
    const std::string vertices = " 10\n1\n 20\n2\n 10\n3\n 20\n4\n";
    const struct {
        const char* name;
        std::string type;
        std::string groups;
        std::string_view lineEnd;
    } cases[] = {
        { "long-text.dxf", "TEXT", "  1\n" + std::string(1023, 'x') + "\n 10\n0\n", "\r\n" },
        { "long-lf.dxf", "TEXT", "  1\n" + std::string(1023, 'x') + "\n 10\n0\n", "\n" },
        { "vertices.dxf", "LWPOLYLINE", " 90\n2147483647\n" + vertices, "\n" },
        { "wrapped.dxf", "LWPOLYLINE", " 90\n6442450943\n" + vertices, "\n" },
        { "knots.dxf", "SPLINE", " 72\n2147483647\n 40\n0\n" + vertices, "\n" },
        { "controls.dxf", "SPLINE", " 73\n1000000\n" + vertices, "\n" },
        { "fits.dxf", "SPLINE", " 74\n1000000\n 11\n0\n 21\n0\n", "\n" },
        { "leader.dxf", "LEADER", " 76\n536870912\n" + vertices, "\r\n" },
    };
    // 6442450943 is 2^32 plus 2147483647, so a count cut to 32 bits would match the one in
    // vertices.dxf; both must still be refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = EntityFile(c.name, c.type, c.groups, c.lineEnd);
        EXPECT_NE(ReadError(path).find(path.string() + " 第 10 行"), std::string::npos) << ReadError(path);
    }

    // Just inside the limits: 1022 characters before CR LF, and counts equal to their values.
    const std::string text(1022, 'y');
    // 1022 characters followed by CR LF are accepted, while 1023 failed above with either line
    // ending.
    std::unique_ptr<Document> doc = ReadDxfFile(EntityFile("longest.dxf", "TEXT", "  1\n" + text + "\n", "\r\n"));
    ASSERT_EQ(doc->ModelSpace().Entities().size(), 1u);
    EXPECT_EQ(doc->ModelSpace().Entities()[0].As<Text>()->text, text);
    // A count that matches its two vertex pairs reads normally, giving (1, 2) and (3, 4).
    doc = ReadDxfFile(EntityFile("counted.dxf", "LWPOLYLINE", " 90\n2\n" + vertices));
    ASSERT_EQ(doc->ModelSpace().Entities().size(), 1u);
    EXPECT_EQ(doc->ModelSpace().Entities()[0].As<Polyline>()->vertices,
        (std::vector<Polyline::Vertex2> { { 1, 2 }, { 3, 4 } }));
}

TEST(DxfRead, RefusesWhatIsNotARegularFileOrTooLargeWithoutReadingIt)
{
    const std::filesystem::path folder = Folder("special");
    // Opening a FIFO for reading with no writer blocks, so the reader has to refuse it by its file
    // type for this test to finish.
    ASSERT_EQ(::mkfifo((folder / "fifo.dxf").c_str(), 0600), 0);
    {
        std::ofstream huge(folder / "huge.dxf");
    }
    // Resizing makes a sparse file one byte over kMaxTextFileBytes, so the size check must come
    // from the file's size, not from reading its content.
    std::filesystem::resize_file(folder / "huge.dxf", files::kMaxTextFileBytes + 1); // sparse
    std::filesystem::create_directory(folder / "folder.dxf");
    for (const std::filesystem::path& path :
        { folder / "fifo.dxf", std::filesystem::path("/dev/zero"), folder / "folder.dxf" })
        EXPECT_EQ(ReadError(path), "无法打开文件 " + path.string() + "：它不是普通文件");
    EXPECT_EQ(
        ReadError(folder / "huge.dxf"), "图形文件 " + (folder / "huge.dxf").string() + " 超过 256 MB，已拒绝打开");
}

TEST(DxfWrite, CutsLongTextsSoTheReaderTakesThemBack)
{
    const std::filesystem::path path = Folder("long") / "long.dxf";
    std::string prefix;
    // Cycles a 3-byte, a 4-byte and a 1-byte UTF-8 character, 100 of each and 800 bytes in all, so
    // a byte cut can fall inside a character and the caret needs escaping.
    for (int i = 0; i < 300; ++i)
        prefix += i % 3 == 0 ? "桥" : i % 3 == 1 ? "😀" : "^";
    Document doc;
    doc.AddLayer(prefix);
    // Text and layer use the same over-long name, so both must be cut the same way for the layer
    // lookup below to succeed.
    doc.ModelSpace().AddText(prefix + "K0+000.000", {}, 1).layer = prefix;
    doc.SaveAs(path);
    std::unique_ptr<Document> back = ReadDxfFile(path);
    ASSERT_EQ(back->ModelSpace().Entities().size(), 1u);
    const Entity& text = back->ModelSpace().Entities()[0];
    // Whole characters from the start, as many as 255 bytes hold; the layer found by its cut name.
    const std::string cut = text.As<Text>()->text;
    // More than 100 bytes shows most of the length was kept, and the prefix comparison shows the
    // kept bytes are its start, unchanged.
    EXPECT_GT(cut.size(), 100u);
    EXPECT_EQ(prefix.substr(0, cut.size()), cut);
    EXPECT_EQ(text.layer, cut);
    EXPECT_NE(back->FindLayer(cut), nullptr);
}

using testsupport::RunEzdxf;

TEST_F(DxfTest, AnIndependentReaderFindsEverythingAndTheAuditIsClean)
{
    const std::filesystem::path path = Folder("ezdxf") / "平面图【检查】.dxf";
    // Saved under a name with Chinese characters and full-width brackets, then parsed by the ezdxf
    // Python package instead of this program's reader.
    cad.SaveAs(path);
    const char* script = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in auditor.errors:
    print("error", e)
msp = doc.modelspace()
print("entities", " ".join(sorted(e.dxftype() for e in msp)))
for t in msp.query("TEXT"):
    print("text", t.dxf.text, t.dxf.layer, t.dxf.style, t.dxf.halign, t.dxf.valign)
print("layers", " ".join(l.dxf.name for l in doc.layers))
print("lineweight", doc.layers.get("道路中心线").dxf.lineweight, doc.layers.get("点").dxf.lineweight)
print("block", " ".join(sorted(e.dxftype() for e in doc.blocks.get("公里标"))))
print("table", " ".join(t.dxf.text for t in doc.blocks.get("线元要素表").query("TEXT")))
print("style", doc.styles.get("线元表").dxf.font)
print("pdmode", doc.header["$PDMODE"], doc.header["$PDSIZE"])
)";
    const std::optional<std::string> out = testsupport::RunEzdxf(script, path);
    // An empty result is taken to mean ezdxf is missing, and the test is skipped rather than
    // failed.
    if (!out)
        GTEST_SKIP() << "/usr/bin/python3 has no ezdxf";
    const std::filesystem::path auditOut = path.parent_path() / "audit.txt";
    // Also runs ezdxf's own audit command, sending its combined output to a file that must report
    // no errors.
    std::system(("/usr/bin/python3 -m ezdxf audit '" + path.string() + "' > '" + auditOut.string() + "' 2>&1").c_str());
    EXPECT_NE(ReadBytes(auditOut).find("No errors found."), std::string::npos) << ReadBytes(auditOut);
    EXPECT_NE(out->find("errors 0\n"), std::string::npos) << *out;
    // Sorted type names of model space: the two INSERTs are the placed blocks and the four TEXTs
    // come from the four text-drawing calls.
    EXPECT_NE(out->find("entities ARC CIRCLE INSERT INSERT LINE LINE LWPOLYLINE POINT TEXT TEXT TEXT TEXT\n"),
        std::string::npos)
        << *out;
    // The last two numbers are DXF horizontal and vertical alignment: 0 0 is left on the baseline,
    // 1 1 centred at the bottom, 0 2 left in the middle, 1 2 centred in the middle.
    EXPECT_NE(out->find("text K0+000.000 桩号标注 桩号标注 0 0\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("text K1 桩号标注 桩号标注 1 1\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("text K0+120 桩号标注 桩号标注 0 2\n"), std::string::npos) << *out;
    // ezdxf returns the stored text, so the escape written for ² shows up undecoded.
    EXPECT_NE(out->find("text 面积 12.5m\\U+00B2 桩号标注 桩号标注 1 2\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("道路中心线 多段线 桩号标注 点 结构物"), std::string::npos) << *out;
    // The layer with a lineweight reports 25; the one without reports -3, the DXF value for a
    // default lineweight.
    EXPECT_NE(out->find("lineweight 25 -3\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("block ARC CIRCLE HATCH LINE LINE\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("table 线元要素一览表 起点方位角\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("style 宋体\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("pdmode 2 2"), std::string::npos) << *out;
}

} // namespace
} // namespace qv::drawing

namespace qv::drawing {
namespace {

TEST(DxfText, ControlCharactersCaretsAndBlanksSurvive)
{
    const std::filesystem::path path = Folder("controls") / "c.dxf";
    Document doc;
    // A carriage return, carets before ordinary characters and before J, a caret between Chinese
    // characters, and surrounding blanks must all read back unchanged.
    const std::string texts[] = { "(handent \"3A\")\r(handent \"3B\")", "a^b ^J", "桥^墩", " 3 " };
    for (const std::string& text : texts)
        doc.ModelSpace().AddText(text, {}, 1);
    doc.SaveAs(path);
    const std::string bytes = ReadBytes(path);
    // The carriage return, code 13, is written in caret notation as ^ followed by the character 13
    // + 64, which is M.
    EXPECT_NE(bytes.find("\")^M(handent"), std::string::npos);
    std::unique_ptr<Document> back = ReadDxfFile(path);
    ASSERT_EQ(back->ModelSpace().Entities().size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(back->ModelSpace().Entities()[i].As<Text>()->text, texts[i]);
}

TEST(DxfHandles, SeedPassesSixteenBits)
{
    Document doc;
    // 70000 entities push the seed past 0xFFFF, which is 65535.
    for (int i = 0; i < 70000; ++i)
        doc.ModelSpace().AddPoint({ double(i), 0, 0 });
    EXPECT_GT(doc.HandleSeed(), 0xFFFFu);
    const std::string dxf = WriteDxf(doc);
    const std::size_t at = dxf.find("$HANDSEED\n  5\n");
    ASSERT_NE(at, std::string::npos);
    // The search string "$HANDSEED\n  5\n" is 9 + 1 + 3 + 1 = 14 characters, so the value starts
    // 14 past it; std::stoull stops at the newline inside the 16 characters taken.
    const unsigned long long seed = std::stoull(dxf.substr(at + 14, 16), nullptr, 16);
    EXPECT_GT(seed, doc.ModelSpace().Entities().back().handle);
    // The last point's handle, printed as upper-case hex without leading zeros, must appear as a
    // code 5 value, so handles above 16 bits are written in full.
    EXPECT_NE(dxf.find("\n  5\n" +
                  [&] {
                      char hex[32];
                      std::snprintf(hex, sizeof hex, "%llX",
                          static_cast<unsigned long long>(doc.ModelSpace().Entities().back().handle));
                      return std::string(hex);
                  }()
                  + "\n"),
        std::string::npos);
}

TEST(DocumentModel, RefusesNumbersThatAreNotFiniteAndTypesKnownVariables)
{
    Document doc;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each call with NaN or infinity must throw, and the empty entity list afterwards shows no
    // half-made entity was kept.
    EXPECT_THROW(doc.ModelSpace().AddPoint({ nan, 0, 0 }), CadError);
    EXPECT_THROW(doc.ModelSpace().AddLine({}, { 1, std::numeric_limits<double>::infinity(), 0 }), CadError);
    EXPECT_THROW(doc.ModelSpace().AddLightWeightPolyline({ 0, 0, nan, 1 }), CadError);
    EXPECT_TRUE(doc.ModelSpace().Entities().empty());

    // Each value is passed as the other numeric type; the document stores PDSIZE as a double and
    // PDMODE as an int either way.
    doc.SetVariable("PDSIZE", 2);
    doc.SetVariable("PDMODE", 2.0);
    EXPECT_EQ(doc.GetVariable("PDSIZE"), HeaderValue(2.0));
    EXPECT_EQ(doc.GetVariable("PDMODE"), HeaderValue(2));
    const std::string dxf = WriteDxf(doc);
    // DXF group 40 carries a real and group 70 an integer, and the real 2.0 is printed as plain 2.
    EXPECT_NE(dxf.find("$PDSIZE\n 40\n2\n"), std::string::npos);
    EXPECT_NE(dxf.find("$PDMODE\n 70\n2\n"), std::string::npos);
}

/// A small drawing against the file it must give, byte for byte. Set QV_UPDATE_GOLDEN=1 to
/// rewrite the file after a deliberate format change (and look at the difference).
TEST(DxfGolden, SmallDrawing)
{
    // A NullUserPort is used here because no messages are checked.
    engine::NullUserPort messages;
    auto application = std::make_shared<CadApplication>();
    CadConnection cad(messages, application);
    cad.ConnectCad();
    cad.SetLayer(1);
    cad.SetTextStyle(2);
    // Coordinates in the millions with four decimals test how many digits are printed, against the
    // fixed file.
    cad.DrawLineXY(3456789.1234, 512345.6789, 3456800.5, 512350.25);
    cad.SetLayer(3);
    // The rotation is π/4 in radians.
    cad.DrawTextMiddleCenter("桥台K0+100", 3456789.1234, 512345.6789, 0.7853981633974483, 2.5);
    cad.AddTableText("序号", -7.5, 10, 0, 4);
    cad.PlaceBlock(100, 200, 0, kTableBlockName);
    const std::string written = WriteDxf(cad.ActiveDocument());

    // QV_TEST_DATA_DIR is supplied at build time; the golden file is compared whole, so any change
    // in order, spacing or number format fails.
    const std::filesystem::path golden = std::filesystem::path(QV_TEST_DATA_DIR) / "small_drawing.dxf";
    // With the variable set, the file is rewritten first, so the comparison below then passes by
    // construction.
    if (std::getenv("QV_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << written;
    EXPECT_EQ(written, ReadBytes(golden));
}

} // namespace
} // namespace qv::drawing
