/*
 * Exercises the subgrade calculations without any widgets. ViewSection gives the texts of one
 * cross-section, and RunOpening and StepSection give the common range and the stepping inside it.
 * RunSideStakes and RunBreakPoints write numbered CSV tables, which are checked against golden
 * files. Request fills a SubgradeTableRequest with the range, the layer thickness and the
 * fixture's result folder. A fresh fixture per test restarts the file numbering.
 */
#include "earthwork/subgrade.h"

#include "earthwork/tests/subgrade_projects.h"
#include "files/text_file.h"

namespace qv::earthwork {
namespace {

using namespace testsupport;

// Start and end are optional so that an empty box can be passed as nullopt. The range is {start,
// end, step}.
SubgradeTableRequest Request(
    const ScreenFixture& f, std::optional<double> a, std::optional<double> b, double step, double layer)
{
    SubgradeTableRequest request;
    request.range = { a, b, step };
    request.layerThicknessM = layer;
    request.resultFolder = ui::ToFsPath(f.workspace.ResultFolder());
    return request;
}

std::string ResultBytes(const ScreenFixture& f, const char* name)
{
    return FileBytes(f.ResultFile(QString::fromUtf8(name)));
}

TEST(SubgradeView, ShowsBothHalvesWithTheirWidthsAndSlopes)
{
    ScreenFixture f(kDefaultRoad);
    const SectionView view = ViewSection(f.mxk, 500, "K");
    // The texts run: the station, seven elevations from left edge to right edge, the left widths
    // outer to inner with their total, the right widths inner to outer with their total, then each
    // side's band-2 slope. From the centre at 100: 100 − 0.02·11.25 = 99.775, less 0.04·0.75 gives
    // 99.745.
    EXPECT_EQ(view.Texts(),
        (std::vector<std::string> { "K0+500.000", "99.745", "99.775", "100.000", "100.000", "100.000", "99.775",
            "99.745", "0.75", "11.25", "1", "13", "1", "11.25", "0.75", "13", "-2.00%", "-2.00%" }));
}

// A side whose tables stop short keeps its labels empty; outside the profile no elevation is a number.
TEST(SubgradeView, LeavesOutWhatIsNotDefined)
{
    ScreenFixture f(kPatchyRoad); // right tables end at 30, the profile at 45
    const SectionView beyondRight = ViewSection(f.mxk, 40, "K");
    // At 40 the centre is 100 + 0.01·40 = 100.4 and the left side is worked as usual. Every
    // right-side text is empty.
    EXPECT_EQ(beyondRight.Texts(),
        (std::vector<std::string> { "K0+040.000", "100.145", "100.175", "100.400", "100.400", "", "", "", "0.75",
            "11.25", "1", "13", "", "", "", "", "-2.00%", "" }));
    // At 48 the profile has ended too: the left half and the centre show the mark, the right none.
    const SectionView beyondProfile = ViewSection(f.mxk, 48, "K");
    EXPECT_EQ(beyondProfile.elevations,
        (std::array<std::string, 7> { "竖曲线超限！", "竖曲线超限！", "竖曲线超限！", "竖曲线超限！", "", "", "" }));
    // The left total width still shows even though its elevations are only marks.
    EXPECT_EQ(beyondProfile.widths[3], "13");
}

TEST(SubgradeView, OpensWithTheCommonRangeAndStepsInsideIt)
{
    ScreenFixture f(kShortRangeRoad); // alignment 0–96.8, profile 3.2–200
    RecordingUserPort user;
    const SubgradeOpening opening = RunOpening(f.mxk, "K", user);
    EXPECT_EQ(opening.rangeLabel, "【K0+003.200～K0+096.800】");
    EXPECT_EQ(opening.firstStation, "10");
    EXPECT_EQ(opening.lastStation, "90");
    EXPECT_TRUE(user.messages.empty());

    // A step that would pass an end stays put (90 + 10 = 100 > 96.8). A step that lands exactly on
    // an end is taken (90 + 6.8 = 96.8, 10 − 6.8 = 3.2).
    EXPECT_EQ(StepSection(90, 10, true, opening.range), 90);
    EXPECT_EQ(StepSection(90, 6.8, true, opening.range), 96.8);
    EXPECT_EQ(StepSection(10, 10, false, opening.range), 10);
    EXPECT_EQ(StepSection(10, 6.8, false, opening.range), 3.2);
}

TEST(SubgradeView, ToldWhenAlignmentAndProfileDoNotOverlap)
{
    ScreenFixture f({ { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,100,1000,2000,90,0,0") } },
        { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("200,100,0"), QStringLiteral("300,110,0") } } });
    RecordingUserPort user;
    // The alignment 0–100 and the profile 200–300 share no station, so the label stays empty and
    // exactly one error message is shown.
    EXPECT_EQ(RunOpening(f.mxk, "K", user).rangeLabel, "");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], (std::pair<std::string, std::string> { "错误提示", engine::kNoOverlapText }));
}

