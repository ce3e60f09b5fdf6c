/*
 * Tests the CAD connection against an in-process application that logs every call by name, with a
 * window double that counts what reaches the screen. The fixture connects once and clears the log,
 * so each test sees only its own calls. Tests check the resulting document, the logged call
 * sequence and the prompts recorded by a user-port double. They cover reconnecting, the numbered
 * layers and styles, primitives taking survey (north, east) arguments, table texts, inserts,
 * offsets, hatches, error texts and re-opening a saved drawing.
 */
#include "drawing/cad_connection.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace qv::drawing {
namespace {

// The exact angle comparisons below (table-text, text and insert rotations) pass only when the
// connection yields these values bit for bit, so the digits stay as written; kTwoPi is exactly
// 2·kPi.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// Counts the window calls the application forwards; windowState keeps the last state set.
class RecordingWindow final : public CadWindow {
public:
    void ShowWindow() override { ++shown; }
    void SetWindowState(int state) override { windowState = state; }
    void ZoomExtents() override { ++zoomExtents; }
    void Regen() override { ++regens; }
    int shown = 0;
    int windowState = 0;
    int zoomExtents = 0;
    int regens = 0;
};

class CadConnectionTest : public ::testing::Test {
protected:
    // The window is attached before connecting so the connection's show and state calls reach it.
    // The log is cleared afterwards, so counts and sequences in each test start from zero.
    void SetUp() override
    {
        application->SetWindow(&window);
        cad.ConnectCad();
        ASSERT_FALSE(cad.Failed());
        application->Log().Clear();
    }
    Document& Doc() { return cad.ActiveDocument(); }
    int Count(std::string_view call) const { return int(application->Log().Named(call).size()); }

    engine::RecordingUserPort messages;
    RecordingWindow window;
    std::shared_ptr<CadApplication> application = std::make_shared<CadApplication>();
    // Declared last because members are built in declaration order and the connection takes both
    // `messages` and `application`; moving it up would hand it unbuilt members.
    CadConnection cad { messages, application };
};

TEST(ConnectCad, FailureShowsTheMessageAndTheNextCallTriesAgain)
{
    engine::RecordingUserPort messages;
    bool available = false;
    auto application = std::make_shared<CadApplication>();
    // In this form the launcher is asked for an application on each ConnectCad, so flipping
    // `available` lets the second call succeed without a second prompt.
    CadConnection cad(messages, [&] { return available ? application : nullptr; });

    cad.ConnectCad();
    EXPECT_TRUE(cad.Failed());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, "错误提示");
    EXPECT_EQ(messages.messages[0].second, "不能运行AutoCAD，请检查是否安装了AutoCAD！");
    EXPECT_THROW(cad.ActiveDocument(), CadError);

