// 批量成图 of the 3D screen and 展点 of the inverse screen, on a straight route and a headless CAD
// application.
#include "route/batch_drawing_3d.h"
#include "route/plot_points.h"

#include "drawing/dxf.h"
#include "tests/support/fake_services.h"
#include "tests/support/project_builder.h"
#include "ui/fs_path.h"

#include <gtest/gtest.h>

namespace qv::route {
namespace {

using drawing::Entity;

// The first coordinate of each point (1003) ends up as the drawing's second value and the second
// (2010) as its first, as the saved DXF check below shows.
const std::vector<MeasuredPoint> kPoints = { { "P1", 1003, 2010, 4.75 }, { "P2", 995.5, 2050.25, 5.5 } };

/// A straight route heading east from (X 1000, Y 2000), stations 0 to 100.
struct DrawingFixture {
    // Members are built in declaration order, so the temp root, engineMessages and application
    // exist before the project, mxk and cad are made from them.
    DrawingFixture() : mxk(engineMessages), cad(cadMessages, application)
    {
        // The single route record is the straight from station 0 to 100 that the fixture comment
        // describes.
        const QString folder = testsupport::MakeProject(
            root.Path(), QStringLiteral("P"), { { QStringLiteral("平曲线参数.txt"), { "0,100,1000,2000,90,0,0" } } });
        // The engine reads the route from the project's 参数文件 folder, and the plan drawing path is
        // in 计算结果.
        mxk.SetParameterFolder(ui::ToFsPath(folder + QStringLiteral("/参数文件")));
        plan = ui::ToFsPath(folder + QStringLiteral("/计算结果/平面图【P】.dxf"));
    }
    BatchDrawingOutcome Run(const BatchDrawingRequest& request)
    {
        return RunBatchDrawing(request, mxk, cad, user, progress);
    }
    PlotPointsEnd Plot() { return PlotPoints(kPoints, plan, cad, user, progress); }
    const std::deque<Entity>& Model() { return application->ActiveDocument()->ModelSpace().Entities(); }
    template <class T>
    std::vector<const T*> All()
    {
        // Keeps only the model entities of type T, in drawing order.
        std::vector<const T*> out;
        for (const Entity& e : Model())
            if (const T* shape = e.As<T>())
                out.push_back(shape);
        return out;
    }

