// The 桥梁 and 支座桩基 screens: opening, the lock and pile-cap states, the record list, stepping,
// saving a record and the drawing buttons.
#include "bridge/pad_pile_screen.h"
#include "bridge/pier_screen.h"
#include "bridge/screens.h"
#include "bridge/tests/bridge_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qv::bridge {
namespace {

using testing::BridgeFixture;
using testsupport::Click;
using testsupport::Find;

// Text of the named line edit on the screen.
QString Box(QWidget& screen, const char* name)
{
    return Find<QLineEdit>(screen, name)->text();
}

// A locked box is read-only and also painted off-white; being read-only alone does not count as
// grey.
bool Grey(QLineEdit* box)
{
    return box->isReadOnly() && box->palette().color(QPalette::Base) != QColor(Qt::white);
}

TEST(PierScreen, OpensLockedOnTheFirstRecordAndStepsFromPierToPier)
{
    BridgeFixture f;
    // Two records: the three piers of kThreePiers, and one whose spacing of 40.3 ends at 180.6.
    f.WriteRecords(
        kBridgeRecordFileName, { testing::kThreePiers, "长桥,100,180.6,40.3,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0" });
    PierScreen screen(f.context);
    // The label shows the alignment's station range taken from the project's horizontal
    // parameters.
    EXPECT_EQ(Find<QLabel>(screen, "Label19")->text(), QStringLiteral("【平:-K0+100～K1+000】"));
    // Record 1 of the 2 written.
    EXPECT_EQ(Find<QLabel>(screen, "Label7")->text(), QStringLiteral("1/2"));
    EXPECT_EQ(Box(screen, "KQ"), QStringLiteral("100"));
    EXPECT_EQ(Box(screen, "QZH"), QStringLiteral("K0+100.000"));
    // Check2 is the lock and starts checked, so the boxes open read-only.
    EXPECT_TRUE(Find<QCheckBox>(screen, "Check2")->isChecked());
    EXPECT_TRUE(Find<QLineEdit>(screen, "KM")->isReadOnly());
    EXPECT_TRUE(Grey(Find<QLineEdit>(screen, "A1")));

    // Stepping back from the first pier stays on it and fills the layout, here the first cap
    // corner at X 1100.8.
    Click(screen, "上一桩号");
    EXPECT_EQ(Box(screen, "QZH"), QStringLiteral("K0+100.000"));
    EXPECT_EQ(Box(screen, "QXH"), QStringLiteral("1"));
    EXPECT_EQ(Box(screen, "X1"), QStringLiteral("1100.8000"));
    // Three steps from 100 pass 130 and reach 160 after two; the third step stays on 160.
    for (int i = 0; i < 3; ++i)
        Click(screen, "下一桩号");
    EXPECT_EQ(Box(screen, "QZH"), QStringLiteral("K0+160.000")) << "the last pier stays";
    EXPECT_EQ(Box(screen, "QXH"), QStringLiteral("3"));
    EXPECT_EQ(Box(screen, "Y13"), QStringLiteral("504.5000"));
    EXPECT_EQ(Box(screen, "X21"), QString()) << "no pile cap";

    // Choosing the second record starts at its first pier and reaches its last one at 180.6.
    auto* records = Find<QComboBox>(screen, "Combo1");
    // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user's choice
    // would send it.
    records->setCurrentIndex(1);
    emit records->activated(1);
    // Choosing a record clears the pier number until a pier is stepped to.
    EXPECT_EQ(Box(screen, "QXH"), QString());
    EXPECT_EQ(Find<QLabel>(screen, "Label7")->text(), QStringLiteral("2/2"));
    // From 100 the two steps go to 140.3 and then to 180.6.
    Click(screen, "下一桩号");
    Click(screen, "下一桩号");
    EXPECT_EQ(Box(screen, "QZH"), QStringLiteral("K0+180.600"));
    EXPECT_EQ(Box(screen, "QXH"), QStringLiteral("3"));
    EXPECT_EQ(Box(screen, "X0"), QStringLiteral("1180.6000"));
}

TEST(PierScreen, LockPileCapAndAHandEditedStation)
{
    BridgeFixture f;
    f.workspace.SetStationPrefix(QStringLiteral("AK"));
    PierScreen screen(f.context);
    EXPECT_TRUE(f.services.messages.messages.empty());
    // On this screen Check2 locks the boxes and Check1 switches the pile cap.
    auto* lock = Find<QCheckBox>(screen, "Check2");
    auto* pileCap = Find<QCheckBox>(screen, "Check1");
    lock->setChecked(false);
    EXPECT_FALSE(Find<QLineEdit>(screen, "A1")->isReadOnly());
    // Unlocking leaves the pile-cap boxes grey while the pile cap is off, and locking greys them
    // again either way.
    EXPECT_TRUE(Grey(Find<QLineEdit>(screen, "A3"))) << "the pile cap is off";
    pileCap->setChecked(true);
    EXPECT_FALSE(Grey(Find<QLineEdit>(screen, "A3")));
    lock->setChecked(true);
    EXPECT_TRUE(Grey(Find<QLineEdit>(screen, "A3")));

    Find<QLineEdit>(screen, "KQ")->setText(QStringLiteral("-70"));
    EXPECT_EQ(Box(screen, "QZH"), QStringLiteral("-K0+070.000")) << "the prefix K and the sign";
}

TEST(PierScreen, SavesARecordAndDrawsTheBridge)
{
    BridgeFixture f;
    PierScreen screen(f.context);
    // Unlocked so that the boxes can be filled.
    Find<QCheckBox>(screen, "Check2")->setChecked(false);
    const BridgeTexts texts = ParseBridgeRecord(testing::kThreePiers);
    for (std::size_t i = 0; i < kBridgeBoxCount; ++i)
        Find<QLineEdit>(screen, kBridgeBoxNames[i])->setText(QString::fromStdString(texts.boxes[i]));
    Find<QLineEdit>(screen, "A3")->setText(QStringLiteral("9")); // the pile cap is off: not saved
    Click(screen, "记录");
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kRecordAddedText));
    // The saved line equals kThreePiers: the 9 typed into A3 is dropped because the pile cap is
    // off.
    EXPECT_EQ(testsupport::ReadGbkLines(f.workspace.ParameterFile(kBridgeRecordFileName)),
        QStringList { QString::fromUtf8(testing::kThreePiers) });
    EXPECT_EQ(Box(screen, "A3"), QString());
    EXPECT_EQ(Find<QLabel>(screen, "Label7")->text(), QStringLiteral("1/1"));

    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel); // no plan drawing: draw into the open one
    // Drawing steps through every pier, leaving the last one shown as 3/3, and writes both the
    // plan drawing and the bridge's coordinate CSV.
    Click(screen, "平面展图保存数据");
    EXPECT_EQ(Box(screen, "QZH"), QStringLiteral("K0+160.000"));
    EXPECT_EQ(Box(screen, "QXH"), QStringLiteral("3/3"));
    EXPECT_TRUE(std::filesystem::exists(f.PlanDrawing()));
    EXPECT_TRUE(std::filesystem::exists(f.Result("【大桥】坐标.csv")));
    Click(screen, "上一桩号");
    EXPECT_EQ(Box(screen, "QZH"), QStringLiteral("K0+130.000")) << "stepping goes on from the last pier drawn";

    // Stepping reads the boxes again, so a spacing typed as 0 is refused with a message.
    Find<QLineEdit>(screen, "KJ")->setText(QStringLiteral("0"));
    Click(screen, "下一桩号");
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kZeroSpacingText));
}