    available = true;
    cad.ConnectCad();
    EXPECT_FALSE(cad.Failed());
    EXPECT_EQ(&cad.ActiveDocument(), application->ActiveDocument());
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(ConnectCad, ALauncherThatThrowsCountsAsFailure)
{
    engine::RecordingUserPort messages;
    // A throwing launcher is handled like one that yields nothing: the failed flag is set and one
    // prompt is shown.
    CadConnection cad(messages, []() -> std::shared_ptr<CadApplication> { throw std::runtime_error("no display"); });
    cad.ConnectCad();
    EXPECT_TRUE(cad.Failed());
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(ConnectCad, ShowsTheWindowMaximisedAndTurnsLineweightDisplayOn)
{
    engine::RecordingUserPort messages;
    RecordingWindow window;
    auto application = std::make_shared<CadApplication>();
    application->SetWindow(&window);
    CadConnection cad(messages, application);
    cad.ConnectCad();

    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(window.windowState, 3);
    EXPECT_TRUE(application->Visible());
    // Connecting also sets LWDISPLAY to 1 in the active document.
    EXPECT_EQ(cad.ActiveDocument().GetVariable("LWDISPLAY"), HeaderValue(1));
    EXPECT_TRUE(messages.messages.empty());
}

TEST(ConnectCad, StartsANewDrawingWhenNoneIsOpen)
{
    engine::RecordingUserPort messages;
    auto application = std::make_shared<CadApplication>();
    // With no active document, connecting creates one and the connection follows it.
    application->CloseActiveDocument();
    CadConnection cad(messages, application);
    cad.ConnectCad();
    EXPECT_FALSE(cad.Failed());
    EXPECT_NE(application->ActiveDocument(), nullptr);
    EXPECT_EQ(&cad.ActiveDocument(), application->ActiveDocument());
}

struct LayerRow {
    const char* name;
    int color;
    std::optional<int> lineweight;
};
// Expected layers in SetLayer order: row i is layer number i + 1 and sits at Layers()[i + 1],
// after the default layer "0". The points row has no lineweight, so no lineweight call is expected
// for it.
const LayerRow kLayerTable[] = {
    { "道路中心线", 7, 25 },
    { "多段线", 7, 25 },
    { "桩号标注", 3, 20 },
    { "点", 2, std::nullopt },
    { "结构物", 6, 20 },
    { "结构物轴线", 3, 20 },
    { "桥盖梁垫石柱", 6, 20 },
    { "桥承台桩基", 5, 20 },
    { "桥轴线", 3, 20 },
    { "横断面线", 1, 20 },
    { "边框", 5, 35 },
    { "桥桩序号", 3, 20 },
    { "一览表表框", 3, 20 },
    { "一览表字体", 1, 20 },
};

TEST_F(CadConnectionTest, SetLayerMakesTheFourteenLayersAndLeavesTheLineweightOfPointsUnset)
{
    // Number 4 selects the fourth row, yet a single call creates all fourteen layers.
    cad.SetLayer(4);
    EXPECT_EQ(Doc().ActiveLayer(), "点");
    ASSERT_EQ(Doc().Layers().size(), 15u); // "0" and the fourteen
    for (std::size_t i = 0; i < std::size(kLayerTable); ++i) {
        const Layer& layer = *Doc().Layers()[i + 1];
        EXPECT_EQ(layer.name, kLayerTable[i].name);
        EXPECT_EQ(layer.color, kLayerTable[i].color) << layer.name;
        EXPECT_EQ(layer.lineweight, kLayerTable[i].lineweight) << layer.name;
    }
    EXPECT_EQ(Count("Layers.Add"), 14);
    EXPECT_EQ(Count("Layer.Color"), 14);
    EXPECT_EQ(Count("Layer.Lineweight"), 13);
    for (const CadCall& call : application->Log().Named("Layer.Lineweight"))
        EXPECT_NE(call.text, "点");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CadConnectionTest, SetLayerTwiceKeepsOneLayerPerNameAndReappliesColours)
{
    // `centre` stays valid and the count stays 15 after the second call. So layers are reused by
    // name, and colour and lineweight are set again from the table, undoing these edits.
    cad.SetLayer(1);
    Layer& centre = Doc().AddLayer("道路中心线");
    Doc().SetLayerColor(centre, 4);
    Doc().SetLayerLineweight(centre, 50);
    cad.SetLayer(2);
    EXPECT_EQ(Doc().Layers().size(), 15u);
    EXPECT_EQ(centre.color, 7);
    EXPECT_EQ(centre.lineweight, 25);
    EXPECT_EQ(Doc().ActiveLayer(), "多段线");
}

TEST_F(CadConnectionTest, SetLayerOutOfRangeShowsTheMessageAndKeepsTheCurrentLayer)
{
    cad.SetLayer(3);
    // 15 is outside 1 to 14, so a prompt is shown and the layer set by number 3 stays current.
    cad.SetLayer(15);
    EXPECT_EQ(Doc().ActiveLayer(), "桩号标注");
    EXPECT_EQ(Doc().Layers().size(), 15u);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, "提示");
    // rfind(..., 0) == 0 checks that the prompt starts with the list of allowed numbers.
    EXPECT_EQ(messages.messages[0].second.rfind("参数只能是1，2，3，4，5，6，7，8，9，10，11，12，13，14！", 0), 0u);
    EXPECT_NE(messages.messages[0].second.find("13，一览表边框图层，14代表一览表字体图层"), std::string::npos);

    // A fresh drawing and a wrong number: the layers exist all the same, the current one is "0".
    application->AddDocument();
    cad.ConnectCad();
    // Layers are made before the number is checked, so 0 still creates all fifteen but leaves "0"
    // current.
    cad.SetLayer(0);
    EXPECT_EQ(cad.ActiveDocument().Layers().size(), 15u);
    EXPECT_EQ(cad.ActiveDocument().ActiveLayer(), "0");
}

TEST_F(CadConnectionTest, SetTextStyleMakesBothStyles)
{
    // Either number creates both styles with the same font settings; the drawing ends with three
    // styles, the two named ones and one more.
    cad.SetTextStyle(2);
    EXPECT_EQ(Doc().ActiveTextStyle(), "线元表");
    const TextStyle* station = Doc().FindTextStyle("桩号标注");
    const TextStyle* table = Doc().FindTextStyle("线元表");
    ASSERT_TRUE(station && table);
    EXPECT_EQ(station->typeface, "txt");
    EXPECT_EQ(table->typeface, "宋体");
    for (const TextStyle* style : { station, table }) {
        EXPECT_FALSE(style->bold);
        EXPECT_FALSE(style->italic);
        EXPECT_EQ(style->charset, 1);
        EXPECT_EQ(style->pitchAndFamily, 17);
    }
    cad.SetTextStyle(1);
    EXPECT_EQ(Doc().ActiveTextStyle(), "桩号标注");
    cad.SetTextStyle(3);
    EXPECT_EQ(Doc().ActiveTextStyle(), "桩号标注");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
        std::make_pair(std::string("提示"), std::string("参数只能是1，2！1代表桩号文字，2代表线元表文字")));
    EXPECT_EQ(Doc().TextStyles().size(), 3u);
}

