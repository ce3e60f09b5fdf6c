// The shell's own pieces: key filtering, the screen host and the batch progress labels.
#include "tests/support/fake_services.h"
#include "ui/batch_progress.h"
#include "ui/key_filter.h"
#include "ui/number_box.h"
#include "ui/screen_host.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::ui {
namespace {

// Accepts digits only, like a number filter reduced to its core.
int DigitsOnly(int code)
{
    // Returns the code itself when it is accepted and 0 when refused. Codes 8 and 13 pass so that
    // backspace and return survive the filter.
    return (code >= '0' && code <= '9') || code == 8 || code == 13 ? code : 0;
}

TEST(KeyFilter, PassesOnlyWhatTheFilterAcceptsAndKeysWithoutCharacters)
{
    // Each case pairs a key event with whether AcceptsKey must let it through. The expectations
    // require delete and Ctrl+C to pass although DigitsOnly refuses their character codes, and
    // Ctrl+V to be refused.
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool accepted;
    } const cases[] = {
        { "digit", Qt::Key_5, Qt::NoModifier, "5", true },
        { "letter", Qt::Key_A, Qt::NoModifier, "a", false },
        { "space", Qt::Key_Space, Qt::NoModifier, " ", false },
        { "backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", true },
        { "enter", Qt::Key_Return, Qt::NoModifier, "\r", true },
        { "arrow", Qt::Key_Left, Qt::NoModifier, "", true },
        { "delete", Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), true },
        { "copy", Qt::Key_C, Qt::ControlModifier, QString(QChar(3)), true },
        { "paste", Qt::Key_V, Qt::ControlModifier, QString(QChar(22)), false },
    };
    for (const Case& c : cases) {
        // The event goes straight to AcceptsKey, so no widget or event loop is involved.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(AcceptsKey(event, DigitsOnly), c.accepted) << c.name;
    }
}

TEST(KeyFilter, InstalledFilterKeepsRefusedKeysOutOfTheBox)
{
    QLineEdit box;
    InstallKeyFilter(&box, DigitsOnly);
    // The letters and the space are dropped, and only the digits reach the box.
    QTest::keyClicks(&box, "1a2 b3");
    EXPECT_EQ(box.text(), "123");
    // Backspace passes the filter (code 8) and removes the last digit: "123" becomes "12".
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12");
}

TEST(ScreenHost, MakesEachScreenOnceAndBringsItBack)
{
    BusyState busy;
    ScreenHost host(busy);
    int made = 0;
    // `made` counts how often the factory actually runs, so the test can tell reuse from
    // rebuilding.
    host.Register("三维", true, [&] {
        ++made;
        return new QWidget;
    });
    EXPECT_TRUE(host.IsRegistered("三维"));
    EXPECT_FALSE(host.IsRegistered("反算"));
    EXPECT_EQ(host.Open("反算"), nullptr);
    // Registering builds nothing; Existing stays null until the first Open.
    EXPECT_EQ(host.Existing("三维"), nullptr);

    QWidget* first = host.Open("三维");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "三维");
    EXPECT_TRUE(first->isVisible());
    // Opening a minimized screen again restores that same widget, without calling the factory a
    // second time.
    first->showMinimized();
    EXPECT_EQ(host.Open("三维"), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(made, 1);

    // A screen that deleted itself on closing is made afresh.
    delete first;
    // After the widget is deleted, Open builds a new one instead of handing out the dead pointer.
    QWidget* second = host.Open("三维");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(made, 2);
}

TEST(ScreenHost, ClosedScreenStartsAfreshUnlessABatchIsRunning)
{
    BusyState busy;
    ScreenHost host(busy);
    int made = 0;
    host.Register("三维", true, [&] {
        ++made;
        return new QWidget;
    });
    // QPointer lets the test see when the closed widget is finally destroyed.
    QPointer<QWidget> first = host.Open("三维");
    first->close();
    {
        // A batch processes events between its items: its screen's handler is still running.
        testsupport::FakeClock clock;
        // The test relies on the BatchProgress marking `busy` for as long as it lives. While it
        // does, Open hands back the closed widget instead of building anew.
        BatchProgress batch({}, clock, busy);
        EXPECT_EQ(host.Open("三维"), first.data());
        EXPECT_EQ(made, 1);
    }
    // Once the batch's scope has ended, closing lets the next Open build a fresh screen.
    first->close();
    QWidget* second = host.Open("三维");
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(made, 2);
    // The old widget goes away only when deferred deletes are delivered, so the host released it
    // with a deferred delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(host.Open("三维"), second);
}

