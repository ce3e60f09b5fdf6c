// The route screens when the user chooses a project on the main screen while they are open: the
// same project changes nothing; another one refreshes what comes from the project and keeps what
// the user typed or loaded.
#include "project/main_screen.h"
#include "route/screens.h"

#include "drawing/cad_connection.h"
#include "tests/support/screen_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qv::route {
namespace {

using namespace testsupport;

const QString kPointFile = QStringLiteral(QV_TEST_DATA_DIR "/measured_points.txt");

struct MainScreenFixture : ScreenFixture {
    MainScreenFixture()
    {
        context.cad = &cad;
        RegisterScreens(main.Screens(), context);
        main.UpdateOpeners();
        Choose(project);
    }
    void Choose(const QString& name)
    {
        auto* chooser = Find<QComboBox>(main, "Combo1");
        const int index = chooser->findText(name);
        ASSERT_GE(index, 0);
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
    }
    QString Text(const char* screen, const char* box)
    {
        QWidget* widget = main.Screens().Existing(QString::fromUtf8(screen));
        EXPECT_NE(widget, nullptr) << screen;
        if (auto* line = widget->findChild<QLineEdit*>(QString::fromUtf8(box)))
            return line->text();
        return Find<QLabel>(*widget, box)->text();
    }

    // A second project, from 3.2 to 200, listed before the main screen starts.
    QString second = MakeProject(root.Path(), QStringLiteral("B"),
        { { QStringLiteral("平曲线参数.txt"), { QStringLiteral("3.2,200,1000,2000,90,0,0") } },
            { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("0,100,0"), QStringLiteral("200,110,0") } } });
    std::shared_ptr<drawing::CadApplication> application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad { services.user, application };
    project::MainScreen main { context, QStringLiteral("/nonexistent/qvne.ini") };
};

TEST(ProjectChange, KeepsTheOpenScreensAndRefreshesWhatComesFromTheProject)
{
    MainScreenFixture f;
    QWidget& inverse = *f.main.OpenScreen(QStringLiteral("反算"));
    QWidget& threeD = *f.main.OpenScreen(QStringLiteral("三维"));
    QWidget& plan = *f.main.OpenScreen(QStringLiteral("平面图"));

    Find<QLineEdit>(inverse, "Text1")->setText(QStringLiteral("2"));
    f.services.fileDialogs.NextName(kPointFile);
    Click(inverse, "打开");
    Click(inverse, "单点反算");
    Find<QLineEdit>(plan, "LK")->setText(QStringLiteral("7.5"));
    Find<QLineEdit>(threeD, "PPP")->setText(QStringLiteral("30"));
    Click(threeD, "单点计算");
    Find<QLineEdit>(threeD, "Text2")->setText(QStringLiteral("50")); // typed; Text1 keeps its proposal
    Find<QLineEdit>(threeD, "Text3")->setText(QStringLiteral("5"));
    const QString station = f.Text("反算", "KK");
    ASSERT_FALSE(station.isEmpty());

    f.Choose(f.project); // the same project: nothing changes
    EXPECT_EQ(f.main.Screens().Existing(QStringLiteral("反算")), &inverse);
    EXPECT_EQ(Find<QComboBox>(inverse, "Combo1")->count(), 5);
    EXPECT_EQ(f.Text("反算", "Label5"), QStringLiteral("1/5"));
    EXPECT_EQ(f.Text("反算", "Text1"), QStringLiteral("2"));
    EXPECT_EQ(f.Text("反算", "KK"), station);
    EXPECT_EQ(f.Text("平面图", "LK"), QStringLiteral("7.5"));
    EXPECT_EQ(f.Text("三维", "XX"), QStringLiteral("1000.0000"));

    f.Choose(QStringLiteral("B"));
    EXPECT_EQ(f.main.Screens().Existing(QStringLiteral("反算")), &inverse);
    EXPECT_EQ(f.main.Screens().Existing(QStringLiteral("三维")), &threeD);
    EXPECT_EQ(f.main.Screens().Existing(QStringLiteral("平面图")), &plan);
    // Kept: what the user typed or loaded.
    EXPECT_EQ(Find<QComboBox>(inverse, "Combo1")->count(), 5);
    EXPECT_EQ(f.Text("反算", "Text1"), QStringLiteral("2"));
    EXPECT_EQ(f.Text("反算", "UU"), QStringLiteral("1010"));
    EXPECT_EQ(f.Text("平面图", "LK"), QStringLiteral("7.5"));
    EXPECT_EQ(f.Text("三维", "PPP"), QStringLiteral("30"));
    EXPECT_EQ(f.Text("三维", "Text2"), QStringLiteral("50"));
    EXPECT_EQ(f.Text("三维", "Text3"), QStringLiteral("5"));
    // Refreshed: the ranges and the proposal of the new project; the old results gone.
    EXPECT_EQ(f.Text("三维", "Label13"), QStringLiteral("【K0+003.200～K0+200】"));
    EXPECT_EQ(f.Text("三维", "Text1"), QStringLiteral("10"));
    EXPECT_EQ(f.Text("平面图", "Label19"), QStringLiteral("【平:K0+003.200～K0+200】"));
    EXPECT_TRUE(f.Text("三维", "XX").isEmpty());
    EXPECT_TRUE(f.Text("反算", "KK").isEmpty());
}

} // namespace
} // namespace qv::route
