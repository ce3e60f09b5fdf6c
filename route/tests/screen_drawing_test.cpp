// The drawing buttons of the 3D and inverse screens: 批量成图 and 展点 through the context's CAD
// application, and one drawing at a time across the screens.
#include "drawing/plan_drawing_open.h"
#include "route/inverse_screen.h"
#include "route/plan_drawing_screen.h"
#include "route/three_d_screen.h"

#include "drawing/cad_connection.h"
#include "tests/support/screen_fixture.h"
#include "ui/window_user_port.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace qv::route {
namespace {

using namespace testsupport;

// Screen fixture with a CAD connection: the constructor points context.cad at cad, which is what
// enables a screen's drawing buttons. Members are built in declaration order, so sink and
// application must stay above cad, which is built from both.
struct CadFixture : ScreenFixture {
    CadFixture() { context.cad = &cad; }
    // Counts the calls of the given name that the fake CAD application has logged so far; tests
    // compare these counts to see which CAD work a run did or did not do.
    std::size_t Count(const char* call) { return application->Log().Named(call).size(); }

    ui::WindowUserPort sink { services.messages, services.launcher };
    std::shared_ptr<drawing::CadApplication> application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad { sink, application };
};

TEST(ScreenDrawing, DrawingButtonsCannotStartASecondRunMeanwhile)
{
    CadFixture f;
    ButtonWatch window;
    f.application->SetWindow(&window);
    ThreeDScreen threeD(f.context);
    Find<QLineEdit>(threeD, "Text1")->setText("0");
    Find<QLineEdit>(threeD, "Text2")->setText("25");
    // During the run, the watch window is expected to record the button's state once, as disabled,
    // and the button is enabled again once the click returns.
    window.button = threeD.BatchDrawingButton();
    Click(threeD, "批量成图");
    EXPECT_EQ(window.enabled, std::vector<bool> { false });
    EXPECT_TRUE(window.button->isEnabled());

    InverseScreen inverse(f.context);
    window.button = inverse.PlotPointsButton();
    // Cleared so that only the 展点 run's record is compared below.
    window.enabled.clear();
    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel); // no plan drawing: go on in the open drawing
    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel); // and do not save
    Click(inverse, "展点");
    EXPECT_EQ(window.enabled, std::vector<bool> { false });
    EXPECT_TRUE(window.button->isEnabled());
    // Detached before the local window is destroyed, so the application keeps no pointer to it.
    f.application->SetWindow(nullptr);
}

/// A CAD window that, at its first zoom, presses buttons of other screens.
struct ClickAtZoom final : drawing::CadWindow {
    void ShowWindow() override { }
    void ZoomExtents() override
    {
        // std::exchange returns the old flag and sets it, so only the first zoom presses the
        // buttons; later zooms return at once.
        if (std::exchange(clicked, true))
            return;
        for (QPushButton* button : buttons)
            button->click();
    }
    std::vector<QPushButton*> buttons;
    bool clicked = false;
};

