// The two structure screens as a user drives them: the record list, the modes, the boxes after a
// computation (and after a refused one), the table's name, the slope tool, the drawing button, and
// the stand-alone calculator.
#include "earthwork/screens.h"
#include "earthwork/structure_calculator_screen.h"
#include "earthwork/structure_screen.h"
#include "earthwork/tests/structure_project.h"

#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "tests/support/golden.h"
#include "tests/support/screen_fixture.h"
#include "ui/screen_host.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace qv::earthwork {
namespace {

using namespace testsupport;

// Two records on the 1000 m east straight. The first leaves the extra angle fields empty and the
// second fills them. Their last fields (1 and 3) differ, and the screen selects a different radio
// button for each.
const std::map<QString, QStringList> kProject = LongEastStraight(
    { QStringLiteral("500,90,,,30,,,5,5,2,2,4,1"), QStringLiteral("300,60,45,50,30,55,65,5,6,2,3,4,3") });

QString Box(QWidget& screen, const char* name)
{
    return Find<QLineEdit>(screen, name)->text();
}

// setText emits textChanged. Screens that react to edits, such as the slope tool, therefore
// respond as if the user had typed.
void Type(QWidget& screen, const char* name, const QString& text)
{
    Find<QLineEdit>(screen, name)->setText(text);
}

// isHidden reads the widget's own hidden flag. It is used here because the screen is never shown
// in these tests, so isVisible would be false for every box.
bool Hidden(QWidget& screen, const char* name)
{
    return Find<QWidget>(screen, name)->isHidden();
}

TEST(StructureScreen, OpensWithTheFirstRecordAndShowsTheModesBoxes)
{
    ScreenFixture f(kProject);
    StructureScreen screen(f.context);
    EXPECT_EQ(Find<QLabel>(screen, "Label19")->text(), QStringLiteral("【平:K0+000～K1+000】"));
    EXPECT_EQ(Find<QComboBox>(screen, "Combo1")->count(), 2);
    EXPECT_EQ(Find<QLabel>(screen, "Label7")->text(), QStringLiteral("1/2"));
    EXPECT_EQ(Box(screen, "PK"), QStringLiteral("500"));
    EXPECT_EQ(Box(screen, "E1"), QStringLiteral("4"));
    EXPECT_TRUE(Find<QRadioButton>(screen, "XZ")->isChecked());
    // The first record's mode keeps all four extra angle boxes hidden.
    for (const char* extra : { "PJJ", "PJJJ", "PJ1", "PJ2" })
        EXPECT_TRUE(Hidden(screen, extra)) << extra;
    EXPECT_EQ(Box(screen, "Text4"), QStringLiteral("1.732"));

    // Choosing the second record selects its mode, which shows the extra angles.
    auto* list = Find<QComboBox>(screen, "Combo1");
    list->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction. The test
    // emits it by hand so the screen loads the second record.
    emit list->activated(1);
    EXPECT_EQ(Find<QLabel>(screen, "Label7")->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(Find<QRadioButton>(screen, "XX")->isChecked());
    EXPECT_EQ(Box(screen, "PJ2"), QStringLiteral("65"));
    for (const char* extra : { "PJJ", "PJJJ", "PJ1", "PJ2" })
        EXPECT_FALSE(Hidden(screen, extra)) << extra;
    // Switching to ZZ hides PJ1 again, so the boxes follow the chosen mode and not just the loaded
    // record.
    Find<QRadioButton>(screen, "ZZ")->click();
    EXPECT_TRUE(Hidden(screen, "PJ1"));
    EXPECT_TRUE(f.services.messages.messages.empty());
}

TEST(StructureScreen, SavesUnderTheLastComputationAndForgetsARefusedOne)
{
    ScreenFixture f(kProject);
    StructureScreen screen(f.context);
    Click(screen, "计算");
    // Station 500 on the straight from (1000, 2000) gives centre Y 2000 + 500 = 2500. This matches
    // the "square to the road" worked example, whose wing 6 lies at Y 2496.8453.
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("结构物坐标计算完毕，请自行展图或保存！"));
    EXPECT_EQ(Box(screen, "X0"), QStringLiteral("1000.0000"));
    EXPECT_EQ(Box(screen, "Y5"), QStringLiteral("2500.0000"));
    EXPECT_EQ(Box(screen, "BY6"), QStringLiteral("2496.8453"));

    // A new station typed but not computed: the table keeps the computed structure's name.
    Type(screen, "PK", QStringLiteral("600"));
    // PK now reads 600, but the table is named for the last computed station, K0+500.
    Click(screen, "保存");
    EXPECT_EQ(f.ResultFiles(), QStringList { QStringLiteral("结构物坐标[K0+500.000].csv") });
    QV_EXPECT_GOLDEN(FileBytes(f.ResultFile(QStringLiteral("结构物坐标[K0+500.000].csv"))),
        QV_TEST_DATA_DIR "/structure_square_k500.csv");
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("结构物坐标保存完毕，请自行查看表格！"));