TEST(SubgradeTables, WriteTheDefaultTablesByteForByte)
{
    ScreenFixture f(kDefaultRoad);
    RecordingUserPort user;
    NullProgress progress;
    const SubgradeTableOutcome stakes = RunSideStakes(Request(f, 0, 25, 10, 0.25), f.mxk, user, progress);
    EXPECT_EQ(stakes.end, SubgradeTableOutcome::End::Completed);
    EXPECT_EQ(stakes.rows, 3);
    QV_EXPECT_GOLDEN(ResultBytes(f, "路基批量1 [0--25].csv"), Data("stakes_default_0_25.csv"));
    const SubgradeTableOutcome breaks = RunBreakPoints(Request(f, 0, 25, 10, 0.25), f.mxk, user, progress);
    EXPECT_EQ(breaks.end, SubgradeTableOutcome::End::Completed);
    QV_EXPECT_GOLDEN(ResultBytes(f, "断面变化点批量1 [0--25].csv"), Data("breaks_default_0_25.csv"));
    EXPECT_EQ(user.messages,
        (std::vector<std::pair<std::string, std::string>> {
            { "提示", kStakesDoneText }, { "提示", kBreaksDoneText } }));

    // A second run of the same range takes the next number.
    EXPECT_EQ(RunSideStakes(Request(f, 0, 25, 10, 0.25), f.mxk, user, progress).file.filename(),
        std::filesystem::path("路基批量2 [0--25].csv"));
}

// Beyond the edge, at ±100.001, past one side's tables, past the profile, and the end of the
// alignment, with the centre box empty and a centre stake in another box.
TEST(SubgradeTables, SideStakesMarkWhatIsNotDefinedAndEndAtTheAlignment)
{
    ScreenFixture f(kPatchyRoad);
    RecordingUserPort user;
    NullProgress progress;
    SubgradeTableRequest request = Request(f, 0, 60, 10, 0.5);
    request.offsetsM = { -20, -100.001, -6, -1, std::nullopt, 0, 6, 100.001, 13 };
    // The range 0–60 stops at the alignment end, 50, after 6 rows. Rows past the profile end (45)
    // and past the right tables (30) are still written, and no message is shown.
    const SubgradeTableOutcome outcome = RunSideStakes(request, f.mxk, user, progress);
    EXPECT_EQ(outcome.end, SubgradeTableOutcome::End::Stopped);
    EXPECT_EQ(outcome.rows, 6);
    EXPECT_TRUE(user.messages.empty());
    QV_EXPECT_GOLDEN(ResultBytes(f, "路基批量1 [0--60].csv"), Data("stakes_patchy_0_60.csv"));
}

// Band 1 of width 0 writes offsets 0.000 (never -0.000); past the profile the Z are marked; the
// table ends where the right tables stop.
TEST(SubgradeTables, BreakPointsEndWhereASideIsNotDefined)
{
    ScreenFixture f(kNarrowRoad);
    RecordingUserPort user;
    NullProgress progress;
    // The table stops once the right tables, which end at 30, no longer hold, so 4 rows are
    // written. The row at 30 already lies past the profile end at 25.
    const SubgradeTableOutcome outcome = RunBreakPoints(Request(f, 0, 50, 10, 0), f.mxk, user, progress);
    EXPECT_EQ(outcome.end, SubgradeTableOutcome::End::Stopped);
    EXPECT_EQ(outcome.rows, 4);
    EXPECT_TRUE(user.messages.empty());
    QV_EXPECT_GOLDEN(ResultBytes(f, "断面变化点批量1 [0--50].csv"), Data("breaks_narrow_0_50.csv"));
}

TEST(SubgradeTables, RefuseRangesThatCannotBeWalkedWithoutWritingAFile)
{
    const struct {
        const char* name;
        std::optional<double> a, b;
        double step;
        const char* message;
    } cases[] = {
        { "empty start", std::nullopt, 20, 10, kMissingRangeText },
        { "empty end", 0, std::nullopt, 10, kMissingRangeText },
        { "zero step", 0, 20, 0, kMissingRangeText },
        { "end before start", 20, 0, 10, kMissingRangeText },
        { "end at start", 20, 20, 10, kMissingRangeText },
        { "negative step", 0, 20, -10, "桩号间距的正负与起点桩号到终点桩号的方向相反，请检查桩号间距！" },
    };
    // Each range goes to both tables, so the same message is expected twice. An end before or at
    // the start gets the missing-range text. Only a step pointing away from the end gets its own
    // text.
    for (const auto& c : cases) {
        ScreenFixture f(kDefaultRoad);
        RecordingUserPort user;
        NullProgress progress;
        const auto request = Request(f, c.a, c.b, c.step, 0);
        EXPECT_EQ(RunSideStakes(request, f.mxk, user, progress).end, SubgradeTableOutcome::End::Refused) << c.name;
        EXPECT_EQ(RunBreakPoints(request, f.mxk, user, progress).end, SubgradeTableOutcome::End::Refused) << c.name;
        EXPECT_EQ(user.messages, (std::vector<std::pair<std::string, std::string>>(2, { "错误提示", c.message })))
            << c.name;
        EXPECT_TRUE(f.ResultFiles().isEmpty()) << c.name;
    }
}

} // namespace
} // namespace qv::earthwork
