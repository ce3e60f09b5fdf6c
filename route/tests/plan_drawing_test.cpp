// The plan drawing on small routes: spiral vertices, the station marks around ±1000, what a
// straight–spiral–arc–spiral–straight route puts into the drawing, and the table block.
#include "route/plan_drawing.h"

#include "files/text_file.h"
#include "tests/support/golden.h"
#include "tests/support/project_builder.h"
#include "ui/fs_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace qv::route {
namespace {

using drawing::Entity;

/// A project on disk with the given element lines, an engine on it and a headless CAD application.
struct PlanFixture {
    explicit PlanFixture(const QStringList& elements)
        : mxk(engineMessages), application(std::make_shared<drawing::CadApplication>()), cad(cadMessages, application)
    {
        const QString folder = testsupport::MakeProject(
            root.Path(), QStringLiteral("P"), { { QStringLiteral("平曲线参数.txt"), elements } });
        mxk.SetParameterFolder(ui::ToFsPath(folder + QStringLiteral("/参数文件")));
    }

    PlanDrawingStatus Draw(const PlanDrawingOptions& options)
    {
        engine::NullProgress progress;
        return DrawPlan(options, mxk, cad, planMessages, progress);
    }

    drawing::Document& Document() { return *application->ActiveDocument(); }
    const std::deque<Entity>& Model() { return Document().ModelSpace().Entities(); }

    template <class T>
    std::vector<const Entity*> All(const std::deque<Entity>& entities)
    {
        std::vector<const Entity*> out;
        for (const Entity& e : entities)
            if (e.As<T>())
                out.push_back(&e);
        return out;
    }
    /// The model-space texts, by content.
    std::map<std::string, const Entity*> Texts()
    {
        std::map<std::string, const Entity*> out;
        for (const Entity* e : All<drawing::Text>(Model()))
            out[e->As<drawing::Text>()->text] = e;
        return out;
    }