TEST(ScreenDrawing, ARunningDrawingRefusesTheOtherScreensDrawingButtons)
{
    CadFixture f;
    ClickAtZoom window;
    f.application->SetWindow(&window);
    ThreeDScreen threeD(f.context);
    Find<QLineEdit>(threeD, "Text1")->setText("0");
    Find<QLineEdit>(threeD, "Text2")->setText("25");
    InverseScreen inverse(f.context);
    PlanDrawingScreen plan(f.context);
    const QString busy = QString::fromUtf8(drawing::kDrawingBusyText);

    window.buttons
        = { inverse.PlotPointsButton(), Find<QPushButton>(plan, "平面图绘制"), Find<QPushButton>(plan, "查看平面图") };
    // Cleared so that Texts() holds only what this run tells: one busy text per refused button,
    // then the batch's closing message.
    f.services.messages.Clear();
    Click(threeD, "批量成图");
    ASSERT_TRUE(window.clicked);
    EXPECT_EQ(f.services.messages.Texts(),
        (QStringList { busy, busy, busy, QStringLiteral("批量展图已经完毕，请自行查看！") }));
    EXPECT_EQ(f.services.messages.messages[0].title, QStringLiteral("提示"));
    // None of the refused runs reached the CAD application: no close, open, point or save was
    // logged.
    EXPECT_EQ(f.Count("Close"), 0u);
    EXPECT_EQ(f.Count("Documents.Open"), 0u);
    EXPECT_EQ(f.Count("AddPoint"), 0u);
    EXPECT_EQ(f.Count("SaveAs"), 0u);
    EXPECT_FALSE(f.cad.Busy());

    // The other way round: while the plan drawing runs, 批量成图 and 展点 start nothing.
    window.clicked = false;
    window.buttons = { threeD.BatchDrawingButton(), inverse.PlotPointsButton() };
    const std::size_t polylines = f.Count("AddLightWeightPolyline");
    f.services.messages.Clear();
    Click(plan, "平面图绘制");
    ASSERT_TRUE(window.clicked);
    const QStringList texts = f.services.messages.Texts();
    ASSERT_GE(texts.size(), 2);
    // The two refused clicks come first; the plan drawing's own messages follow and contain no
    // busy text.
    EXPECT_EQ(texts.mid(0, 2), (QStringList { busy, busy }));
    EXPECT_FALSE(texts.mid(2).contains(busy));
    EXPECT_EQ(f.Count("SaveAs"), 1u);
    EXPECT_EQ(f.Count("AddPoint"), 0u);
    EXPECT_EQ(f.Count("Close"), 0u);
    EXPECT_GE(f.Count("AddLightWeightPolyline"), polylines);
    EXPECT_FALSE(f.cad.Busy());

    // Once it is done the buttons work again.
    window.buttons.clear();
    Click(plan, "查看平面图");
    EXPECT_EQ(f.Count("Documents.Open"), 1u);
    f.application->SetWindow(nullptr);
}

TEST(ScreenDrawing, ThreeDBatchDrawingDrawsLabelsAndReports)
{
    CadFixture f;
    ThreeDScreen screen(f.context);
    ASSERT_TRUE(screen.BatchDrawingButton()->isEnabled());
    Find<QLineEdit>(screen, "Text1")->setText("0");
    Find<QLineEdit>(screen, "Text2")->setText("25");
    Find<QLineEdit>(screen, "Text4")->setText("10");
    Find<QCheckBox>(screen, "Check1")->setChecked(true);
    f.services.messages.Clear();
    Click(screen, "批量成图");
    // The range 0 to 25 by 10 walks 0, 10 and 20. That gives one polyline and three texts with
    // 标注桩号 checked, and the span label ends at 20, not 25.
    EXPECT_EQ(f.Count("AddLightWeightPolyline"), 1u);
    EXPECT_EQ(f.Count("AddText"), 3u);
    EXPECT_EQ(Find<QLabel>(screen, "Label17")->text(), QStringLiteral("[K0+000.000--K0+020.000]"));
    EXPECT_TRUE(Find<QLabel>(screen, "Label20")->text().startsWith(QStringLiteral("批量用时:")));
    EXPECT_EQ(f.services.messages.Texts(), QStringList { QStringLiteral("批量展图已经完毕，请自行查看！") });
}

TEST(ScreenDrawing, InversePlotsTheLoadedPoints)
{
    CadFixture f;
    InverseScreen screen(f.context);
    ASSERT_TRUE(screen.PlotPointsButton()->isEnabled());
    // Queues the name the 打开 dialog will return.
    f.services.fileDialogs.NextName(QStringLiteral(QV_TEST_DATA_DIR "/measured_points.txt"));
    Click(screen, "打开");
    ASSERT_FALSE(screen.Points().empty());
    f.services.messages.Clear();
    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel); // no plan drawing: go on in the open drawing
    f.services.messages.AnswerNext(ui::MessageAnswer::Ok); // and save it as the plan drawing
    Click(screen, "展点");
    // One AddPoint per loaded point, and the Ok answer saved the drawing to the workspace's plan
    // drawing path.
    EXPECT_EQ(f.Count("AddPoint"), screen.Points().size());
    EXPECT_TRUE(QFile::exists(f.workspace.PlanDrawingPath()));
    EXPECT_TRUE(Find<QLabel>(screen, "Label8")->text().startsWith(QStringLiteral("批量用时:")));
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("点在平面图展点完毕，请自行查看！"));
}

} // namespace
} // namespace qv::route