TEST(BatchProgress, PercentTextFollowsTheDisplayPattern)
{
    // The arguments read as done, total, decimals and minimum integer digits: 1 of 8 is 12.5 with
    // one decimal.
    EXPECT_EQ(BatchProgress::PercentText(1, 8, 1, 2), "12.5%");
    EXPECT_EQ(BatchProgress::PercentText(1, 16, 1, 2), "06.3%"); // 6.25: half away from zero
    EXPECT_EQ(BatchProgress::PercentText(1, 3, 2, 1), "33.33%");
    // Two thirds with three decimals is 66.6666…, rounded to 66.667.
    EXPECT_EQ(BatchProgress::PercentText(2, 3, 3, 1), "66.667%");
    // 100 takes three integer digits, more than the minimum of two. A total of 0 reads as 0,
    // padded to "00.0%".
    EXPECT_EQ(BatchProgress::PercentText(40, 40, 1, 2), "100.0%");
    EXPECT_EQ(BatchProgress::PercentText(0, 0, 1, 2), "00.0%");
}

TEST(BatchProgress, LabelsFollowEveryItemAndEndWithTheElapsedSeconds)
{
    testsupport::FakeClock clock;
    QProgressBar bar;
    QLabel percent, count, current, timing;
    BusyState busy;
    // The controls are given as bar, percent, count and current; the elapsed label goes to Finish
    // instead.
    BatchProgress progress({ &bar, &percent, &count, &current }, clock, busy);

    progress.Start(40);
    EXPECT_EQ(bar.maximum(), 40);
    EXPECT_EQ(bar.value(), 0);
    // Step's first argument is the number done so far, not an increment. After 1 and then 5 the
    // bar shows 5, and 5 of 40 is 12.5%.
    progress.Step(1, "K0+000.000");
    progress.Step(5, "K0+040.000");
    EXPECT_EQ(bar.value(), 5);
    EXPECT_EQ(percent.text(), "12.5%");
    EXPECT_EQ(count.text(), "5/40");
    EXPECT_EQ(current.text(), "K0+040.000");

    // The fake clock advances without waiting, so Finish sees exactly 12 seconds.
    clock.AdvanceSeconds(12);
    EXPECT_EQ(progress.Finish(&timing), 12);
    EXPECT_EQ(timing.text(), "批量用时:12秒");
    // Finish can be called again with its own caption; it rewrites the label with the same
    // seconds.
    progress.Finish(&timing, "平面绘图用时:");
    EXPECT_EQ(timing.text(), "平面绘图用时:12秒");

    // No items: an empty bar, not the busy indicator of a bar whose maximum is 0.
    progress.Start(0);
    EXPECT_EQ(bar.maximum(), 1);
    EXPECT_EQ(bar.value(), 0);
}

} // namespace
} // namespace qv::ui

namespace qv::ui {
namespace {

TEST(NumberBox, FiltersKeysBySignAndReadsTheLeadingNumber)
{
    NumberBox plain(NumberBox::Sign::Unsigned);
    // The unsigned box refuses '-', '+', letters and the space, keeping "12.5".
    QTest::keyClicks(&plain, "-12a.5+ ");
    EXPECT_EQ(plain.text(), "12.5");
    EXPECT_DOUBLE_EQ(plain.value(), 12.5);

    NumberBox signedBox(NumberBox::Sign::Signed);
    // The signed box keeps the leading minus but refuses 'e', so exponent notation cannot be
    // typed.
    QTest::keyClicks(&signedBox, "-3.25e");
    EXPECT_EQ(signedBox.text(), "-3.25");
    EXPECT_DOUBLE_EQ(signedBox.value(), -3.25);

    // Text set by a program or pasted is read by its leading number; empty or junk reads 0.
    for (const auto& [text, expected] : std::vector<std::pair<QString, double>> {
             { "", 0 }, { "abc", 0 }, { "12.5.3", 12.5 }, { "1-2", 1 }, { ".5", 0.5 }, { "+7", 7 } }) {
        // setText bypasses the filter, and value() reads only the leading number: "12.5.3" stops
        // at the second point, "1-2" at the minus.
        signedBox.setText(text);
        EXPECT_DOUBLE_EQ(signedBox.value(), expected) << text.toStdString();
    }
}

TEST(NumberBox, PastedTextPassesTheKeyFilterCharacterByCharacter)
{
    NumberBox plain(NumberBox::Sign::Unsigned);
    plain.setText("15");
    // The cursor sits between "1" and "5".
    plain.setCursorPosition(1);
    QGuiApplication::clipboard()->setText("-2,.5a");
    // Only "2.5" of "-2,.5a" passes and is inserted at the cursor: "1" + "2.5" + "5" gives
    // "12.55". The cursor ends after the insert, at 4.
    plain.paste(); // what the context menu's paste does
    EXPECT_EQ(plain.text(), "12.55");
    EXPECT_EQ(plain.cursorPosition(), 4);

    NumberBox signedBox(NumberBox::Sign::Signed);
    QGuiApplication::clipboard()->setText("-1,2");
    // The minus is kept at the front and the comma is dropped, giving "-12".
    signedBox.paste();
    EXPECT_EQ(signedBox.text(), "-12");

    // Text the program sets is kept as it is.
    signedBox.setText("1,2");
    EXPECT_EQ(signedBox.text(), "1,2");
}

} // namespace
} // namespace qv::ui
