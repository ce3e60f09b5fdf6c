/*
 * Tests the steel weight functions and the screen that chains them. Each weight function returns a
 * text rounded to three decimals, or nothing when an input is missing. The screen shows a result
 * beside its input and copies the latest one into the quantity row, whose total is computed from
 * bundles, pieces, length and that weight.
 */
#include "tools/steel.h"
#include "tools/steel_screen.h"

#include "tests/support/screen_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qv::tools {
namespace {

using testsupport::Find;

// 0.006165376·20² = 2.4661504; 0.024661502·5·95 = 11.7142; 2·10·6·16.890 kg = 2.0268 t.
TEST(Steel, WorkedExamples)
{
    EXPECT_EQ(RoundBarWeight(20), "2.466");
    // 0.024661502 times the wall 5 times (100 − 5) gives 11.7142.
    EXPECT_EQ(TubeWeight(100, 5), "11.714");
    EXPECT_EQ(TotalWeight(2, 10, 6, "16.890"), "2.027");
    // One bar of one metre at 2.466 kg is 0.002466 t, so the total rounds to 0.002.
    EXPECT_EQ(TotalWeight(1, 1, 1, "2.466"), "0.002");
    // A wall thicker than the diameter: a negative weight (0.024661502·12·−2), shown as it comes.
    EXPECT_EQ(TubeWeight(10, 12), "-0.592");
    // A missing input gives no result rather than 0.
    EXPECT_EQ(RoundBarWeight(std::nullopt), std::nullopt);
    EXPECT_EQ(TubeWeight(100, std::nullopt), std::nullopt);
    EXPECT_EQ(TotalWeight(1, 1, 1, ""), std::nullopt);
}

TEST(Steel, TheProfileTableRunsDownItsColumns)
{
    // Index 11 is 工28a, so the table is read down its columns, not across.
    const auto& profiles = IBeamProfiles();
    EXPECT_EQ(profiles[0].name, "工10");
    EXPECT_EQ(profiles[11].name, "工28a");
    EXPECT_EQ(profiles[2].weightText, "16.890");
    EXPECT_EQ(profiles[24].weightText, "94.550");
    EXPECT_EQ(profiles[33].name, "工63c");
    EXPECT_EQ(profiles[33].weightText, "141.189");
}

TEST(SteelScreen, EachResultFeedsTheQuantityRowAndAnEmptyInputChangesNothing)
{
    SteelScreen screen;
    auto* profiles = Find<QComboBox>(screen, "Combo1");
    // No profile is chosen at first; the placeholder shows instead.
    EXPECT_EQ(profiles->currentIndex(), -1);
    EXPECT_EQ(profiles->placeholderText(), QStringLiteral("工字钢型号"));
    EXPECT_FALSE(profiles->isEditable());
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("工"));
    // The box is not editable, so a typed key selects nothing.
    QApplication::sendEvent(profiles, &typed);
    EXPECT_EQ(profiles->currentIndex(), -1);

    Find<QLineEdit>(screen, "A1")->setText(QStringLiteral("20"));
    EXPECT_EQ(Find<QLineEdit>(screen, "B1")->text(), QStringLiteral("2.466"));
    EXPECT_EQ(Find<QLineEdit>(screen, "B4")->text(), QStringLiteral("2.466"));
    EXPECT_EQ(Find<QLineEdit>(screen, "B5")->text(), QStringLiteral("0.002"));
    // Clearing an input leaves the previous results in place.
    Find<QLineEdit>(screen, "A1")->clear();
    EXPECT_EQ(Find<QLineEdit>(screen, "B1")->text(), QStringLiteral("2.466"));
    EXPECT_EQ(Find<QLineEdit>(screen, "B5")->text(), QStringLiteral("0.002"));

    profiles->setCurrentIndex(2);
    Find<QLineEdit>(screen, "A4")->setText(QStringLiteral("2"));
    Find<QLineEdit>(screen, "A5")->setText(QStringLiteral("10"));
    Find<QLineEdit>(screen, "A6")->setText(QStringLiteral("6"));
    EXPECT_EQ(Find<QLineEdit>(screen, "B3")->text(), QStringLiteral("16.890"));
    EXPECT_EQ(Find<QLineEdit>(screen, "B4")->text(), QStringLiteral("16.890"));
    // 2 bundles of 10 pieces of 6 m at 16.890 kg/m make 2026.8 kg, shown as 2.027 t.
    EXPECT_EQ(Find<QLineEdit>(screen, "B5")->text(), QStringLiteral("2.027"));
}

} // namespace
} // namespace qv::tools
