// The screen 平面图: range label, drawing and saving with both questions, re-opening the plan
// drawing and the folder button.
#include "route/plan_drawing_screen.h"

#include "tests/support/fake_services.h"
#include "tests/support/project_builder.h"
#include "tests/support/screen_fixture.h"
#include "ui/window_user_port.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace qv::route {
namespace {

using namespace testsupport;

// Fixture that owns a project P with two elements, from station 0 to 1200 and from 1200 to 1300,
// plus a fake CAD application. Members are built in declaration order, so root comes before
// workspace, sink before mxk and cad, and application before cad. The constructor points the
// context at cad so the screen can reach the CAD connection.
struct ScreenFixture {
    ScreenFixture()
    {
        testsupport::MakeProject(root.Path(), QStringLiteral("P"),
            { { QStringLiteral("平曲线参数.txt"), { "0,1200,3000,5000,90,0,0", "1200,1300,3000,6200,90,0,-500" } } });
        workspace.SetCurrentProject(QStringLiteral("P"));
        context.cad = &cad;
    }
    void Click(QWidget& screen, const QString& button) { screen.findChild<QPushButton*>(button)->click(); }
    // Counts the calls of one name in the fake application's call log.
    std::size_t Calls(const char* name) { return application->Log().Named(name).size(); }