    // A refused computation empties the point boxes and is not saved under the old name.
    Type(screen, "PJ", QStringLiteral("0"));
    f.services.messages.Clear();
    // PJ 0 makes the computation divide by sin 0, so it is refused. The centre boxes keep values,
    // but the point boxes are emptied.
    Click(screen, "计算");
    EXPECT_EQ(f.services.messages.Texts(),
        QStringList { QStringLiteral("您输入的夹角必须：0<角>180，请检查数据并重新输入！") });
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("错误提示"));
    EXPECT_EQ(Box(screen, "X0"), QStringLiteral("1000.0000"));
    EXPECT_EQ(Box(screen, "X1"), QString());
    EXPECT_EQ(Box(screen, "BY6"), QString());
    Click(screen, "保存");
    // After the refusal, the table is named for the station currently typed, 600, not the earlier
    // 500.
    EXPECT_TRUE(f.ResultFiles().contains(QStringLiteral("结构物坐标[K0+600.000].csv")));

    // Outside the alignment: the centre boxes say so, the points stay empty, nothing is announced.
    Type(screen, "PJ", QStringLiteral("90"));
    Type(screen, "PK", QStringLiteral("1500"));
    f.services.messages.Clear();
    // Station 1500 lies past K1+000. Both the plan and profile centre boxes show their
    // out-of-range text, and no message is raised.
    Click(screen, "计算");
    EXPECT_EQ(Box(screen, "X0"), QStringLiteral("平曲线超限！"));
    EXPECT_EQ(Box(screen, "TX"), QStringLiteral("平曲线超限！"));
    EXPECT_EQ(Box(screen, "Z0"), QStringLiteral("竖曲线超限！"));
    EXPECT_EQ(Box(screen, "X1"), QString());
    EXPECT_TRUE(f.services.messages.messages.empty());
}

TEST(StructureScreen, RecordingReloadsTheListAtItsNewLastItem)
{
    ScreenFixture f(kProject);
    StructureScreen screen(f.context);
    Type(screen, "PK", QStringLiteral("750"));
    // PJJ is hidden for this record's mode, so its text is not part of the record. After
    // reloading, the box is empty.
    Type(screen, "PJJ", QStringLiteral("80")); // hidden in this mode, so not recorded
    Click(screen, "记录");
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("添加完毕！"));
    EXPECT_EQ(Find<QComboBox>(screen, "Combo1")->count(), 3);
    // The new record keeps the loaded record's fields, with only the station replaced by 750. The
    // list reloads with the new record selected as item 3 of 3.
    EXPECT_EQ(Find<QComboBox>(screen, "Combo1")->currentText(), QStringLiteral("750,90,,,30,,,5,5,2,2,4,1"));
    EXPECT_EQ(Find<QLabel>(screen, "Label7")->text(), QStringLiteral("3/3"));
    EXPECT_EQ(Box(screen, "PJJ"), QString());
}

TEST(StructureScreen, SlopeToolPutsNinetyBackAfterAnAngleOutOfRange)
{
    ScreenFixture f(kProject);
    StructureScreen screen(f.context);
    // An angle of 200 is outside 0–180, so the screen warns and puts 90 back in the box.
    Type(screen, "Text3", QStringLiteral("200"));
    EXPECT_EQ(
        f.services.messages.Texts(), QStringList { QStringLiteral("轴线右夹角范围:0<夹角>180，请检查并重新输入！") });
    EXPECT_EQ(Box(screen, "Text3"), QStringLiteral("90"));
    EXPECT_EQ(Box(screen, "Text4"), QStringLiteral("1.500"));
    Type(screen, "Text1", QStringLiteral("2"));
    // Changing Text1 from its value to 2 doubles the result, from 1.500 to 3.000.
    EXPECT_EQ(Box(screen, "Text4"), QStringLiteral("3.000"));
}

TEST(StructureScreen, FilesFolderDrawingAndQuit)
{
    ScreenFixture f(kProject);
    auto application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad(f.services.user, application);
    // The CAD connection is attached to the context before the screen is built. Drawing then goes
    // to this in-process application.
    f.context.cad = &cad;
    StructureScreen screen(f.context);
    Click(screen, "数据");
    Click(screen, "查看");
    // 数据 opens the structure parameter file for editing, and 查看 opens the result folder, in that
    // order.
    ASSERT_EQ(f.services.launcher.calls.size(), 2u);
    EXPECT_EQ(f.services.launcher.calls[0].kind, FakeLauncher::Kind::EditTextFile);
    EXPECT_EQ(f.services.launcher.calls[0].target, f.workspace.ParameterFile(QStringLiteral("结构物参数.txt")));
    EXPECT_EQ(f.services.launcher.calls[1].kind, FakeLauncher::Kind::OpenFolder);
    EXPECT_EQ(f.services.launcher.calls[1].target, f.workspace.ResultFolder());

    // 平面展图 computes first (the boxes fill, without the completion message), then draws.
    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel); // no plan drawing: draw into the open one
    f.services.messages.AnswerNext(ui::MessageAnswer::Ok); // and save it as the plan drawing
    Click(screen, "平面展图");
    // The boxes are filled from the station-500 record, showing the computation ran before
    // drawing.
    EXPECT_EQ(Box(screen, "X1"), QStringLiteral("1005.0000"));
    EXPECT_EQ(application->Log().Named("AddLightWeightPolyline").size(), 5u);
    EXPECT_TRUE(QFile::exists(f.workspace.PlanDrawingPath()));
    EXPECT_EQ(f.services.messages.Texts(),
        (QStringList { QStringLiteral("平面图不存在，请点击【平面图绘制】！"),
            QStringLiteral("您确定把结构物加载到平面图中并保存吗？") }));

    // The screen is shown so that isVisible can tell whether 退出 closed it.
    screen.show();
    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel);
    // Cancelling the save question keeps the screen open. With no answer queued, the second 退出
    // closes it.
    Click(screen, "退出");
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("保存提示"));
    Click(screen, "退出");
    EXPECT_FALSE(screen.isVisible());
}

