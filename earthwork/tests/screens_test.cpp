/*
 * Checks that the screen registered as 平交口 needs no project: after registration its opener button
 * on the main screen is enabled, and opening it gives a window with the expected title.
 */
#include "earthwork/screens.h"

#include "project/main_screen.h"
#include "tests/support/screen_fixture.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace qv::earthwork {
namespace {

TEST(EarthworkScreens, TheCrossingOpensWithoutAProject)
{
    testsupport::ScreenFixture fixture;
    // An empty name leaves the workspace with no current project. The opener check below depends
    // on this.
    fixture.workspace.SetCurrentProject(QString());
    project::MainScreen main(fixture.context);
    RegisterScreens(main.Screens(), fixture.context);
    main.UpdateOpeners();
    EXPECT_TRUE(testsupport::Find<QPushButton>(main, "平交口1")->isEnabled());
    QWidget* opened = main.Screens().Open(QStringLiteral("平交口"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Quorvane-平交口计算绘图"));
}

} // namespace
} // namespace qv::earthwork
