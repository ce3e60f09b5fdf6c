/*
 * Tests the shutdown and site-browser planning functions and the small screens built on them.
 * PlanShutdown and PlanSiteOpening check the typed text, report a refusal through the user port
 * and return nothing, or return the command or address to launch. The screen tests then check that
 * only accepted plans reach the launcher and that refusals show the same messages. The about
 * screen is checked for its version text and for closing on a click.
 */
#include "tools/shutdown.h"
#include "tools/site_browser.h"
#include "tools/small_screens.h"

#include "tests/support/screen_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::tools {
namespace {

using testsupport::Find;

TEST(Shutdown, TheCountdownIsRoundedUpToWholeMinutes)
{
    // Seconds are rounded up to whole minutes: 61 gives +2, 1.5 gives +1, and a leading plus sign
    // is accepted.
    const std::pair<const char*, const char*> cases[] = {
        { "1800", "+30" },
        { "61", "+2" },
        { "0", "+0" },
        { "1.5", "+1" },
        { "+120", "+2" },
        { "59.9", "+1" },
    };
    for (const auto& [seconds, minutes] : cases) {
        engine::RecordingUserPort user;
        EXPECT_EQ(PlanShutdown(seconds, user), (Command { "shutdown", { "-h", minutes } })) << seconds;
        EXPECT_TRUE(user.messages.empty());
    }
    EXPECT_EQ(CancelShutdownCommand(), (Command { "shutdown", { "-c" } }));
}

TEST(Shutdown, ACountdownThatIsNoPlainNumberIsRefused)
{
    // An empty text, a minus sign, a lone sign or dot, and a second sign or dot all get the one
    // countdown prompt.
    for (const char* countdown : { "", "-5", "-0.5", "+", ".", "1-2", "1.2.3" }) {
        engine::RecordingUserPort user;
        EXPECT_EQ(PlanShutdown(countdown, user), std::nullopt) << countdown;
        ASSERT_EQ(user.messages.size(), 1u) << countdown;
        EXPECT_EQ(user.messages[0], std::make_pair(std::string("提示"), std::string(kBadCountdownText)));
    }
}

TEST(SiteBrowser, OnlyWebAddressesOpen)
{
    const std::pair<const char*, const char*> opened[] = {
        { "https://www.fig.net/", "https://www.fig.net/" },
        { "  HTTP://epsg.org  ", "HTTP://epsg.org" },
        { "www.fig.net", "http://www.fig.net" },
        { "localhost:8080/page", "http://localhost:8080/page" },
    };
    for (const auto& [typed, address] : opened) {
        engine::RecordingUserPort user;
        EXPECT_EQ(PlanSiteOpening(typed, user), std::optional<std::string>(address)) << typed;
    }
    // Anything not an http or https address with a host is refused, including local paths, other
    // schemes and addresses with a blank.
    for (const char* typed : { "", "   ", "file:///etc/passwd", "javascript:alert(1)", "ftp://x.org", "/etc/passwd",
             "~/x.html", "C:\\x.htm", "mailto:a@b.c", "http://", "https:///etc", "http://a b" }) {
        engine::RecordingUserPort user;
        EXPECT_EQ(PlanSiteOpening(typed, user), std::nullopt) << typed;
        ASSERT_EQ(user.messages.size(), 1u) << typed;
        EXPECT_EQ(user.messages[0].second, kNotWebAddressText);
    }
}

TEST(SiteBrowser, EveryListEntryIsAnAddressAndAName)
{
    for (std::string_view entry : SiteEntries()) {
        engine::RecordingUserPort user;
        // An entry is longer than its address because a name follows it.
        const std::string_view address = EntryAddress(entry);
        EXPECT_LT(address.size(), entry.size()) << entry;
        EXPECT_EQ(PlanSiteOpening(address, user), std::optional<std::string>(address)) << entry;
    }
    // The address ends at the first quote mark.
    EXPECT_EQ(EntryAddress("https://proj.org/'PROJ 'x"), "https://proj.org/");
}

TEST(SmallScreens, ShutdownGoesToTheLauncherAndNeverStartsOnARefusal)
{
    testsupport::TestServices services;
    ShutdownScreen screen(services.services);
    // The countdown box starts at 1800 seconds, which the launcher receives as +30.
    EXPECT_EQ(Find<QLineEdit>(screen, "S")->text(), QStringLiteral("1800"));
    testsupport::Click(screen, "倒计时关机");
    testsupport::Click(screen, "取消");
    ASSERT_EQ(services.launcher.calls.size(), 2u);
    EXPECT_TRUE(services.launcher.calls[0].target.endsWith(QStringLiteral("shutdown")));
    EXPECT_EQ(services.launcher.calls[0].arguments, (QStringList { "-h", "+30" }));
    EXPECT_EQ(services.launcher.calls[1].arguments, (QStringList { "-c" }));

    // An empty countdown is refused before the launcher, so the call count stays at two.
    Find<QLineEdit>(screen, "S")->clear();
    testsupport::Click(screen, "倒计时关机");
    EXPECT_EQ(services.launcher.calls.size(), 2u);
    EXPECT_EQ(services.messages.Last().text, QStringLiteral("请输入正确的倒计时时长(秒)！"));
}

TEST(SmallScreens, TheBrowserOpensAChosenEntryInTheDesktopBrowser)
{
    testsupport::TestServices services;
    SiteBrowserScreen screen(services.services);
    auto* address = Find<QComboBox>(screen, "Combo1");
    EXPECT_EQ(address->count(), 22);
    EXPECT_EQ(address->currentText(), QString::fromUtf8(kStartAddress.data()));

    // Activating an entry leaves only its address in the box.
    address->activated(9); // https://proj.org/'PROJ 坐标转换库
    EXPECT_EQ(address->currentText(), QStringLiteral("https://proj.org/"));
    testsupport::Click(screen, "主页");
    // The refused address leaves the launcher untouched; only the home and chosen entries reach
    // it.
    address->setEditText(QStringLiteral("file:///etc/passwd"));
    testsupport::Click(screen, "跳转");
    ASSERT_EQ(services.launcher.calls.size(), 2u);
    EXPECT_EQ(services.launcher.calls[0].arguments, QStringList { QStringLiteral("https://proj.org/") });
    EXPECT_EQ(services.launcher.calls[1].arguments, QStringList { QString::fromUtf8(kHomeAddress.data()) });
    EXPECT_EQ(services.messages.Last().text, QStringLiteral("只能打开以http://或https://开头的网址！"));
    // The page label keeps the last opened address, here the home address.
    EXPECT_TRUE(Find<QLabel>(screen, "页面")->text().contains(QString::fromUtf8(kHomeAddress.data())));
}

TEST(SmallScreens, AClickOnTheAboutTextClosesIt)
{
    AboutScreen screen;
    screen.show();
    auto* text = Find<QPlainTextEdit>(screen, "Text1");
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral(QUORVANE_VERSION)));
    // One click on the text viewport is enough to hide the screen.
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    EXPECT_FALSE(screen.isVisible());
}

} // namespace
} // namespace qv::tools