TEST(StructureCalculatorScreen, ComputesSavesAndEmptiesAfterARefusal)
{
    ScreenFixture f;
    StructureCalculatorScreen screen(f.context);
    EXPECT_TRUE(Find<QRadioButton>(screen, "XZ")->isChecked());
    EXPECT_EQ(Box(screen, "PJ"), QStringLiteral("90"));
    // 保存 before 计算: the header and four rows without coordinates.
    Click(screen, "保存");
    // The calculator's table lives under the data root, not the project's result folder, and keeps
    // the same name on every save.
    const QString table = f.workspace.DataRoot() + QStringLiteral("/结构物坐标.csv");
    QV_EXPECT_GOLDEN(FileBytes(table), QV_TEST_DATA_DIR "/structure_calculator_unsaved.csv");

    // The rectangle: road east at (1000, 2000), α 90, a 5, b 7, c 1.5, d 2.5.
    const std::pair<const char*, const char*> typed[] = { { "X0", "1000" }, { "Y0", "2000" }, { "TX", "90" },
        { "A1", "5" }, { "B1", "7" }, { "c1", "1.5" }, { "d1", "2.5" } };
    for (const auto& [name, text] : typed)
        Type(screen, name, QString::fromUtf8(text));
    f.services.messages.Clear();
    Click(screen, "计算");
    EXPECT_EQ(f.services.messages.Texts(), QStringList { QStringLiteral("结构坐标计算完毕，请自行保存！") });
    // These match the stand-alone rectangle in the geometry tests: left front (1005, 2001.5) and
    // right back Y 1997.5.
    EXPECT_EQ(Box(screen, "X1"), QStringLiteral("1005.0000"));
    EXPECT_EQ(Box(screen, "Y4"), QStringLiteral("1997.5000"));
    Find<QRadioButton>(screen, "ZZ")->click();
    Click(screen, "计算");
    // With α 90, square ends and ends along the road give the same rectangle, so Y4 does not
    // change.
    EXPECT_EQ(Box(screen, "Y4"), QStringLiteral("1997.5000"));
    Click(screen, "保存");
    QV_EXPECT_GOLDEN(FileBytes(table), QV_TEST_DATA_DIR "/structure_calculator_rectangle.csv");
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("结构坐标保存完毕，请自行查看表格！"));
    Click(screen, "查看");
    EXPECT_EQ(f.services.launcher.calls.back().target, table);

    // Ends along the road with α 0 divide by sin 0: refused, and the boxes empty.
    Find<QRadioButton>(screen, "XZ")->click();
    // Ends along the road with α 0 divide by sin 0. With square ends, the same angle would be
    // accepted.
    Type(screen, "PJ", QStringLiteral("0"));
    f.services.messages.Clear();
    Click(screen, "计算");
    EXPECT_EQ(f.services.messages.Texts(),
        QStringList { QStringLiteral("您输入的夹角必须：0<角>180，请检查数据并重新输入！") });
    EXPECT_EQ(Box(screen, "X1"), QString());
    Type(screen, "PJ", QStringLiteral("45"));
    // An empty d1 is reported as missing data rather than as an angle error, and the point boxes
    // empty again.
    Type(screen, "d1", QString());
    f.services.messages.Clear();
    Click(screen, "计算");
    EXPECT_EQ(f.services.messages.Texts(), QStringList { QStringLiteral("您输入的数据有空缺，检查数据的完整性！") });
    EXPECT_EQ(Box(screen, "Y4"), QString());
}

TEST(EarthworkScreens, StructureNeedsAProjectTheCalculatorDoesNot)
{
    ScreenFixture f;
    ui::ScreenHost host(f.services.services.busy);
    RegisterScreens(host, f.context);
    // The structure screen needs a project; the calculator, registered as 结构构, does not.
    EXPECT_TRUE(host.NeedsProject(QStringLiteral("结构")));
    EXPECT_TRUE(host.IsRegistered(QStringLiteral("结构构")));
    EXPECT_FALSE(host.NeedsProject(QStringLiteral("结构构")));
}

} // namespace
} // namespace qv::earthwork