    testsupport::TempDataRoot root;
    engine::RecordingUserPort engineMessages;
    engine::RecordingUserPort cadMessages;
    testsupport::FakeMessageService messages;
    testsupport::FakeLauncher launcher;
    ui::WindowUserPort user { messages, launcher };
    engine::Mxk mxk;
    std::shared_ptr<drawing::CadApplication> application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad;
    std::filesystem::path plan;
    engine::RecordingProgress progress;
};

TEST(BatchDrawing3d, PolylineThroughTheRangeAndLabelsWhenAsked)
{
    DrawingFixture f;
    BatchDrawingRequest request { 0, 25, 2, 10, false, "K" };
    const BatchDrawingOutcome outcome = f.Run(request);
    EXPECT_EQ(outcome.end, BatchDrawingOutcome::End::Drawn);
    EXPECT_EQ(f.messages.Texts(), QStringList { QStringLiteral("批量展图已经完毕，请自行查看！") });
    // End 25 is not a multiple of the step 10, so the last station drawn is 20.
    EXPECT_EQ(outcome.lastStation, 20);
    const auto polylines = f.All<drawing::Polyline>();
    ASSERT_EQ(polylines.size(), 1u);
    // Stations 0, 10, 20 with offset 2 to the right of an eastward route (2 m south).
    using V = drawing::Polyline::Vertex2;
    EXPECT_EQ(polylines[0]->vertices, (std::vector<V> { { 2000, 998 }, { 2010, 998 }, { 2020, 998 } }));
    EXPECT_EQ(f.Model().front().layer, "多段线");
    EXPECT_TRUE(f.All<drawing::Text>().empty());

    // A fresh fixture, so the labelled run's entities do not mix with the first run's.
    DrawingFixture labelled;
    request.labelStations = true;
    labelled.Run(request);
    const auto texts = labelled.All<drawing::Text>();
    ASSERT_EQ(texts.size(), 3u);
    // The middle label is station 10, written with the "K" prefix.
    EXPECT_EQ(texts[1]->text, "K0+010");
    EXPECT_EQ(texts[1]->alignment, drawing::TextAlignment::MiddleLeft);
    EXPECT_DOUBLE_EQ(texts[1]->height, 2);
    EXPECT_EQ(labelled.All<drawing::Line>().size(), 3u); // the 1 m ticks
    // Every station is computed first (算) and then drawn (图), each pass announcing its count.
    EXPECT_EQ(labelled.progress.lines,
        (std::vector<std::string> { "start 3", "1 K0+000.000算", "2 K0+010.000算", "3 K0+020.000算", "pass 3",
            "1 K0+000.000图", "2 K0+010.000图", "3 K0+020.000图", "finish" }));
}

TEST(BatchDrawing3d, OutOfRangeDrawsNothingAndABadStepIsRefused)
{
    DrawingFixture f;
    // An end beyond the route gives OutOfRange without a message and without making the CAD
    // application visible.
    EXPECT_EQ(f.Run({ 50, 150, 0, 10, true, "K" }).end, BatchDrawingOutcome::End::OutOfRange);
    EXPECT_TRUE(f.application->Log().Named("Visible").empty()); // never connected
    EXPECT_TRUE(f.Model().empty());

    EXPECT_TRUE(f.messages.messages.empty());

    f.progress.lines.clear();
    // A start beyond the route is refused with a message naming the route's range, and before any
    // progress starts.
    EXPECT_EQ(f.Run({ 150, 200, 0, 10, true, "K" }).end, BatchDrawingOutcome::End::Refused);
    EXPECT_EQ(
        f.messages.Texts(), QStringList { QStringLiteral("起点桩号超出线路范围【K0+000～K0+100】，请重新输入！") });
    EXPECT_TRUE(f.progress.lines.empty());
    f.messages.messages.clear();

    // Step 0 is refused with its own message.
    EXPECT_EQ(f.Run({ 0, 50, 0, 0, false, "K" }).end, BatchDrawingOutcome::End::Refused);
    EXPECT_EQ(f.messages.Texts(), QStringList { QStringLiteral("桩号间距不能为0，请输入桩号间距！") });
    // A single station is computed but makes no polyline; nothing fails.
    EXPECT_EQ(f.Run({ 30, 30, 0, 10, true, "K" }).end, BatchDrawingOutcome::End::Drawn);
    EXPECT_TRUE(f.All<drawing::Polyline>().empty());
    // The single station still gets its label, because labels are on.
    EXPECT_EQ(f.All<drawing::Text>().size(), 1u);
}

TEST(PlotPoints, IntoTheExistingPlanDrawingAndSaved)
{
    DrawingFixture f;
    f.cad.ConnectCad();
    // A plan drawing with one line is saved first, so plotting has to add to it and keep that
    // line.
    f.cad.DrawLineXY(1000, 2000, 1000, 2100);
    f.cad.SaveAs(f.plan);
    f.application->AddDocument(); // another drawing is open when the points are plotted

    EXPECT_EQ(f.Plot(), PlotPointsEnd::Plotted);
    EXPECT_EQ(f.progress.lines,
        (std::vector<std::string> { "start 2", "1 1:1003,2010,4.75", "2 2:995.5,2050.25,5.5", "finish" }));
    EXPECT_EQ(f.messages.Texts(),
        (QStringList { QStringLiteral("您确定把点加载到平面图中并保存吗？"),
            QStringLiteral("点在平面图展点完毕，请自行查看！") }));

    const auto saved = drawing::ReadDxfFile(f.plan);
    std::vector<drawing::Vertex> points;
    for (const Entity& e : saved->ModelSpace().Entities())
        if (const auto* p = e.As<drawing::Point>()) {
            points.push_back(p->position);
            EXPECT_EQ(e.layer, "点");
        }
    EXPECT_EQ(points, (std::vector<drawing::Vertex> { { 2010, 1003, 4.75 }, { 2050.25, 995.5, 5.5 } }));
    EXPECT_EQ(saved->ModelSpace().Entities().size(), 3u); // the line of the plan drawing kept
    // PDMODE is read back as an int and must be 2 after plotting.
    EXPECT_EQ(std::get<int>(*saved->GetVariable("PDMODE")), 2);
}

TEST(PlotPoints, WithoutPlanDrawingTheUserStopsOrGoesOn)
{
    DrawingFixture f;
    // Ok on the missing-plan question stops before anything is drawn.
    f.messages.AnswerNext(ui::MessageAnswer::Ok);
    EXPECT_EQ(f.Plot(), PlotPointsEnd::Stopped);
    EXPECT_EQ(f.messages.Last().text, QStringLiteral("平面图不存在，请先点击【平面图绘制】，再展点！"));
    EXPECT_TRUE(f.Model().empty());

    // Cancel goes on in the drawing that is open; not saved when the user says so.
    f.messages.AnswerNext(ui::MessageAnswer::Cancel);
    f.messages.AnswerNext(ui::MessageAnswer::Cancel);
    EXPECT_EQ(f.Plot(), PlotPointsEnd::Plotted);
    EXPECT_EQ(f.All<drawing::Point>().size(), 2u);
    // The plan file is never created because the second Cancel declined the save.
    EXPECT_FALSE(std::filesystem::exists(f.plan));
    EXPECT_EQ(f.messages.Last().text, QStringLiteral("点在平面图展点完毕，请自行查看！"));
}

} // namespace
} // namespace qv::route
