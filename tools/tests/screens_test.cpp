/*
 * Checks that the tool screens are reachable from the main screen even when no project is open.
 * RegisterScreens adds them to the main screen's registry, and UpdateOpeners sets which buttons
 * and menu actions are enabled. Each named screen then opens and carries its name as object name.
 */
#include "tools/screens.h"

#include "project/main_screen.h"
#include "tests/support/screen_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qv::tools {
namespace {

TEST(ToolScreens, TheMainScreenOpensEveryToolWithoutAProject)
{
    testsupport::ScreenFixture fixture;
    // An empty project name stands for no open project.
    fixture.workspace.SetCurrentProject(QString());
    project::MainScreen main(fixture.context);
    RegisterScreens(main.Screens(), fixture.context);
    // Openers are enabled only after this update, so it must follow the registration.
    main.UpdateOpeners();
    for (const char* button : { "圆角弧弦高1", "圆弧坐标1", "五金建材" }) {
        auto* opener = testsupport::Find<QPushButton>(main, button);
        ASSERT_TRUE(opener);
        EXPECT_TRUE(opener->isEnabled()) << button;
    }
    for (const char* action : { "网站", "定时关机1", "关于1", "圆角弧弦高", "圆弧坐标" }) {
        auto* opener = main.findChild<QAction*>(QString::fromUtf8(action));
        ASSERT_TRUE(opener) << action;
        EXPECT_TRUE(opener->isEnabled()) << action;
    }
    EXPECT_TRUE(testsupport::Find<QLabel>(main, "Label8")->isEnabled());
    for (const char* screen : { "弧弦高", "圆弧", "五金", "定时关机", "浏览器", "关于" }) {
        QWidget* opened = main.Screens().Open(QString::fromUtf8(screen));
        ASSERT_TRUE(opened) << screen;
        EXPECT_EQ(opened->objectName(), QString::fromUtf8(screen));
    }
}

} // namespace
} // namespace qv::tools
