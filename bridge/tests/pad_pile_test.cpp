// The pads and piles of a pier, their lists, and 平面展图 of the 支座桩基 screen.
#include "bridge/pad_pile.h"
#include "bridge/tests/bridge_fixture.h"

#include "engine/progress.h"

#include <gtest/gtest.h>

namespace qv::bridge {
namespace {

using testing::BridgeFixture;

// The two semicolon lists give two pad entries per pier, and the second entry's 0 puts its pads on
// the pier axis, so it draws 2 pads instead of 4, as the PadSet check below shows. The single pile
// entry 3 and 2 gives four piles. Spacing 30 from 100 to 160 makes the three piers.
constexpr const char* kRecord = "大桥,100,160,30,1,90,1.5;4,0.6;0,0.4,0.6,90,3,2,1.5";

// Both coordinates must agree to 1e-9, and the label names the corner or line that failed.
void ExpectNear(const SurveyPoint& actual, const SurveyPoint& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// Route heading north at O = (1000, 500), α = 90: the pier axis runs east. a = 2, b = 0.5,
// c = 0.4, d = 0.6: the left pad spans Y 497.8 to 498.2 and, ahead of the axis, X 1000.2 to 1000.8.
TEST(PadPileGeometry, PadsAndPilesAboutTheCentre)
{
    // The pad centre lies a = 2 across the route and b = 0.5 along it: Y 500 − 2 = 498 ± c/2 =
    // 0.2, and X 1000 + 0.5 = 1000.5 ± d/2 = 0.3. The result is ordered left ahead, left back,
    // right ahead, right back.
    const std::vector<Pad> pads = PadSet({ 1000, 500 }, 0, { 90, 0.4, 0.6 }, { 2, 0.5 });
    ASSERT_EQ(pads.size(), 4u);
    const SurveyPoint leftAhead[] = { { 1000.8, 497.8 }, { 1000.2, 497.8 }, { 1000.2, 498.2 }, { 1000.8, 498.2 } };
    for (std::size_t i = 0; i < 4; ++i)
        ExpectNear(pads[0].corners[i], leftAhead[i], "G" + std::to_string(i + 1));
    ExpectNear(pads[0].acrossLine[0], { 1000.5, 497.8 }, "across start");
    ExpectNear(pads[0].alongLine[0], { 1000.8, 498 }, "along start");
    // Back pads mirror the corner order along the route, so G1 sits on the far edge at X 999.2, as
    // it does at 1000.8 ahead.
    ExpectNear(pads[1].corners[0], { 999.2, 497.8 }, "left back G1");
    ExpectNear(pads[2].corners[0], { 1000.8, 501.8 }, "right ahead G1");
    ExpectNear(pads[3].corners[2], { 999.8, 502.2 }, "right back G3");
    EXPECT_EQ(PadSet({ 1000, 500 }, 0, { 90, 0.4, 0.6 }, { 2, 0 }).size(), 2u) << "on the pier axis";

    // Piles stand 3 to either side of the centre across the route and 2 ahead of and behind it,
    // ordered left ahead, left back, right ahead, right back.
    const std::vector<SurveyPoint> piles = PileCentres({ 1000, 500 }, 0, 90, { 3, 2 });
    const SurveyPoint expected[] = { { 1002, 497 }, { 998, 497 }, { 1002, 503 }, { 998, 503 } };
    ASSERT_EQ(piles.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        ExpectNear(piles[i], expected[i], "pile " + std::to_string(i));
    // A 0 along the route leaves two piles instead of four.
    EXPECT_EQ(PileCentres({ 1000, 500 }, 0, 90, { 3, 0 }).size(), 2u);

    EXPECT_EQ(ListValues("1.5;4"), (std::vector<double> { 1.5, 4 }));
    EXPECT_EQ(ListValues("3;"), (std::vector<double> { 3, 0 })) << "an empty last entry reads 0";
    EXPECT_EQ(PadPileRecordLine(ParsePadPileRecord(kRecord)), kRecord);
    EXPECT_EQ(ParsePadPileRecord("桥,1")[PadPileBox::d2], "");
}

// Records each progress call as text so the tests can check the passes and station labels in
// order.
struct Noted final : engine::Progress {
    void Start(std::int64_t total) override { passes.push_back("start " + std::to_string(total)); }
    void StartPass(std::int64_t total) override { passes.push_back("pass " + std::to_string(total)); }
    void Step(std::int64_t done, std::string_view current) override
    {
        passes.push_back(std::to_string(done) + " " + std::string(current));
    }
    void Finish() override { }
    std::vector<std::string> passes;
};

// Layer of each model-space entity, in drawing order.
std::vector<std::string> LayersDrawn(const drawing::Document& document)
{
    std::vector<std::string> layers;
    for (const drawing::Entity& e : document.ModelSpace().Entities())
        layers.push_back(e.layer);
    return layers;
}

TEST(PadPileDrawing, PadsThenPilesOfEveryPier)
{
    BridgeFixture f;
    engine::RecordingUserPort user;
    user.answers = { false, true }; // draw into the open drawing, then save
    Noted progress;
    std::vector<std::string> shown;
    const PadPileOutcome outcome = RunPadPileDrawing(ParsePadPileRecord(kRecord), {}, f.Places(), user, progress,
        [&](const char* caption, std::size_t position, std::size_t count) {
            shown.push_back(std::string(caption) + std::to_string(position) + "/" + std::to_string(count));
        });
    EXPECT_EQ(outcome.end, PadPileOutcome::End::Drawn);
    EXPECT_TRUE(outcome.saved);
    // The pads run as one pass over the three piers and the piles as a second, each step labelled
    // with the pier station.
    EXPECT_EQ(progress.passes,
        (std::vector<std::string> { "start 3", "1 K0+100.000", "2 K0+130.000", "3 K0+160.000", "pass 3", "1 K0+100.000",
            "2 K0+130.000", "3 K0+160.000" }))
        << "piers counted from 1";
    // The callback reports each list entry as it is drawn: the two pad entries first, and the one
    // pile entry last.
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2),
        (std::vector<std::string> { "垫石序号1/2", "垫石序号2/2" }));
    EXPECT_EQ(shown.back(), "群桩序号1/1");

    // Per pier 4 + 2 pads (outline on 7, two centre lines on 9), then per pier 4 piles on 8.
    const drawing::Document& drawn = *f.application->ActiveDocument();
    const std::vector<std::string> layers = LayersDrawn(drawn);
    // Two pad entries per pier give 6 pads of 3 entities each, 54 over three piers, plus 12 piles.
    ASSERT_EQ(layers.size(), 3u * 6u * 3u + 3u * 4u);
    EXPECT_EQ(std::vector<std::string>(layers.begin(), layers.begin() + 3),
        (std::vector<std::string> { "桥盖梁垫石柱", "桥轴线", "桥轴线" }));
    EXPECT_EQ(layers.back(), "桥承台桩基");
    EXPECT_EQ(drawn.GetVariable("PDMODE"), drawing::HeaderValue(2));
}

TEST(PadPileDrawing, WhatStopsTheRun)
{
    const struct {
        const char* name;
        const char* record;
        PadPileChoice choice;
        std::size_t entities;
        const char* message;
    } cases[] = {
        { "unequal pad lists", "桥,100,160,30,1,90,1.5;4,0.6,0.4,0.6,90,3,2,1.5", {}, 0, kUnequalListsText },
        { "unequal pile lists after the pads", "桥,100,160,30,1,90,2,0,0.4,0.6,90,3;4,2,1.5", {}, 3 * 2 * 3,
            kUnequalListsText },
        { "an empty pile box, piles only", "桥,100,160,30,1,90,2,0,0.4,0.6,90,3,2,", { false, true }, 0,
            kMissingPileText },
        { "spacing 0", "桥,100,160,0,1,90,2,0,0.4,0.6,90,3,2,1.5", {}, 0, kZeroSpacingText },
    };
    // Each case gets its own fixture, so entities drawn in one case cannot count in the next.
    for (const auto& c : cases) {
        BridgeFixture f;
        engine::RecordingUserPort user;
        // Only the open-drawing question is answered, because a refusal must end the run before
        // any save question.
        user.answers = { false };
        engine::NullProgress progress;
        const PadPileOutcome outcome
            = RunPadPileDrawing(ParsePadPileRecord(c.record), c.choice, f.Places(), user, progress);
        EXPECT_EQ(outcome.end, PadPileOutcome::End::Refused) << c.name;
        ASSERT_FALSE(user.messages.empty()) << c.name;
        EXPECT_EQ(user.messages.back().second, c.message) << c.name;
        // Pile lists are checked only after the pads are drawn, so that case leaves 2 pads × 3
        // entities × 3 piers = 18 entities.
        EXPECT_EQ(f.application->ActiveDocument()->ModelSpace().Entities().size(), c.entities) << c.name;
        EXPECT_EQ(user.questions.size(), 1u) << c.name << ": no save question";
    }

    BridgeFixture f;
    engine::RecordingUserPort user;
    engine::NullProgress progress;
    // With neither pads nor piles chosen, the run only reports the error and does so before
    // touching the CAD application.
    RunPadPileDrawing(ParsePadPileRecord(kRecord), { false, false }, f.Places(), user, progress);
    EXPECT_EQ(
        user.questions, (std::vector<std::pair<std::string, std::string>> { { kErrorTitle, kNothingChosenText } }));
    EXPECT_TRUE(f.application->Log().Named("Visible").empty()) << "the CAD application was not reached";
}

} // namespace
} // namespace qv::bridge