TEST_F(CadConnectionTest, SetDimStyle)
{
    cad.SetDimStyle(1);
    EXPECT_EQ(Doc().ActiveDimStyle(), "标注1DMS");
    const DimStyle* style = Doc().FindDimStyle("标注1DMS");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->arrowhead1Type, 6);
    EXPECT_EQ(style->arrowhead2Type, 6);
    EXPECT_EQ(style->dimensionLineColor, 3);
    EXPECT_EQ(style->verticalTextPosition, 1);
    // Checks the whole log after connecting, in order: add, CopyFrom, four property sets, then
    // activation. Any extra or reordered call fails the test.
    const std::vector<std::string> expected { "DimStyles.Add", "DimStyle.CopyFrom", "DimStyle.Arrowhead1Type",
        "DimStyle.Arrowhead2Type", "DimStyle.DimensionLineColor", "DimStyle.VerticalTextPosition", "ActiveDimStyle" };
    std::vector<std::string> names;
    for (const CadCall& call : application->Log().Calls())
        names.push_back(call.name);
    EXPECT_EQ(names, expected);

    // Number 2 is refused with this prompt and adds no style.
    cad.SetDimStyle(2);
    EXPECT_EQ(messages.messages.back(),
        std::make_pair(std::string("提示"), std::string("参数只能是1，2，3，4！1代表道1DMS")));
    EXPECT_EQ(Doc().DimStyles().size(), 2u);
}