TEST(PadPileScreen, LocksLoadsSavesAndDraws)
{
    BridgeFixture f;
    PadPileScreen screen(f.context);
    // Here Check1 is the lock, and all three boxes start checked.
    EXPECT_TRUE(Find<QCheckBox>(screen, "Check1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(screen, "Check2")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(screen, "Check3")->isChecked());
    EXPECT_TRUE(Grey(Find<QLineEdit>(screen, "B2")));
    EXPECT_TRUE(Find<QLineEdit>(screen, "KM")->isReadOnly());
    Find<QCheckBox>(screen, "Check1")->setChecked(false);
    EXPECT_FALSE(Find<QLineEdit>(screen, "B2")->isReadOnly());

    // The same record as the pad and pile tests: two pad entries and one pile entry on three
    // piers.
    const char* record = "大桥,100,160,30,1,90,1.5;4,0.6;0,0.4,0.6,90,3,2,1.5";
    const PadPileTexts texts = ParsePadPileRecord(record);
    for (std::size_t i = 0; i < kPadPileBoxCount; ++i)
        Find<QLineEdit>(screen, kPadPileBoxNames[i])->setText(QString::fromStdString(texts.boxes[i]));
    Click(screen, "记录数据");
    EXPECT_EQ(testsupport::ReadGbkLines(f.workspace.ParameterFile(kPadPileRecordFileName)),
        QStringList { QString::fromUtf8(record) });
    EXPECT_EQ(Find<QLabel>(screen, "Label7")->text(), QStringLiteral("1/1"));

    f.services.messages.AnswerNext(ui::MessageAnswer::Cancel);
    Click(screen, "平面展图");
    // After the run the screen shows the last entry drawn, which is the one pile entry, and the
    // last pier.
    EXPECT_EQ(Find<QLabel>(screen, "DZ")->text(), QStringLiteral("群桩序号"));
    EXPECT_EQ(Box(screen, "DZH"), QStringLiteral("1/1"));
    EXPECT_EQ(Box(screen, "QXH"), QStringLiteral("3/3"));
    // The last message asks whether to save.
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kSavePadPileQuestion));
}

TEST(BridgeScreens, TheBridgeScreenOpensThePadAndPileScreen)
{
    BridgeFixture f;
    // A host with the bridge screens registered, so one screen can open another through it.
    ui::ScreenHost host(f.services.services.busy);
    f.context.screens = &host;
    RegisterScreens(host, f.context);
    EXPECT_TRUE(host.NeedsProject(QStringLiteral("桥梁")));
    QWidget* bridge = host.Open(QStringLiteral("桥梁"));
    ASSERT_NE(bridge, nullptr);
    // The 支座桩基1 button opens the pad and pile screen through the host.
    Click(*bridge, "支座桩基1");
    EXPECT_NE(host.Existing(QStringLiteral("支座桩基")), nullptr);
}

} // namespace
} // namespace qv::bridge
