#include "tools/chord_height.h"
#include "tools/chord_height_screen.h"

#include "engine/text.h"
#include "tests/support/screen_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace qv::tools {
namespace {

using Mode = ChordHeightMode;

struct Case {
    const char* name;
    Mode mode;
    double first;
    double second;
    std::array<const char*, 5> expected; ///< B3 … B7; nullptr: left as it was
};

// Hand calculations. R 10, α 90°: L = 10√2, h = 10 − 5√2, l = 5π, segment 25π − 50, sector 25π.
// R 10, l 10: θ = 1 rad = 57°17′44.81″, L = 20·sin 0.5, h = 10 − 10·cos 0.5, sector 50, segment
// 50 − 50·sin 1. R 10, L 10: θ = 60°, l = 10π/3, h = 10 − 5√3, sector 100π/6, segment that − 25√3.
// L 10, h 5: a half circle of R 5. L 10, h 8: more than a half circle, R = (100 + 256)/64, θ = 2π −
// 2·asin(5/5.5625) = 231.9785°. l = L and a chord longer than its arc: θ = 0, no finite radius.
const Case kCases[] = {
    { "RadiusAngle", Mode::RadiusAngle, 10, 90, { "14.1421", "2.9289", "15.7080", "28.5398", "78.5398" } },
    { "RadiusArc", Mode::RadiusArc, 10, 10, { "9.5885", "1.2242", "057°17′44.81″", "7.9265", "50.0000" } },
    { "RadiusChord", Mode::RadiusChord, 10, 10, { "10.4720", "1.3397", "060°00′00.00″", "9.0586", "52.3599" } },
    { "ChordLongerThanDiameter", Mode::RadiusChord, 10, 30,
        { "0.0000", "0.0000", "000°00′00.00″", "0.0000", "0.0000" } },
    { "HalfCircle", Mode::ChordRise, 10, 5, { "5.0000", "15.7080", "180°00′00.00″", "39.2699", "39.2699" } },
    { "MajorArc", Mode::ChordRise, 10, 8, { "5.5625", "22.5214", "231°58′42.48″", "74.8251", "62.6376" } },
    { "FlatRiseCountsAsTiny", Mode::ChordRise, 10, 0,
        { "125000000.0000", "10.0000", "000°00′00.02″", "0.0000", "625000000.0000" } },
    { "ArcEqualsChord", Mode::ArcChord, 10, 10, { nullptr, nullptr, "000°00′00.00″", nullptr, nullptr } },
    { "ChordLongerThanArc", Mode::ArcChord, 10, 12, { nullptr, nullptr, "000°00′00.00″", nullptr, nullptr } },
};

class ChordHeightCases : public ::testing::TestWithParam<Case> { };

TEST_P(ChordHeightCases, GiveTheWorkedResults)
{
    const Case& c = GetParam();
    const ChordHeightOutputs outputs = ComputeChordHeight(c.mode, c.first, c.second);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (c.expected[i])
            EXPECT_EQ(outputs[i].value_or("(left)"), c.expected[i]) << "B" << i + 3;
        else
            EXPECT_FALSE(outputs[i]) << "B" << i + 3 << " " << *outputs[i];
    }
}

INSTANTIATE_TEST_SUITE_P(, ChordHeightCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The series of mode 5 on the arc of R 10 over 60° (l = 10π/3, L = 10) comes close to the true radius.
TEST(ChordHeight, ArcAndChordComeCloseToTheTrueArc)
{
    const ChordHeightOutputs outputs = ComputeChordHeight(Mode::ArcChord, 10 * engine::kPi / 3, 10);
    EXPECT_NEAR(engine::NumericValue(*outputs[0]), 10, 1e-3);
    EXPECT_NEAR(engine::NumericValue(*outputs[1]), 10 - 5 * std::sqrt(3.0), 1e-3);
}

TEST(ChordHeightScreen, OptionsRelabelAndAnOutputWithoutValueKeepsItsText)
{
    ChordHeightScreen screen;
    using testsupport::Find;
    EXPECT_EQ(Find<QLabel>(screen, "A1")->text(), QStringLiteral("圆半径R:"));
    EXPECT_EQ(Find<QLineEdit>(screen, "B3")->text(), QString());
    EXPECT_TRUE(Find<QLineEdit>(screen, "B3")->isReadOnly());

    Find<QRadioButton>(screen, "Option5")->setChecked(true);
    EXPECT_EQ(Find<QLabel>(screen, "A1")->text(), QStringLiteral("弧长l:"));
    EXPECT_EQ(Find<QLabel>(screen, "A3")->text(), QStringLiteral("圆半径R:"));
    Find<QLineEdit>(screen, "B1")->setText(QStringLiteral("10"));
    Find<QLineEdit>(screen, "B2")->setText(QStringLiteral("9"));
    const QString radius = Find<QLineEdit>(screen, "B3")->text();
    EXPECT_FALSE(radius.isEmpty());
    Find<QLineEdit>(screen, "B2")->setText(QStringLiteral("10"));
    EXPECT_EQ(Find<QLineEdit>(screen, "B3")->text(), radius);
    EXPECT_EQ(Find<QLineEdit>(screen, "B5")->text(), QStringLiteral("000°00′00.00″"));

    // Back to R and α with the same boxes: R 10, α 10°, L = 20·sin 5°.
    Find<QRadioButton>(screen, "Option1")->setChecked(true);
    EXPECT_EQ(Find<QLineEdit>(screen, "B3")->text(), QStringLiteral("1.7431"));
}

} // namespace
} // namespace qv::tools