TEST_F(CadConnectionTest, PrimitivesDrawOnTheCurrentLayer)
{
    cad.SetLayer(4);
    // The XY methods take (north, east) and store (east, north), so DrawPointXY(100, 200) lands at
    // (200, 100). DrawPoint takes its vertex as given, and new entities take the current layer
    // with colour by layer.
    Entity& point = cad.DrawPointXY(100, 200);
    EXPECT_EQ(point.layer, "点");
    EXPECT_EQ(point.color, kColorByLayer);
    EXPECT_EQ(point.As<Point>()->position, (Vertex { 200, 100, 0 }));
    EXPECT_EQ(cad.DrawPoint({ 1, 2, 3 }).As<Point>()->position, (Vertex { 1, 2, 3 }));
    cad.SetLayer(1);
    Entity& circle = cad.DrawCircleXY(5, 6, 1.5);
    EXPECT_EQ(circle.layer, "道路中心线");
    EXPECT_EQ(circle.As<Circle>()->centre, (Vertex { 6, 5, 0 }));
    EXPECT_EQ(circle.As<Circle>()->radius, 1.5);
    const Line* line = cad.DrawLineXY(1, 2, 3, 4).As<Line>();
    EXPECT_EQ(line->start, (Vertex { 2, 1, 0 }));
    EXPECT_EQ(line->end, (Vertex { 4, 3, 0 }));
    EXPECT_EQ(Doc().ModelSpace().Entities().size(), 4u);
}

TEST_F(CadConnectionTest, DrawPolylineNeedsAnEvenCount)
{
    Entity* three = cad.DrawPolyline({ 0, 0, 10, 0, 10, 5 });
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->As<Polyline>()->vertices.size(), 3u);
    EXPECT_EQ(three->As<Polyline>()->vertices[2], (Polyline::Vertex2 { 10, 5 }));

    // An odd count draws nothing, returns null and prompts with an empty title; the one entity
    // left is the earlier polyline.
    EXPECT_EQ(cad.DrawPolyline({ 0, 0, 10, 0, 10 }), nullptr);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, ""); // the application's own title
    EXPECT_EQ(messages.messages[0].second, "数组元素个数必须为偶数！");
    EXPECT_EQ(Doc().ModelSpace().Entities().size(), 1u);
}

TEST_F(CadConnectionTest, DrawArcXYAngles)
{
    struct Case {
        double c;
        double start;
        double end;
    };
    // Radius |c| about (Y, X); c > 0 from pi − e to pi − d, otherwise from 2pi − d to 2pi − e.
    const Case cases[] = {
        { -10, kTwoPi - 0.5, kTwoPi - 1.0 },
        { 10, kPi - 1.0, kPi - 0.5 },
    };
    for (const Case& c : cases) {
        // The arguments are north 100, east 50, then c, d = 0.5 and e = 1.0; the centre is stored
        // as (east, north).
        const Arc* arc = cad.DrawArcXY(100, 50, c.c, 0.5, 1.0).As<Arc>();
        EXPECT_EQ(arc->centre, (Vertex { 50, 100, 0 }));
        EXPECT_EQ(arc->radius, 10);
        EXPECT_DOUBLE_EQ(arc->startAngle, c.start) << c.c;
        EXPECT_DOUBLE_EQ(arc->endAngle, c.end) << c.c;
    }
    // A zero c gives no radius and throws.
    EXPECT_THROW(cad.DrawArcXY(0, 0, 0, 0.5, 1.0), CadError);
}

TEST_F(CadConnectionTest, DrawLinePolarAndLineAcross)
{
    // Azimuth 0 (north): a negative length ends 3 m south of the point.
    const Line* back = cad.DrawLinePolar(100, 50, 0, -3).As<Line>();
    EXPECT_EQ(back->start, (Vertex { 50, 100, 0 }));
    EXPECT_NEAR(back->end.x, 50, 1e-12);
    EXPECT_NEAR(back->end.y, 97, 1e-12);
    // Azimuth pi/2 (east), length 2.
    const Line* east = cad.DrawLinePolar(100, 50, kPi / 2, 2).As<Line>();
    EXPECT_NEAR(east->end.x, 52, 1e-12);
    EXPECT_NEAR(east->end.y, 100, 1e-12);

    // Across a route heading north: azimuth pi/2, 3 m to the east and 4 m to the west.
    const Polyline* across = cad.DrawLineAcross(100, 50, kPi / 2, 3, 4)->As<Polyline>();
    ASSERT_EQ(across->vertices.size(), 2u);
    EXPECT_NEAR(across->vertices[0].x, 53, 1e-12);
    EXPECT_NEAR(across->vertices[0].y, 100, 1e-12);
    EXPECT_NEAR(across->vertices[1].x, 46, 1e-12);
    EXPECT_NEAR(across->vertices[1].y, 100, 1e-12);
}

