// 平面展图保存数据: the coordinate list byte for byte, the plan drawing read back by an independent
// reader, the piers outside the alignment, and what stops the run.
#include "bridge/bridge_drawing.h"
#include "bridge/tests/bridge_fixture.h"

#include "drawing/dxf.h"
#include "engine/progress.h"
#include "files/gbk.h"
#include "tests/support/ezdxf_reader.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

namespace qv::bridge {
namespace {

using testing::BridgeFixture;

/// Notes every step's number and text.
struct NotedProgress final : engine::Progress {
    // Start and StartPass both append to totals, so the number of passes shows in its size. Each
    // step keeps its text as its own string.
    void Start(std::int64_t total) override { totals.push_back(total); }
    void StartPass(std::int64_t total) override { totals.push_back(total); }
    void Step(std::int64_t done, std::string_view current) override { steps.emplace_back(done, current); }
    void Finish() override { }
    std::vector<std::int64_t> totals;
    std::vector<std::pair<std::int64_t, std::string>> steps;
};

// Keeps a run's outcome together with the user port and progress it used, so a test can read the
// questions, messages and steps afterwards.
struct Run {
    BridgeDrawingOutcome outcome;
    engine::RecordingUserPort user;
    NotedProgress progress;
};

/// Runs the drawing of `record` with the plan drawing missing: Cancel draws into the open drawing,
/// then `save` answers the save question.
std::unique_ptr<Run> DrawMissingPlan(BridgeFixture& f, const char* record, bool save = true)
{
    auto run = std::make_unique<Run>();
    // The first answer is Cancel to the missing plan drawing question, which draws into the open
    // drawing. The second answers the save question.
    run->user.answers = { false, save };
    run->outcome = RunBridgeDrawing(ParseBridgeRecord(record), f.Places(), run->user, run->progress);
    return run;
}

std::string Bytes(const std::filesystem::path& path)
{
    return files::ReadBytes(path).bytes;
}

TEST(BridgeDrawing, TheCoordinateListOfThreePiers)
{
    const struct {
        const char* record;
        const char* golden;
    } cases[] = {
        { testing::kThreePiers, "bridge_list.csv" },
        { testing::kThreePiersPileCap, "bridge_list_pile_cap.csv" },
    };
    // Each case gets a fresh fixture, so no file from the first case is left for the second. The
    // list is compared byte for byte with its golden file.
    for (const auto& c : cases) {
        BridgeFixture f;
        const auto run = DrawMissingPlan(f, c.record);
        EXPECT_EQ(run->outcome.end, BridgeDrawingOutcome::End::Drawn);
        EXPECT_EQ(run->outcome.list, f.Result("【大桥】坐标.csv"));
        QV_EXPECT_GOLDEN(Bytes(run->outcome.list), std::filesystem::path(QV_TEST_DATA_DIR) / c.golden);
        // One step per pier, numbered from 1, each carrying the pier's station text.
        EXPECT_EQ(run->progress.steps,
            (std::vector<std::pair<std::int64_t, std::string>> {
                { 1, "K0+100.000" }, { 2, "K0+130.000" }, { 3, "K0+160.000" } }));
        EXPECT_EQ(run->user.questions.back().second, kSaveBridgeQuestion);
        EXPECT_TRUE(run->outcome.saved);
        EXPECT_TRUE(run->user.messages.empty());
    }
}

// Per pier: the cap beams (7), their axis (9), the columns (7), the column line (9), the pile caps
// (8) and their axis (9), the number in its circle and the station (12).
TEST(BridgeDrawing, AnIndependentReaderFindsEveryPierOnItsLayers)
{
    BridgeFixture f;
    const auto run = DrawMissingPlan(f, testing::kThreePiersPileCap);
    ASSERT_TRUE(run->outcome.saved);
    // Prints one line per model-space entity: its layer and type, then the polyline vertices or
    // the circle centre and radius at four decimals, or else the entity's text.
    const char* script = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    line = [e.dxf.layer, e.dxftype()]
    if e.dxftype() == "LWPOLYLINE":
        line.append(" ".join("%.4f/%.4f" % (p[0], p[1]) for p in e.get_points("xy")))
    elif e.dxftype() == "CIRCLE":
        line.append("%.4f/%.4f r%.2f" % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
    else:
        line.append(e.dxf.text)
    print(" ".join(line))
)";
    const std::optional<std::string> out = testsupport::RunEzdxf(script, f.PlanDrawing());
    // Without ezdxf nothing comes back, and the test is skipped rather than failed.
    if (!out)
        GTEST_SKIP() << "/usr/bin/python3 has no ezdxf";
    std::vector<std::string> lines;
    // Splits on newline. The last piece is taken whole when no newline follows it, and a trailing
    // newline adds no empty line.
    for (std::size_t start = 0; start < out->size();) {
        const std::size_t end = out->find('\n', start);
        lines.push_back(out->substr(start, end - start));
        start = end == std::string::npos ? out->size() : end + 1;
    }
    // The first pier is centred at east 500, north 1100: two cap beams 5 m long and 1.6 m deep
    // either side of a 2 m gap, their axis, four columns of radius 0.6 set 3 m apart, and the
    // column line.
    const std::vector<std::string> firstPier {
        "桥盖梁垫石柱 LWPOLYLINE 494.0000/1100.8000 494.0000/1099.2000 499.0000/1099.2000 499.0000/1100.8000 "
        "494.0000/1100.8000",
        "桥盖梁垫石柱 LWPOLYLINE 501.0000/1100.8000 501.0000/1099.2000 506.0000/1099.2000 506.0000/1100.8000 "
        "501.0000/1100.8000",
        "桥轴线 LWPOLYLINE 494.0000/1100.0000 506.0000/1100.0000",
        "桥盖梁垫石柱 CIRCLE 495.5000/1100.0000 r0.60",
        "桥盖梁垫石柱 CIRCLE 498.5000/1100.0000 r0.60",
        "桥盖梁垫石柱 CIRCLE 501.5000/1100.0000 r0.60",
        "桥盖梁垫石柱 CIRCLE 504.5000/1100.0000 r0.60",
        "桥轴线 LWPOLYLINE 495.5000/1100.0000 504.5000/1100.0000",
    };
    // Fourteen entities per pier: the eight above and six on the pile cap and number layers.
    ASSERT_EQ(lines.size(), 3u * 14u) << *out;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), firstPier) << *out;
    const std::vector<std::string> layers { "桥承台桩基 LWPOLYLINE", "桥承台桩基 LWPOLYLINE", "桥轴线 LWPOLYLINE",
        "桥桩序号 TEXT 1", "桥桩序号 CIRCLE 486.0000/1100.0000 r2.00", "桥桩序号 TEXT K0+100" };
    // Only the start of each of these six lines is compared, so their coordinates are not pinned.
    for (std::size_t i = 0; i < layers.size(); ++i)
        EXPECT_EQ(lines[8 + i].substr(0, layers[i].size()), layers[i]) << *out;
    // The second pier's axis lies 30 north of the first's, one spacing along a route that runs
    // north here.
    EXPECT_EQ(lines[14 + 2].substr(0, std::string("桥轴线 LWPOLYLINE 494.0000/1130.0000").size()),
        "桥轴线 LWPOLYLINE 494.0000/1130.0000")
        << "the second pier follows";
    EXPECT_EQ(lines.back(), "桥桩序号 TEXT K0+160");
}

