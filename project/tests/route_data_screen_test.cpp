// The route-data screen 参数 driven through its buttons.

#include "project/route_data_screen.h"

#include "engine/mxk.h"
#include "project/app_context.h"
#include "project/route_data_workbook.h"
#include "tests/support/fake_services.h"
#include "tests/support/project_builder.h"
#include "ui/screen_host.h"

#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qv::project {
namespace {

class RouteDataScreenTest : public ::testing::Test {
protected:
    testsupport::TempDataRoot root;
    testsupport::TestServices fakes;
    engine::NullUserPort sink;
    engine::Mxk mxk { sink };
    Workspace workspace { root.Path(), mxk };
    AppContext context { workspace, mxk, fakes.services };
    ui::ScreenHost screens { fakes.services.busy };

    QPushButton* Button(QWidget& screen, const char* name)
    {
        auto* button = screen.findChild<QPushButton*>(QString::fromUtf8(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
};

// Only the 平曲线 screen is registered with the host, so only 平曲1 is enabled and the 竖曲1 and 超高加宽1
// buttons stay disabled. Clicking 平曲1 must leave an instance in the host. That instance is found
// through Existing by the same name the factory gives its widget.
TEST_F(RouteDataScreenTest, EditorButtonsFollowTheRegisteredScreens)
{
    screens.Register(QStringLiteral("平曲线"), true, [] {
        auto* editor = new QWidget;
        editor->setObjectName(QStringLiteral("平曲线"));
        return editor;
    });
    // The project folder is made and selected before the screen is built, so the screen starts
    // with a current project.
    testsupport::MakeProject(root.Path(), QStringLiteral("P"));
    workspace.SetCurrentProject(QStringLiteral("P"));
    RouteDataScreen screen(context, screens);
    EXPECT_EQ(screen.objectName(), QStringLiteral("参数"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("线路设计参数数据录入"));
    EXPECT_TRUE(Button(screen, "平曲1")->isEnabled());
    EXPECT_FALSE(Button(screen, "竖曲1")->isEnabled());
    EXPECT_FALSE(Button(screen, "超高加宽1")->isEnabled());
    Button(screen, "平曲1")->click();
    EXPECT_NE(screens.Existing(QStringLiteral("平曲线")), nullptr);

    // 参数1 goes through the launcher rather than a screen. Exactly one call is recorded, and its
    // target is the workspace's parameter folder.
    Button(screen, "参数1")->click();
    ASSERT_EQ(fakes.launcher.calls.size(), 1u);
    EXPECT_EQ(fakes.launcher.calls[0].target, workspace.ParameterFolder());
}

TEST_F(RouteDataScreenTest, ExportAndImportWorkOnTheCurrentProject)
{
    // The screen is built with no current project. The export button then only reports that a
    // project must be chosen.
    RouteDataScreen screen(context, screens);
    Button(screen, "生成参数")->click();
    EXPECT_EQ(fakes.messages.Last().text, QStringLiteral("请选择一个项目！"));

    // A project with a single 平曲线参数.txt row is enough for the export to produce 线路参数.xlsx in the
    // parameter folder.
    testsupport::MakeProject(root.Path(), QStringLiteral("P"),
        { { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,100,1000,2000,90,0,0") } } });
    workspace.SetCurrentProject(QStringLiteral("P"));
    Button(screen, "生成参数")->click();
    EXPECT_EQ(fakes.messages.Last().text, QStringLiteral("txt文本数据转换Excek表格数据完毕，请自行查看！"));
    EXPECT_TRUE(QFile::exists(workspace.ParameterFile(QStringLiteral("线路参数.xlsx"))));

    Button(screen, "生成文本")->click(); // no input workbook: the offer of the blank one, answered OK
    EXPECT_EQ(fakes.messages.Last().text,
        QStringLiteral("样本已复制完毕，请自行打开修改输入设计参数后，方可再次点击此按钮生成文本参数！"));
    EXPECT_TRUE(QFile::exists(workspace.ParameterFile(QStringLiteral("线路参数录入.xlsx"))));
}

} // namespace
} // namespace qv::project

namespace qv::project {
namespace {

// 导入LandXML asks which of the file's alignments to take; 导出LandXML suggests <project>.xml.
TEST_F(RouteDataScreenTest, LandXmlButtonsImportTheChosenAlignmentAndExport)
{
    // The project is made and selected before the screen exists, so both LandXML buttons act on P
    // from the start.
    testsupport::MakeProject(root.Path(), QStringLiteral("P"));
    workspace.SetCurrentProject(QStringLiteral("P"));
    RouteDataScreen screen(context, screens);
    // The fake dialog hands back a test file holding two alignments. The queued answers are used
    // in order: the first alignment question gets No and the second gets Yes.
    fakes.fileDialogs.NextName(QStringLiteral(QV_TEST_DATA_DIR "/landxml/broken_chainage.xml"));
    fakes.messages.AnswerNext(ui::MessageAnswer::No); // not 匝道
    fakes.messages.AnswerNext(ui::MessageAnswer::Yes); // 主线
    Button(screen, "导入LandXML")->click();
    // Four messages in all. Index 0 is the first alignment question, index 1 the question for 主线,
    // index 2 the list of content that was skipped, and the last one the summary.
    ASSERT_EQ(fakes.messages.Texts().size(), 4u);
    EXPECT_EQ(fakes.messages.Texts()[1], QStringLiteral("文件中有2个线形（匝道、主线），导入线形“主线”吗？"));
    EXPECT_EQ(fakes.messages.Texts()[2], QStringLiteral("以下LandXML内容不属于线元、竖曲线或断链，未导入：Alignment"));
    EXPECT_TRUE(fakes.messages.Last().text.startsWith(QStringLiteral("LandXML导入完毕：线形“主线”的3个线元")));
    // The file's chainage breaks are written to 断链参数.txt as GBK lines, one "from,to" pair for each
    // break.
    EXPECT_EQ(testsupport::ReadGbkLines(workspace.ParameterFile(QStringLiteral("断链参数.txt"))),
        QStringList({ QStringLiteral("700,720"), QStringLiteral("1100,1090") }));

    // The queued name is where the export writes. The recorded request folder shows that the
    // dialog was offered <project>.xml in the parameter folder.
    fakes.fileDialogs.NextName(workspace.ParameterFile(QStringLiteral("P.xml")));
    Button(screen, "导出LandXML")->click();
    EXPECT_EQ(fakes.fileDialogs.requests.back().folder, workspace.ParameterFile(QStringLiteral("P.xml")));
    EXPECT_TRUE(QFile::exists(workspace.ParameterFile(QStringLiteral("P.xml"))));
    EXPECT_EQ(fakes.messages.Last().text,
        QStringLiteral("LandXML导出完毕：") + workspace.ParameterFile(QStringLiteral("P.xml")));
}

} // namespace
} // namespace qv::project