TEST_F(CadConnectionTest, TextOperationsAlignRotateAndMove)
{
    cad.SetLayer(3);
    cad.SetTextStyle(1);
    const double a = 0.3;
    struct Case {
        const char* name;
        // Each text method is held as a pointer, so one loop checks all four with the same
        // arguments (north −7.5, east 10, angle 0.3, height 4).
        Entity& (CadConnection::*draw)(std::string_view, double, double, double, double);
        TextAlignment alignment;
        double rotation;
    };
    // The stored rotation is a base angle minus the given angle: 2pi for left, middle left and
    // middle centre, and 3pi/2 for bottom centre.
    const Case cases[] = {
        { "left", &CadConnection::DrawText, TextAlignment::Left, 6.28318530717958 - a },
        { "bottom centre", &CadConnection::DrawTextBottomCenter, TextAlignment::BottomCenter, 4.712388980384685 - a },
        { "middle left", &CadConnection::DrawTextMiddleLeft, TextAlignment::MiddleLeft, 6.28318530717958 - a },
        { "middle centre", &CadConnection::DrawTextMiddleCenter, TextAlignment::MiddleCenter, 6.28318530717958 - a },
    };
    for (const Case& c : cases) {
        application->Log().Clear();
        Entity& entity = (cad.*c.draw)("K1+234.000", -7.5, 10, a, 4);
        const Text* text = entity.As<Text>();
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(text->alignment, c.alignment) << c.name;
        EXPECT_EQ(text->rotation, c.rotation) << c.name;
        EXPECT_EQ(text->height, 4) << c.name;
        EXPECT_EQ(text->alignmentPoint, (Vertex { 10, -7.5, 0 })) << c.name;
        EXPECT_EQ(text->position, (Vertex { 10, -7.5, 0 })) << c.name;
        EXPECT_EQ(text->style, "桩号标注") << c.name;
        EXPECT_EQ(entity.layer, "桩号标注") << c.name;
        // AddText at the origin, [Alignment], Rotation, Move to the target, Update.
        std::vector<std::string> names;
        for (const CadCall& call : application->Log().Calls())
            names.push_back(call.name);
        std::vector<std::string> expected { "AddText", "Rotation", "Move", "Update" };
        // Left needs no Alignment call, so only the other alignments log one, right after AddText.
        if (c.alignment != TextAlignment::Left)
            expected.insert(expected.begin() + 1, "Alignment");
        EXPECT_EQ(names, expected) << c.name;
        // AddText is logged with x, y, z and then the height.
        EXPECT_EQ(application->Log().Calls()[0].values, (std::vector<double> { 0, 0, 0, 4 })) << c.name;
    }
}

TEST_F(CadConnectionTest, AddTableTextFillsOneBlock)
{
    // Table texts go into the block "线元要素表" and never into model space. Blocks.Add is logged for
    // both calls yet only one block exists, so the second finds it by name; each text is
    // middle-centred with rotation 2pi for angle 0.
    cad.AddTableText("线元要素一览表", 15, 155, 0, 10);
    cad.AddTableText("序号", -7.5, 10, 0, 4);
    ASSERT_EQ(Doc().Blocks().size(), 1u);
    const Block& block = *Doc().Blocks()[0];
    EXPECT_EQ(block.Name(), "线元要素表");
    ASSERT_EQ(block.Entities().size(), 2u);
    const Text* second = block.Entities()[1].As<Text>();
    EXPECT_EQ(second->text, "序号");
    EXPECT_EQ(second->alignment, TextAlignment::MiddleCenter);
    EXPECT_EQ(second->alignmentPoint, (Vertex { 10, -7.5, 0 }));
    EXPECT_EQ(second->rotation, kTwoPi);
    EXPECT_TRUE(Doc().ModelSpace().Entities().empty());
    EXPECT_EQ(Count("Blocks.Add"), 2);
}