    testsupport::TempDataRoot root;
    testsupport::TestServices fakes;
    ui::WindowUserPort sink { fakes.messages, fakes.launcher };
    engine::Mxk mxk { sink };
    project::Workspace workspace { root.Path(), mxk };
    std::shared_ptr<drawing::CadApplication> application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad { sink, application };
    project::AppContext context { workspace, mxk, fakes.services };
};

TEST(PlanDrawingScreen, DrawsSavesAsksBeforeReplacingAndReopens)
{
    ScreenFixture f;
    PlanDrawingScreen screen(f.context);
    // The range label spans from the first element's start to the last element's end.
    EXPECT_EQ(screen.findChild<QLabel*>("Label19")->text(), QStringLiteral("【平:K0+000～K1+300】"));
    EXPECT_TRUE(f.fakes.messages.messages.empty());
    screen.findChild<QLineEdit*>("LK")->setText("7.5");
    screen.findChild<QCheckBox*>("Check3")->setChecked(false);
    // Options reads the boxes each time it is called, so the typed width and the cleared table box
    // show at once.
    EXPECT_EQ(screen.Options().width, 7.5);
    EXPECT_FALSE(screen.Options().table);

    f.Click(screen, QStringLiteral("平面图绘制"));
    const QString path = f.workspace.PlanDrawingPath();
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(f.fakes.messages.messages.size(), 1u);
    EXPECT_EQ(f.fakes.messages.Last().text, QStringLiteral("平面图已保存，请自己查看！"));
    EXPECT_EQ(f.fakes.messages.Last().buttons, ui::MessageButtons::OkCancel);
    EXPECT_TRUE(screen.findChild<QLabel*>("Label4")->text().startsWith(QStringLiteral("平面绘图用时:")));
    // The first drawing saves without asking because no plan file exists yet.
    EXPECT_EQ(f.Calls("SaveAs"), 1u);

    // Drawn again: the existing file is replaced only when the user agrees.
    f.fakes.messages.AnswerNext(ui::MessageAnswer::Cancel);
    f.Click(screen, QStringLiteral("平面图绘制"));
    EXPECT_EQ(f.fakes.messages.Last().text, QStringLiteral("平面图已经存在，是否覆盖保存？"));
    EXPECT_EQ(f.fakes.messages.Last().title, QStringLiteral("覆盖提示"));
    // Cancelling the overwrite question skips the save, so there is still one SaveAs call.
    EXPECT_EQ(f.Calls("SaveAs"), 1u);
    f.Click(screen, QStringLiteral("平面图绘制"));
    EXPECT_EQ(f.Calls("SaveAs"), 2u);
    // The next click is answered with the default answer, so the save goes ahead and SaveAs is
    // called a second time.
    EXPECT_EQ(f.fakes.messages.messages.size(), 3u);

    f.Click(screen, QStringLiteral("查看平面图"));
    EXPECT_EQ(f.Calls("Documents.Open"), 1u);
    // The plan is opened again, and its document must contain the kilometre marker block.
    EXPECT_EQ(f.application->ActiveDocument()->FindBlock("公里标") != nullptr, true);

    f.Click(screen, QStringLiteral("查看文件夹"));
    ASSERT_EQ(f.fakes.launcher.calls.size(), 1u);
    EXPECT_EQ(f.fakes.launcher.calls[0].target, f.workspace.ResultFolder());
}

TEST(PlanDrawingScreen, DrawnAgainIsOnePlan)
{
    ScreenFixture f;
    PlanDrawingScreen screen(f.context);
    f.Click(screen, QStringLiteral("平面图绘制"));
    screen.findChild<QLineEdit*>("LK")->setText("7.5"); // a second run with another width
    f.Click(screen, QStringLiteral("平面图绘制"));

    const drawing::Document& plan = *f.application->ActiveDocument();
    // Counts block references by name; a second run must replace the first drawing, not add to it.
    std::map<std::string, int> references;
    for (const drawing::Entity& e : plan.ModelSpace().Entities())
        if (const auto* reference = e.As<drawing::BlockReference>())
            ++references[reference->name];
    EXPECT_EQ(
        references, (std::map<std::string, int> { { "公里标", 2 }, { "线元要素表", 1 } })); // K0, K1 and one table

    // The table: its title, one header row and one row per element, each cell once.
    const drawing::Block* table = plan.FindBlock(kElementTableBlockName);
    ASSERT_NE(table, nullptr);
    std::map<std::string, int> cells;
    for (const drawing::Entity& e : table->Entities())
        if (const auto* text = e.As<drawing::Text>())
            ++cells[text->text];
    EXPECT_EQ(cells["线元要素一览表"], 1);
    EXPECT_EQ(cells["序号"], 1);
    EXPECT_EQ(cells["K0+000.000"], 1);
    // K1+200 ends the first element and starts the second, so it is written in two cells.
    EXPECT_EQ(cells["K1+200.000"], 2); // end of the first element, start of the second
    EXPECT_EQ(cells["K1+300.000"], 1);
}

/// A CAD window on which every screen refresh (one per element) takes a second.
struct SlowWindow final : drawing::CadWindow {
    explicit SlowWindow(testsupport::FakeClock& clock) : clock(clock) { }
    void ShowWindow() override { }
    // Each refresh advances the fake clock by one second.
    void Update() override { clock.AdvanceSeconds(1); }
    testsupport::FakeClock& clock;
};

TEST(PlanDrawingScreen, TimeCountsFromTheFirstElement)
{
    ScreenFixture f;
    SlowWindow window(f.fakes.clock);
    f.application->SetWindow(&window);
    PlanDrawingScreen screen(f.context);
    f.Click(screen, QStringLiteral("平面图绘制"));
    // The route has two elements, so the clock advances 2 seconds, and the label must show exactly
    // 2.
    EXPECT_EQ(screen.findChild<QLabel*>("Label4")->text(), QStringLiteral("平面绘图用时:2秒"));
    // window is destroyed before f, so the application must drop the pointer first.
    f.application->SetWindow(nullptr);
}

TEST(PlanDrawingScreen, NoSecondRunOrReopenWhileDrawing)
{
    ScreenFixture f;
    ButtonWatch window;
    f.application->SetWindow(&window);
    PlanDrawingScreen screen(f.context);
    for (const QString& name : { QStringLiteral("平面图绘制"), QStringLiteral("查看平面图") }) {
        window.button = screen.findChild<QPushButton*>(name);
        window.enabled.clear();
        // The drawing button is clicked each time; the loop only changes which button is watched.
        f.Click(screen, QStringLiteral("平面图绘制"));
        ASSERT_FALSE(window.enabled.empty());
        // Every state recorded during drawing must be disabled, and the button must be enabled
        // again afterwards.
        EXPECT_EQ(std::count(window.enabled.begin(), window.enabled.end(), true), 0) << name.toStdString();
        EXPECT_TRUE(window.button->isEnabled());
    }
    f.application->SetWindow(nullptr);
}

TEST(PlanDrawingScreen, MissingPlanDrawingAndMissingElements)
{
    ScreenFixture f;
    PlanDrawingScreen screen(f.context);
    f.Click(screen, QStringLiteral("查看平面图"));
    EXPECT_EQ(f.fakes.messages.Last().text, QStringLiteral("平面图不存在，请点击<平面图绘制>！"));
    EXPECT_EQ(f.Calls("Documents.Open"), 0u);

    ScreenFixture empty;
    // The element file is emptied after the fixture built it, so the new screen finds no elements
    // when it is constructed.
    testsupport::WriteGbkLines(empty.workspace.ParameterFile(QStringLiteral("平曲线参数.txt")), {});
    PlanDrawingScreen bare(empty.context);
    EXPECT_TRUE(empty.fakes.messages.Texts().contains(QStringLiteral("请检查项目的平曲线参数！")));
    // Without elements, the range label stays empty.
    EXPECT_TRUE(bare.findChild<QLabel*>("Label19")->text().isEmpty());
}

} // namespace
} // namespace qv::route
