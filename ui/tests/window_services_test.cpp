// The window's services: hand-offs to the desktop that fail are told, message boxes sit over the
// window the user acted in.
#include "tests/support/fake_services.h"
#include "ui/fs_path.h"
#include "ui/launcher.h"
#include "ui/message_service.h"
#include "ui/window_user_port.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qv::ui {
namespace {

TEST(WindowUserPort, AHandOffThatStartedNothingIsToldWithThePath)
{
    testsupport::TestServices fakes;
    const std::filesystem::path path = ToFsPath(QStringLiteral("/数据/G1/计算结果"));
    const std::function<bool(engine::UserPort&)> handOffs[] = {
        [&](engine::UserPort& user) { return user.OpenFile(path); },
        [&](engine::UserPort& user) { return user.OpenFolder(path); },
        [&](engine::UserPort& user) { return user.EditTextFile(path); },
    };
    for (const auto& handOff : handOffs) {
        fakes.messages.Clear();
        fakes.launcher.succeed = true;
        EXPECT_TRUE(handOff(fakes.user));
        EXPECT_TRUE(fakes.messages.messages.empty());

        fakes.launcher.succeed = false;
        EXPECT_FALSE(handOff(fakes.user));
        ASSERT_EQ(fakes.messages.messages.size(), 1u);
        EXPECT_EQ(fakes.messages.Last().text, QStringLiteral("无法打开：/数据/G1/计算结果，请在文件管理器中打开。"));
        EXPECT_EQ(fakes.messages.Last().title, QStringLiteral("提示"));
    }
}

// Nothing is started for a path that is not there (or not of the kind asked for).
TEST(DesktopLauncher, RefusesWhatIsNotThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("无此文件.xlsx"));
    DesktopLauncher launcher;
    EXPECT_FALSE(launcher.OpenFile(missing));
    EXPECT_FALSE(launcher.EditTextFile(missing));
    EXPECT_FALSE(launcher.OpenFolder(missing));
    EXPECT_FALSE(launcher.OpenFile(dir.path())); // a folder is not a file
}

// Shows a message from `raise` and gives the window the box was put over.
QWidget* ParentOfBoxRaisedBy(const std::function<void()>& raise)
{
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&parent] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parent = box->parentWidget();
        box->accept();
    });
    raise();
    return parent;
}

TEST(QtMessageService, ABoxIsCentredOverTheWindowWhoseActionRaisedIt)
{
    QtMessageService messages;
    QWidget screen;
    auto* button = new QPushButton(QStringLiteral("计算"), &screen);
    QWidget popup(&screen, Qt::Popup); // as a combo box's list or a menu
    screen.show();
    QWidget other; // another window comes forward while the work runs
    other.show();
    other.activateWindow();

    QObject::connect(button, &QPushButton::clicked, [&] {
        other.activateWindow();
        messages.Info(QStringLiteral("展点完毕"));
    });
    EXPECT_EQ(ParentOfBoxRaisedBy([&] { QTest::mouseClick(button, Qt::LeftButton); }), &screen);

    // A choice made in a popup of the screen: the popup is gone when the message comes.
    QTest::mouseClick(&other, Qt::LeftButton);
    popup.show();
    QTest::keyClick(&popup, Qt::Key_Return);
    popup.hide();
    EXPECT_EQ(ParentOfBoxRaisedBy([&] { messages.Info(QStringLiteral("项目打开成功")); }), &screen);

    // The window acted in is closed: the active one.
    QTest::mouseClick(&other, Qt::LeftButton);
    other.hide();
    QApplication::setActiveWindow(&screen);
    EXPECT_EQ(ParentOfBoxRaisedBy([&] { messages.Info(QStringLiteral("完毕")); }), QApplication::activeWindow());
}

} // namespace
} // namespace qv::ui