TEST_F(CadConnectionTest, PlaceBlockTurnsTheReference)
{
    EXPECT_THROW(cad.PlaceBlock(0, 0, 0, "公里标"), CadError);
    Block& marker = Doc().AddBlock({}, "公里标");
    marker.AddLine({ 0, 0, 0 }, { 0, 10, 0 });
    Entity& reference = cad.PlaceBlock(1000, 500, 0.25, "公里标");
    const BlockReference* insert = reference.As<BlockReference>();
    EXPECT_EQ(insert->position, (Vertex { 500, 1000, 0 }));
    // The insert rotation is −pi/2 minus the given angle, the position swaps to (east, north), and
    // all scales are 1.
    EXPECT_EQ(insert->rotation, -1.570796326794895 - 0.25);
    EXPECT_EQ(insert->scaleX, 1);
    EXPECT_EQ(insert->scaleY, 1);
    EXPECT_EQ(insert->scaleZ, 1);
    EXPECT_EQ(application->Log().Calls().back().name, "Update");
}

TEST_F(CadConnectionTest, HandleListText)
{
    // Each handle is written as upper-case hex inside (handent "…"), and handles are joined by a
    // carriage return with none after the last; no entities give an empty string.
    EXPECT_EQ(CadConnection::HandleListText({}), "");
    Entity& a = cad.DrawPoint({});
    Entity& b = cad.DrawPoint({});
    char first[16];
    char second[16];
    std::snprintf(first, sizeof first, "%llX", static_cast<unsigned long long>(a.handle));
    std::snprintf(second, sizeof second, "%llX", static_cast<unsigned long long>(b.handle));
    EXPECT_EQ(CadConnection::HandleListText({ &a }), std::string("(handent \"") + first + "\")");
    EXPECT_EQ(CadConnection::HandleListText({ &a, &b }),
        std::string("(handent \"") + first + "\")\r(handent \"" + second + "\")");
    EXPECT_NE(a.handle, b.handle);
}

TEST_F(CadConnectionTest, OffsetCopiesLinesAndArcs)
{
    // Table rules: a horizontal line offset by −15 goes down, a vertical one offset by 20 goes right.
    Entity& horizontal = Doc().ModelSpace().AddLine({ 0, 0, 0 }, { 310, 0, 0 });
    // Offset sign: on the horizontal line −15 moves it down, and on the vertical line drawn
    // downward 20 moves it right.
    const Line* down = Doc().Offset(horizontal, -15).As<Line>();
    EXPECT_EQ(down->start, (Vertex { 0, -15, 0 }));
    EXPECT_EQ(down->end, (Vertex { 310, -15, 0 }));
    Entity& vertical = Doc().ModelSpace().AddLine({ 0, 0, 0 }, { 0, -45, 0 });
    const Line* right = Doc().Offset(vertical, 20).As<Line>();
    EXPECT_EQ(right->start, (Vertex { 20, 0, 0 }));
    EXPECT_EQ(right->end, (Vertex { 20, -45, 0 }));

    Entity& arc = cad.DrawArcXY(0, 0, 100, 0.1, 0.2);
    Doc().SetColor(arc, 1);
    const Entity& outer = Doc().Offset(arc, 7.5);
    EXPECT_EQ(outer.As<Arc>()->radius, 107.5);
    EXPECT_EQ(outer.color, 1);
    // An arc offset changes only the radius and keeps the colour. Offset −100 on radius 100
    // (radius 0), offset 0 and a point all throw.
    EXPECT_EQ(Doc().Offset(arc, -7.5).As<Arc>()->radius, 92.5);
    EXPECT_THROW(Doc().Offset(arc, -100), CadError);
    EXPECT_THROW(Doc().Offset(arc, 0), CadError);
    EXPECT_THROW(Doc().Offset(cad.DrawPoint({}), 1), CadError);

    // A copy of a block's line stays in the block.
    Block& table = Doc().AddBlock({}, "线元要素表");
    Entity& rule = table.AddLine({ 0, 0, 0 }, { 310, 0, 0 });
    Doc().Offset(rule, -30);
    EXPECT_EQ(table.Entities().size(), 2u);
    // Eight attempts, five successes: both lines, two arc copies and the block rule.
    EXPECT_EQ(Count("Offset"), 5); // the failed ones add nothing
}

