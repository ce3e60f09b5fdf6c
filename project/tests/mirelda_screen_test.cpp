// The screen Mirelda参数 driven through its controls.

#include "project/mirelda_screen.h"

#include "engine/mxk.h"
#include "project/app_context.h"
#include "project/mirelda_workbook.h"
#include "tests/support/fake_services.h"
#include "tests/support/project_builder.h"
#include "ui/fs_path.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::project {
namespace {

// Building the screen makes the parameter folder. The input button launches the workbook path, and
// generating without a route name is refused. With the second option and one element row saved,
// one plan line is written.
TEST(MireldaScreen, ConvertsTheChosenAlignmentSheetIntoTheRoutesFolder)
{
    testsupport::TempDataRoot root;
    testsupport::TestServices fakes;
    engine::NullUserPort sink;
    engine::Mxk mxk { sink };
    Workspace workspace { root.Path(), mxk };
    AppContext context { workspace, mxk, fakes.services };
    MireldaScreen screen(context);
    EXPECT_TRUE(QDir(root.Path() + QStringLiteral("/参数文件")).exists());
    EXPECT_TRUE(screen.findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked());

    // The click must also leave a workbook at that path, since the test opens and edits it below.
    screen.findChild<QPushButton*>(QStringLiteral("输入Excel数据"))->click();
    ASSERT_EQ(fakes.launcher.calls.size(), 1u);
    const std::filesystem::path workbookPath = MireldaWorkbookPath(ui::ToFsPath(root.Path()));
    EXPECT_EQ(fakes.launcher.calls[0].target, ui::FromFsPath(workbookPath));

    screen.findChild<QPushButton*>(QStringLiteral("生成文本"))->click();
    EXPECT_EQ(fakes.messages.Last().text, QStringLiteral("请输入项目名称！"));

    auto* route = screen.findChild<QLineEdit*>(QStringLiteral("XMXL"));
    // Typing "G 1" leaves "G1" in the box.
    QTest::keyClicks(route, QStringLiteral("G 1")); // the blank is refused
    EXPECT_EQ(route->text(), QStringLiteral("G1"));
    screen.findChild<QRadioButton*>(QStringLiteral("Option2"))->click();
    WorkbookStatus status;
    auto book = Workbook::Open(workbookPath, status);
    ASSERT_TRUE(book);
    // Row 3 from column 2: start 0, end 100, and zeros in the remaining columns, which make up one
    // element.
    book->Sheet("线元法参数")->SetText(3, 2, "0");
    for (int c = 3; c <= 8; ++c)
        book->Sheet("线元法参数")->SetText(3, c, c == 3 ? "100" : "0");
    ASSERT_TRUE(book->Save());
    screen.findChild<QPushButton*>(QStringLiteral("生成文本"))->click();
    EXPECT_EQ(fakes.messages.Last().title, QStringLiteral("温馨提示"));
    // Stations are written with three decimals, coordinates with four, the azimuth as 000.000000,
    // and two trailing whole numbers.
    EXPECT_EQ(testsupport::ReadGbkLines(root.Path() + QStringLiteral("/参数文件/G1/平曲线参数.txt")),
        QStringList { QStringLiteral("0.000,100.000,0.0000,0.0000,000.000000,0,0") });
}

} // namespace
} // namespace qv::project