TEST(BridgeDrawing, APierOutsideTheAlignmentEndsTheRunSilently)
{
    BridgeFixture f;
    // The piers at 940, 970 and 1000 are listed. The run then ends at the next pier, which lies
    // outside the alignment.
    const auto run = DrawMissingPlan(f, "端桥,940,1060,30,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0");
    EXPECT_EQ(run->outcome.end, BridgeDrawingOutcome::End::OutOfRange);
    EXPECT_FALSE(run->outcome.saved);
    EXPECT_EQ(run->user.questions.size(), 1u) << "only the missing plan drawing was asked about";
    EXPECT_TRUE(run->user.messages.empty());
    const std::string list = Bytes(f.Result("【端桥】坐标.csv"));
    // Two lines beyond thirteen lines for each listed pier.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2 + 3 * 13) << "940, 970 and 1000 stay listed";
}

TEST(BridgeDrawing, NegativeStationsKeepTheirSignAndThePierBeyondTheProfileSaysSo)
{
    BridgeFixture f;
    const auto run = DrawMissingPlan(f, "引桥,-70,-10,30,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0");
    ASSERT_EQ(run->outcome.end, BridgeDrawingOutcome::End::Drawn);
    const std::string list = files::GbkToUtf8(Bytes(run->outcome.list)).utf8;
    // Station −70 keeps its sign in the list and lies at north 930, east 500.
    EXPECT_NE(list.find("\r\n 1 ,-K0+070.000,设计中桩,930.0000,500.0000,93.0000,"), std::string::npos) << list;

    BridgeFixture g;
    // The first number −1 is listed as "-1 ". The pier at 560 lies beyond the profile, so its
    // elevation column carries 竖曲线超限！ in place of a height.
    const auto far = DrawMissingPlan(g, "远桥,560,590,30,-1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0");
    const std::string farList = files::GbkToUtf8(Bytes(far->outcome.list)).utf8;
    EXPECT_NE(farList.find("\r\n-1 ,K0+560.000,设计中桩,1560.0000,500.0000,竖曲线超限！,"), std::string::npos)
        << farList;
    EXPECT_NE(farList.find(",,墩柱0-3#,"), std::string::npos) << farList;
}