TEST_F(CadConnectionTest, HatchBoundedByAnArcAndALine)
{
    Block& marker = Doc().AddBlock({}, "公里标");
    EXPECT_EQ(&Doc().AddBlock({ 5, 5, 0 }, "公里标"), &marker); // returned, not replaced
    const Entity& arc = marker.AddArc({ 0, 11.5, 0 }, 2.5, kPi / 2, 3 * kPi / 2);
    const Entity& line = marker.AddLine({ 0, 9, 0 }, { 0, 14, 0 });
    Entity& hatch = marker.AddHatch(0, "SOLID", true);
    // Loop edges keep the order of the given entities, arc then line; Evaluate sets the evaluated
    // flag, and Regen reaches the window once.
    Doc().AppendOuterLoop(hatch, { &arc, &line });
    Doc().Evaluate(hatch);
    const Hatch* shape = hatch.As<Hatch>();
    ASSERT_EQ(shape->loops.size(), 1u);
    ASSERT_EQ(shape->loops[0].edges.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<HatchArcEdge>(shape->loops[0].edges[0]));
    EXPECT_TRUE(std::holds_alternative<HatchLineEdge>(shape->loops[0].edges[1]));
    EXPECT_TRUE(shape->evaluated);
    Doc().Regen();
    EXPECT_EQ(window.regens, 1);
}

TEST_F(CadConnectionTest, ApplicationCallsReachTheWindow)
{
    application->ZoomExtents();
    // ZoomCenter is logged with the centre's x, y and z, then the size.
    application->ZoomCenter({ 1, 2, 0 }, 30);
    application->Update();
    EXPECT_EQ(window.zoomExtents, 1);
    const auto zoom = application->Log().Named("ZoomCenter");
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_EQ(zoom[0].values, (std::vector<double> { 1, 2, 0, 30 }));
    EXPECT_EQ(Count("Update"), 1);
}