    testsupport::TempDataRoot root;
    engine::RecordingUserPort engineMessages;
    engine::RecordingUserPort cadMessages;
    engine::RecordingUserPort planMessages;
    engine::Mxk mxk;
    std::shared_ptr<drawing::CadApplication> application;
    drawing::CadConnection cad;
};

// A straight heading north from (1000, 2000) to station 10.4, then a spiral to radius 500.
const QStringList kStraightSpiral = { "0,10.4,1000,2000,0,0,0", "10.4,50,1010.4,2000,0,0,500" };

TEST(PlanDrawing, SpiralHasAVertexPerWholeMetreAndTheEndTwice)
{
    PlanFixture f(kStraightSpiral);
    const engine::ElementRecord spiral { 10.4, 50, 1010.4, 2000, 0, 0, 500 };
    const std::vector<double> v = SpiralVertices(f.mxk, spiral, 0);
    // Stored start, 11 … 50, then 50 again: 42 vertices, 2·(50 − 10) + 4 doubles.
    ASSERT_EQ(v.size(), 84u);
    EXPECT_DOUBLE_EQ(v[0], 2000); // drawing x = Y0
    EXPECT_DOUBLE_EQ(v[1], 1010.4); // drawing y = X0
    f.mxk.PointAtStation(11, 0, 90);
    EXPECT_DOUBLE_EQ(v[2], f.mxk.centrePoint().y);
    EXPECT_DOUBLE_EQ(v[3], f.mxk.centrePoint().x);
    f.mxk.PointAtStation(50, 0, 90);
    EXPECT_DOUBLE_EQ(v[80], f.mxk.centrePoint().y);
    EXPECT_DOUBLE_EQ(v[81], f.mxk.centrePoint().x);
    EXPECT_EQ(v[82], v[80]);
    EXPECT_EQ(v[83], v[81]);
    // An edge starts at the alignment's own offset point at KS, not at the stored start.
    const std::vector<double> left = SpiralVertices(f.mxk, spiral, -7.5);
    ASSERT_EQ(left.size(), 84u);
    EXPECT_NEAR(left[0], 2000 - 7.5, 1e-9);
    EXPECT_NEAR(left[1], 1010.4, 1e-9);
}

TEST(PlanDrawing, MarkTexts)
{
    struct Case {
        double station;
        const char* kilometre;
        const char* hundred;
    };
    const Case cases[] = { { 1000, "K1", "0" }, { -1000, "-K1", "0" }, { 12000, "K12", "0" }, { 900, "K0", "9" },
        { -300, "-K0", "3" }, { 1300, "K1", "3" }, { -2700, "-K2", "7" } };
    for (const Case& c : cases) {
        EXPECT_EQ(KilometreText(c.station, "K"), c.kilometre) << c.station;
        EXPECT_EQ(HundredDigit(c.station), c.hundred) << c.station;
    }
}

/// Lines of length `length` (m) in the model space that start at the centre point of `station`.
int TicksAt(PlanFixture& f, double station, double length)
{
    f.mxk.PointAtStation(station, 0, 90);
    const double x = f.mxk.centrePoint().y, y = f.mxk.centrePoint().x;
    int n = 0;
    for (const Entity* e : f.All<drawing::Line>(f.Model())) {
        const auto* line = e->As<drawing::Line>();
        const double l = std::hypot(line->end.x - line->start.x, line->end.y - line->start.y);
        n += std::abs(line->start.x - x) < 1e-6 && std::abs(line->start.y - y) < 1e-6 && std::abs(l - length) < 1e-6;
    }
    return n;
}

TEST(PlanDrawing, StationMarksAroundPlusAndMinusOneKilometre)
{
    // A straight heading east from station −1100 to 1100.
    PlanFixture f({ "-1100,1100,5000,7000,90,0,0" });
    PlanDrawingOptions options;
    options.labels = false;
    options.table = false;
    ASSERT_EQ(f.Draw(options), PlanDrawingStatus::Drawn);

    EXPECT_EQ(TicksAt(f, 990, 1), 1);
    EXPECT_EQ(TicksAt(f, -990, 1), 1);
    EXPECT_EQ(TicksAt(f, 900, 2), 1);
    EXPECT_EQ(TicksAt(f, 1000, 1) + TicksAt(f, 1000, 2), 0);
    auto texts = f.Texts();
    ASSERT_TRUE(texts.count("K1"));
    ASSERT_TRUE(texts.count("-K1"));
    ASSERT_TRUE(texts.count("9"));
    ASSERT_TRUE(texts.count("3"));
    const auto* k1 = texts["K1"]->As<drawing::Text>();
    EXPECT_EQ(k1->alignment, drawing::TextAlignment::BottomCenter);
    EXPECT_DOUBLE_EQ(k1->height, 5);
    // The kilometre text stands W + 4 + t = 9 m right of the centre line (south of an eastward
    // route), the marker block at the centre point.
    EXPECT_NEAR(k1->alignmentPoint.x, 7000 + 1000 + 1100, 1e-6);
    EXPECT_NEAR(k1->alignmentPoint.y, 5000 - 9, 1e-6);
    int markers = 0;
    for (const Entity* e : f.All<drawing::BlockReference>(f.Model())) {
        const auto* ref = e->As<drawing::BlockReference>();
        markers += ref->name == kKilometreBlockName;
        if (std::abs(ref->position.x - 9100) < 1e-6) {
            EXPECT_NEAR(ref->position.y, 5000, 1e-6);
        }
    }
    EXPECT_EQ(markers, 3); // −1000, 0, 1000

    PlanFixture noTicks({ "-1100,1100,5000,7000,90,0,0" });
    options.ticks = false;
    ASSERT_EQ(noTicks.Draw(options), PlanDrawingStatus::Drawn);
    EXPECT_EQ(TicksAt(noTicks, 990, 1), 0);
    EXPECT_EQ(TicksAt(noTicks, 900, 2), 1);
}

// Straight, spiral in, arc to the right, spiral out, straight (consistent coordinates).
const QStringList kSmallRoute = {
    "0,100,3000,5000,45,0,0",
    "100,160,3070.710678,5070.710678,45,0,300",
    "160,260,3110.634342,5116.286659,50.4345,300,300",
    "260,320,3142.853389,5210.168549,69.2208,300,0",
    "320,400,3159.113233,5267.784098,75.0000,0,0",
};

/// The golden plan drawing of the small route, 7.5 m to each edge, the other options as the screen
/// starts with them (the command-line test compares with it too).
constexpr const char* kSmallRoutePlan = "plan_small_route.dxf";

TEST(PlanDrawing, SmallRouteDrawsElementsEdgesLabelsAndTable)
{
    PlanFixture f(kSmallRoute);
    PlanDrawingOptions options;
    options.width = 7.5;
    ASSERT_EQ(f.Draw(options), PlanDrawingStatus::Drawn);
    EXPECT_TRUE(f.planMessages.messages.empty());
    // The CAD screen is refreshed and zoomed after every element, then before the marks, after the
    // table's definition and after its insertion; the viewports regenerate once (marker block).
    const drawing::CallLog& log = f.application->Log();
    const auto updates = log.Named("Update");
    EXPECT_EQ(
        std::count_if(updates.begin(), updates.end(), [](const drawing::CadCall& c) { return c.handle == 0; }), 5);
    EXPECT_EQ(log.Named("ZoomExtents").size(), 5u + 3);
    EXPECT_EQ(log.Named("Regen").size(), 1u);

    // Every element, edge, label, mark, block and table cell where it belongs: the saved drawing.
    const std::filesystem::path saved = ui::ToFsPath(f.root.Path()) / "plan.dxf";
    f.cad.SaveAs(saved);
    QV_EXPECT_GOLDEN(files::ReadBytes(saved).bytes, std::filesystem::path(QV_TEST_DATA_DIR) / kSmallRoutePlan);
}

TEST(PlanDrawing, WidthZeroDrawsNoEdgesAndClearedTableIsDefinedOnly)
{
    PlanFixture f(kSmallRoute);
    PlanDrawingOptions options;
    options.table = false;
    ASSERT_EQ(f.Draw(options), PlanDrawingStatus::Drawn);
    EXPECT_EQ(f.All<drawing::Arc>(f.Model()).size(), 1u);
    int spirals = 0;
    for (const Entity* e : f.All<drawing::Polyline>(f.Model()))
        spirals += e->color == 5;
    EXPECT_EQ(spirals, 2);
    EXPECT_NE(f.Document().FindBlock(kElementTableBlockName), nullptr);
    for (const Entity* e : f.All<drawing::BlockReference>(f.Model()))
        EXPECT_NE(e->As<drawing::BlockReference>()->name, kElementTableBlockName);
}

TEST(PlanDrawing, StopsWithAMessageWithoutElementsOrWhenAnOffsetCannotBeDrawn)
{
    PlanFixture empty({});
    EXPECT_EQ(empty.Draw({}), PlanDrawingStatus::NoElements);
    ASSERT_EQ(empty.planMessages.messages.size(), 1u);
    EXPECT_EQ(empty.planMessages.messages[0].second, "请检查项目的平曲线参数！");
    EXPECT_TRUE(empty.application->Log().Named("Visible").empty()); // never connected

    // A half width larger than the arc radius has no inner edge: the drawing stops and says so.
    PlanFixture tight(kSmallRoute);
    PlanDrawingOptions options;
    options.width = 400;
    EXPECT_EQ(tight.Draw(options), PlanDrawingStatus::Failed);
    ASSERT_EQ(tight.planMessages.messages.size(), 1u);
    EXPECT_EQ(tight.planMessages.messages[0].first, "错误提示");
}

TEST(PlanDrawing, RefusesAMistypedStationBeforeDrawingNamingTheElement)
{
    const struct {
        QStringList elements;
        std::string message;
    } cases[] = {
        { { "0,100000000,1000,2000,0,0,0" },
            "第1个线元（K0+000～K100000+000）使平面图的十米桩超过100000个，请检查它的桩号！" },
        { { "0,100,1000,2000,0,0,0", "100,1e17,1100,2000,0,0,0" },
            "第2个线元（K0+100～K100000000000000+000）使平面图的十米桩超过100000个，请检查它的桩号！" },
        { { "-1e8,100,1000,2000,0,0,0", "100,200,1100,2000,0,0,0" },
            "第1个线元（-K100000+000～K0+100）使平面图的十米桩超过100000个，请检查它的桩号！" },
        { { "0,100,1000,2000,0,0,0", "100,20100,1100,2000,0,0,500" },
            "第2个线元（K0+100～K20+100）是长于10000米的缓和曲线，请检查它的桩号！" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        PlanFixture f(c.elements);
        EXPECT_EQ(f.Draw({}), PlanDrawingStatus::Oversized);
        ASSERT_EQ(f.planMessages.messages.size(), 1u);
        EXPECT_EQ(f.planMessages.messages[0], std::make_pair(std::string("错误提示"), c.message));
        EXPECT_TRUE(f.application->Log().Named("Visible").empty()); // never connected, nothing drawn
    }
}

} // namespace
} // namespace qv::route