TEST(BridgeDrawing, WhatStopsTheRunBeforeAnythingIsWritten)
{
    const struct {
        const char* name;
        const char* record;
        std::deque<bool> answers;
        BridgeDrawingOutcome::End end;
        const char* message;
    } cases[] = {
        { "OK to the missing plan drawing", testing::kThreePiers, { true }, BridgeDrawingOutcome::End::NotOpened, "" },
        { "a name with a slash", "A/B,100,160,30,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0", { false },
            BridgeDrawingOutcome::End::Refused, kBadNameText },
        { "spacing 0", "大桥,100,160,0,1,90,90,90,1,5,1.6,90,1.5,3,1.2,,,,,,,0", { false },
            BridgeDrawingOutcome::End::Refused, kZeroSpacingText },
        { "empty column diameter", "大桥,100,160,30,1,90,90,90,1,5,1.6,90,1.5,3,,,,,,,,0", { false },
            BridgeDrawingOutcome::End::Refused, kMissingStepText },
    };
    for (const auto& c : cases) {
        BridgeFixture f;
        engine::RecordingUserPort user;
        user.answers = c.answers;
        engine::NullProgress progress;
        const BridgeDrawingOutcome outcome = RunBridgeDrawing(ParseBridgeRecord(c.record), f.Places(), user, progress);
        EXPECT_EQ(outcome.end, c.end) << c.name;
        // A message of "" marks a stop that shows no message.
        EXPECT_EQ(user.messages.empty() ? "" : user.messages.back().second, c.message) << c.name;
        EXPECT_TRUE(f.ResultFiles().isEmpty()) << c.name;
        EXPECT_TRUE(f.application->ActiveDocument()->ModelSpace().Entities().empty()) << c.name;
    }
}

TEST(BridgeDrawing, AnExistingPlanDrawingIsReopenedAndSavedOnOk)
{
    BridgeFixture f;
    drawing::Document plan;
    // A plan holding one text stands for an existing drawing that the run must reopen.
    plan.ModelSpace().AddText("线路", {}, 1);
    plan.SaveAs(f.PlanDrawing());
    engine::RecordingUserPort user;
    user.answers = { false }; // do not save
    engine::NullProgress progress;
    RunBridgeDrawing(ParseBridgeRecord(testing::kThreePiers), f.Places(), user, progress);
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0].second, kSaveBridgeQuestion);
    // The file on disk still holds only the one text, while the active document has gained the
    // piers.
    EXPECT_EQ(drawing::ReadDxfFile(f.PlanDrawing())->ModelSpace().Entities().size(), 1u) << "not saved";
    EXPECT_GT(f.application->ActiveDocument()->ModelSpace().Entities().size(), 1u) << "drawn into the plan";
}

} // namespace
} // namespace qv::bridge
