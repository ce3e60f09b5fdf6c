// The program's wiring: every button and menu entry of the main screen against the screens the
// program registers.

#include "app/screens.h"
#include "project/main_screen.h"
#include "tests/support/screen_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::app {
namespace {

// The program's windows on view besides the main screen.
std::vector<QWidget*> OpenScreens(const QWidget& mainScreen)
{
    std::vector<QWidget*> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &mainScreen && window->isVisible())
            open.push_back(window);
    }
    return open;
}

TEST(Screens, EveryOpenerOpensTheRegisteredScreenOfItsName)
{
    testsupport::ScreenFixture f;
    project::MainScreen main(f.context, QStringLiteral("/nonexistent/qvne.ini"));
    RegisterAllScreens(main.Screens(), f.context);
    main.UpdateOpeners();
    ui::ScreenHost& host = main.Screens();

    for (const project::MainScreen::Opener& opener : main.Openers()) {
        const QString name = opener.button ? opener.button->objectName() : opener.action->objectName();
        const std::string what = name.toStdString() + " → " + opener.screen.toStdString();
        const bool enabled = opener.button ? opener.button->isEnabled() : opener.action->isEnabled();
        // Enabled exactly when its screen is registered.
        EXPECT_EQ(enabled, host.IsRegistered(opener.screen)) << what;
        if (!enabled)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(opener.button))
            button->click();
        else if (opener.button) // the site link, a label
            QTest::mouseClick(opener.button, Qt::LeftButton);
        else
            opener.action->trigger();
        const std::vector<QWidget*> open = OpenScreens(main);
        ASSERT_EQ(open.size(), 1u) << what;
        EXPECT_EQ(open[0]->objectName(), opener.screen) << what;
        host.Dismiss(opener.screen);
    }
    EXPECT_TRUE(f.services.messages.messages.empty());

    // Every registered screen can be reached: from the main screen, or from the screen that opens it.
    const QStringList openedFromScreens { QStringLiteral("支座桩基") }; // by 桥梁's 支座桩基 button
    for (const QString& screen : host.Names()) {
        if (openedFromScreens.contains(screen))
            continue;
        const auto& openers = main.Openers();
        EXPECT_TRUE(std::any_of(openers.begin(), openers.end(), [&](const auto& o) { return o.screen == screen; }))
            << screen.toStdString();
    }
}

} // namespace
} // namespace qv::app