std::ptrdiff_t Letters(const std::string& text)
{
    // Counts ASCII letters. isalpha on unsigned char avoids negative arguments from UTF-8 bytes,
    // and in the default C locale those bytes are not letters, so Chinese text counts 0.
    return std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

// Users read these texts after "平面图绘制中断：" and the like: apart from a file path they are Chinese.
TEST_F(CadConnectionTest, ErrorTextsAreChineseApartFromPaths)
{
    // A folder per process under the test temp dir keeps concurrent runs from sharing files.
    const std::filesystem::path folder
        = std::filesystem::path(::testing::TempDir()) / ("error-texts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // A non-empty directory named like a drawing, so SaveAs to that path is expected to throw.
    std::filesystem::create_directories(folder / "blocked.dxf" / "inside");
    {
        // A DXF cut off inside its entities section, so reading it is expected to fail.
        std::ofstream(folder / "cut.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n";
    }
    Entity& arc = cad.DrawArcXY(0, 0, 100, 0.1, 0.2);
    Entity& point = cad.DrawPoint({});
    // Each case pairs a path the message must contain with a call expected to throw CadError. That
    // path is erased before letters are counted, and an empty path means the whole message must be
    // letter-free.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        { "", [&] { cad.DrawArcXY(0, 0, 0, 0.5, 1.0); } },
        { "", [&] { cad.DrawCircleXY(0, 0, -1); } },
        { "", [&] { cad.DrawText("K0", 0, 0, 0, 0); } },
        { "", [&] { cad.DrawPointXY(std::nan(""), 0); } },
        { "",
            [&] {
                // Three numbers for a two-dimensional polyline give an odd count.
                Doc().ModelSpace().AddLightWeightPolyline({ 0, 0, 1 });
            } },
        { "", [&] { cad.PlaceBlock(0, 0, 0, "公里标"); } },
        { "", [&] { Doc().Offset(arc, -100); } },
        { "", [&] { Doc().Offset(arc, 0); } },
        { "", [&] { Doc().Offset(point, 1); } },
        { "", [&] { Doc().SetColor(arc, 999); } },
        { (folder / "missing.dxf").string(), [&] { cad.ReopenDrawing(folder / "missing.dxf"); } },
        { (folder / "cut.dxf").string(), [&] { cad.ReopenDrawing(folder / "cut.dxf"); } },
        { (folder / "blocked.dxf").string(), [&] { cad.SaveAs(folder / "blocked.dxf"); } },
        { (folder / "none" / "x.dxf").string(), [&] { cad.SaveAs(folder / "none" / "x.dxf"); } },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            cases[i].second();
            ADD_FAILURE() << "no error";
        } catch (const CadError& error) {
            std::string text = error.what();
            if (!cases[i].first.empty()) {
                const std::size_t at = text.find(cases[i].first);
                ASSERT_NE(at, std::string::npos) << text;
                text.erase(at, cases[i].first.size());
            }
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(Letters(text), 0) << error.what();
        }
    }
    // This connection was never connected, since its launcher yields no application; both calls
    // must still throw letter-free texts.
    CadConnection unconnected(messages, [] { return nullptr; });
    for (const auto& call : std::vector<std::function<void()>> {
             [&] { unconnected.ActiveDocument(); }, [&] { unconnected.ReopenDrawing(folder / "cut.dxf"); } }) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const CadError& error) {
            const std::string text = error.what();
            EXPECT_EQ(Letters(text), 0) << text;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST_F(CadConnectionTest, ReopenReplacesTheDocument)
{
    const std::filesystem::path folder
        = std::filesystem::path(::testing::TempDir()) / ("平面图重开-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "平面图【测试】.dxf";

    cad.SetLayer(1);
    cad.DrawLineXY(0, 0, 10, 10);
    cad.SaveAs(path);
    // Only the address is kept, to show that re-opening yields a new document object.
    Document* before = &cad.ActiveDocument();
    cad.DrawLineXY(0, 0, 20, 20); // not saved

    cad.ReopenDrawing(path);
    EXPECT_NE(&cad.ActiveDocument(), before);
    EXPECT_EQ(&cad.ActiveDocument(), application->ActiveDocument());
    // One line is left, because the unsaved second one is gone; the current layer comes back from
    // the file.
    EXPECT_EQ(cad.ModelSpace().Entities().size(), 1u);
    EXPECT_EQ(cad.ActiveDocument().Path(), path);
    EXPECT_EQ(cad.ActiveDocument().ActiveLayer(), "道路中心线");
    cad.DrawPointXY(1, 1); // later primitives go into the re-opened drawing
    EXPECT_EQ(cad.ModelSpace().Entities().size(), 2u);
    EXPECT_EQ(Count("Close"), 1);
    EXPECT_EQ(Count("Documents.Open"), 1);

    // A file that cannot be read leaves the open drawing as it is.
    Document* open = &cad.ActiveDocument();
    // The missing file is detected before anything is closed: the document and its entities stay
    // the same, and Close is still logged once.
    EXPECT_THROW(cad.ReopenDrawing(folder / "missing.dxf"), CadError);
    EXPECT_EQ(&cad.ActiveDocument(), open);
    EXPECT_EQ(cad.ModelSpace().Entities().size(), 2u);
    EXPECT_EQ(Count("Close"), 1);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace qv::drawing
