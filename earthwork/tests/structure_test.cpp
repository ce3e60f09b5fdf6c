// The structures screen's work on a project: the computation with its refusals, the record file,
// the coordinate table, the plan drawing read back by an independent DXF reader, and the slope tool.
#include "earthwork/structure.h"
#include "earthwork/structure_calculator.h"

#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "earthwork/tests/structure_project.h"
#include "engine/mxk.h"
#include "tests/support/golden.h"
#include "tests/support/screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace qv::earthwork {
namespace {

using namespace testsupport;

/// The culvert square to the road at K0+500: a = b = 5, c = d = 2, e = 4, θ = 30.
StructureInputs SquareCulvert()
{
    // The fields run: station, α, two own angles, θ, two more own angles, a, b, c, d, e and the
    // mode. The final 1 picks Skew mode, which with α = 90 yields the square layout checked below.
    return ParseStructureRecord("500,90,,,30,,,5,5,2,2,4,1");
}

// Builds on the LongEastStraight project and adds a recording user port. The tests pass this port
// to the functions under test and then inspect it for messages and questions.
struct StructureFixture : ScreenFixture {
    StructureFixture() : ScreenFixture(LongEastStraight()) { }
    std::filesystem::path Results() const { return ui::ToFsPath(workspace.ResultFolder()); }
    // The record file starts with no line, as the exact bytes after two adds show.
    std::filesystem::path Records() const
    {
        return ui::ToFsPath(workspace.ParameterFile(QString::fromUtf8(kStructureRecordFileName.data())));
    }
    engine::RecordingUserPort user;
};

TEST(Structure, SquareCulvertAtK500OnTheEastwardStraight)
{
    StructureFixture f;
    // On the eastward straight the engine puts K0+500 at X 1000, Y 2500 with azimuth 90°.
    const StructureCalculation s = RunStructureCalculation(SquareCulvert(), f.mxk, f.user);
    ASSERT_TRUE(s.computed);
    EXPECT_EQ(s.x0, "1000.0000");
    EXPECT_EQ(s.y0, "2500.0000");
    EXPECT_EQ(s.z0, "150.0000");
    EXPECT_EQ(s.azimuth, "090°00′00.00″");
    // Hand values: the barrel 10 m along the axis (south), 4 m wide; wing walls splayed by 2·sin 30° / sin 60°.
    const std::array<std::string, 24> expected
        = { "1005.0000", "2502.0000", "1005.0000", "2500.0000", "1005.0000", "2498.0000", "995.0000", "2502.0000",
              "995.0000", "2500.0000", "995.0000", "2498.0000", "1007.0000", "2503.1547", "1007.0000", "2500.0000",
              "1007.0000", "2496.8453", "993.0000", "2503.1547", "993.0000", "2500.0000", "993.0000", "2496.8453" };
    // The 24 texts are 12 X,Y points in threes (Y + 2, Y, Y − 2). The barrel ends are at X 1005
    // and 995, and the wing-wall ends 2 m further out at 1007 and 993. There 2·0.5/0.8660 = 1.1547
    // widens Y to 2503.1547 and 2496.8453.
    EXPECT_EQ(s.texts, expected);
    EXPECT_EQ(f.user.messages,
        (std::vector<std::pair<std::string, std::string>> { { "提示", std::string(kCalculatedText) } }));

    // The saved table's name carries the station as K0+500.000, formed from stationM and the "K"
    // prefix.
    const auto table = RunSaveStructureTable(s.stationM, "K", s.texts, f.Results(), f.user);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->filename().string(), "结构物坐标[K0+500.000].csv");
    QV_EXPECT_GOLDEN(FileBytes(ui::FromFsPath(*table)), QV_TEST_DATA_DIR "/structure_square_k500.csv");
    EXPECT_EQ(f.user.messages.back().second, kTableSavedText);
}

// Station 0 with 24 empty texts still yields a file, so the table does not need a prior
// computation.
TEST(Structure, SavingBeforeAnyComputationWritesEmptyRows)
{
    StructureFixture f;
    const auto table = RunSaveStructureTable(0, "K", {}, f.Results(), f.user);
    ASSERT_TRUE(table);
    QV_EXPECT_GOLDEN(FileBytes(ui::FromFsPath(*table)), QV_TEST_DATA_DIR "/structure_unsaved.csv");
}

TEST(Structure, RefusedComputationsTellWhyAndComputeNothing)
{
    // Each case gives the record, the one message expected, and whether the centre values stay
    // shown after the refusal.
    struct Case {
        const char* name;
        const char* record;
        std::string_view title;
        std::string_view text;
        bool centreShown;
    };
    // Only a missing common field (e) hides the centre, and the two gap cases use the plain title.
    // The sums: α − θ = 30 − 30 = 0; α + θ = 150 + 30 = 180 in Square mode (2); δ − θ = 30 − 30 =
    // 0 in mode 3.
    const Case cases[] = {
        { "a common gap", "500,90,,,30,,,5,5,2,2,,1", "提示", kGapText, false },
        { "own angles with a gap", "500,90,90,90,30,,60,5,5,2,2,4,3", "提示", kExtraAngleGapText, true },
        { "skew α 0", "500,0,,,30,,,5,5,2,2,4,1", "错误提示", kAngleRangeText, true },
        { "skew α 180", "500,180,,,30,,,5,5,2,2,4,1", "错误提示", kAngleRangeText, true },
        { "skew α − θ = 0", "500,30,,,30,,,5,5,2,2,4,1", "错误提示", kTurnSumText, true },
        { "square α + θ = 180", "500,150,,,30,,,5,5,2,2,4,2", "错误提示", kTurnSumText, true },
        { "own angles: β 0", "500,90,0,90,30,90,90,5,5,2,2,4,3", "错误提示", kAngleRangeText, true },
        { "own angles: γ 180", "500,90,90,180,30,90,90,5,5,2,2,4,3", "错误提示", kAngleRangeText, true },
        { "own angles: δ − θ = 0", "500,90,90,90,30,30,90,5,5,2,2,4,3", "错误提示", kTurnSumText, true },
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps the message list down to that case's one message.
        StructureFixture f;
        const StructureCalculation s = RunStructureCalculation(ParseStructureRecord(c.record), f.mxk, f.user);
        EXPECT_FALSE(s.computed) << c.name;
        EXPECT_EQ(s.refusal, std::string(c.text)) << c.name;
        EXPECT_EQ(s.centreShown, c.centreShown) << c.name;
        EXPECT_EQ(s.texts, (std::array<std::string, 24> {})) << c.name;
        EXPECT_EQ(f.user.messages,
            (std::vector<std::pair<std::string, std::string>> { { std::string(c.title), std::string(c.text) } }))
            << c.name;
    }
}

TEST(Structure, StationOutsideTheAlignmentShowsTheEngineTextsAndNoPoints)
{
    StructureFixture f;
    StructureInputs culvert = SquareCulvert();
    culvert.station = "1200";
    // Station 1200 lies outside the project, so the engine's out-of-range marks replace the centre
    // values. X, Y and the azimuth take the alignment's mark, and Z takes the profile's. This is
    // not a refusal: it shows no message and yields no points.
    const StructureCalculation s = RunStructureCalculation(culvert, f.mxk, f.user);
    EXPECT_FALSE(s.computed);
    EXPECT_FALSE(s.refusal);
    EXPECT_EQ(s.x0, "平曲线超限！");
    EXPECT_EQ(s.y0, "平曲线超限！");
    EXPECT_EQ(s.azimuth, "平曲线超限！");
    EXPECT_EQ(s.z0, "竖曲线超限！");
    EXPECT_EQ(s.texts, (std::array<std::string, 24> {}));
    EXPECT_TRUE(f.user.messages.empty());
}

TEST(StructureRecords, RoundTripAndHandEditedLines)
{
    const std::string line = "100,60,,,30,,,5,5,2,2,4,1";
    const StructureInputs in = ParseStructureRecord(line);
    EXPECT_EQ(in.station, "100");
    EXPECT_EQ(in.skew, "60");
    EXPECT_EQ(in.turn, "30");
    EXPECT_EQ(in.leftEnd, "");
    EXPECT_EQ(in.width, "4");
    EXPECT_EQ(in.mode, StructureMode::Skew);
    EXPECT_EQ(StructureRecordLine(in), line);
    // The mode field reads 1 as Skew, 2 as Square and 7 as DoubleSkew.
    EXPECT_EQ(ParseStructureRecord("1,2,3,4,5,6,7,8,9,10,11,12,2").mode, StructureMode::Square);
    EXPECT_EQ(ParseStructureRecord("1,2,3,4,5,6,7,8,9,10,11,12,7").mode, StructureMode::DoubleSkew);

    // A line cut short by hand: the fields it lacks read empty, the mode reads as the third.
    const StructureInputs cut = ParseStructureRecord("250,75");
    EXPECT_EQ(cut.station, "250");
    EXPECT_EQ(cut.skew, "75");
    EXPECT_EQ(cut.turn, "");
    EXPECT_EQ(cut.width, "");
    EXPECT_EQ(cut.mode, StructureMode::DoubleSkew);
}

TEST(StructureRecords, AddingChecksTheModesFieldsAndAppends)
{
    StructureFixture f;
    // Skew mode: the extra angles are left out of the record even when typed.
    StructureInputs skew = ParseStructureRecord("100,60,45,50,30,55,65,5,5,2,2,4,1");
    // A valid add writes the line, asks the caller to reload its list and shows the completion
    // message.
    RecordOutcome outcome = RunAddStructureRecord(skew, f.Records(), f.user);
    EXPECT_TRUE(outcome.written);
    EXPECT_TRUE(outcome.reload);
    EXPECT_EQ(f.user.messages.back(), (std::pair<std::string, std::string> { "提示", "添加完毕！" }));
    const StructureInputs own = ParseStructureRecord("-20.5,100,45,50,30,55,65,5,6,2,3,4,3");
    EXPECT_TRUE(RunAddStructureRecord(own, f.Records(), f.user).written);
    // Each line ends in CRLF, and a later add appends after the first. Mode 3 keeps all four own
    // angles and the negative station as typed.
    EXPECT_EQ(FileBytes(ui::FromFsPath(f.Records())),
        "100,60,,,30,,,5,5,2,2,4,1\r\n-20.5,100,45,50,30,55,65,5,6,2,3,4,3\r\n");
    EXPECT_EQ(ReadStructureRecords(f.Records()),
        (std::vector<std::string> { "100,60,,,30,,,5,5,2,2,4,1", "-20.5,100,45,50,30,55,65,5,6,2,3,4,3" }));

    // A gap among the own angles ends there; a gap among the common fields still reloads the list.
    StructureInputs ownGap = own;
    ownGap.rightWingLine.clear();
    // The add is refused under the error title, and nothing is written or reloaded.
    outcome = RunAddStructureRecord(ownGap, f.Records(), f.user);
    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(outcome.reload);
    EXPECT_EQ(
        f.user.messages.back(), (std::pair<std::string, std::string> { "错误提示", "缺少数据，请检查数据的完整性！" }));
    StructureInputs commonGap = skew;
    commonGap.rightWing.clear();
    outcome = RunAddStructureRecord(commonGap, f.Records(), f.user);
    EXPECT_FALSE(outcome.written);
    EXPECT_TRUE(outcome.reload);
    EXPECT_EQ(ReadStructureRecords(f.Records())->size(), 2u);
}

TEST(StructureSlope, AngleOutOfRangeIsToldAndReadsNinety)
{
    engine::RecordingUserPort user;
    // 200 is out of range, so the angle is reset and one error message shows. The run is then
    // worked at 90°: 1·1.5/sin 90° = 1.500, to three decimals.
    SlopeOutcome slope = RunSlope("1", "1.5", "200", user);
    EXPECT_TRUE(slope.angleReset);
    EXPECT_EQ(slope.run, "1.500");
    EXPECT_EQ(user.messages,
        (std::vector<std::pair<std::string, std::string>> { { "错误提示", std::string(kSlopeAngleText) } }));
    // The bounds 0 and 180 are refused as well.
    EXPECT_TRUE(RunSlope("1", "1.5", "0", user).angleReset);
    EXPECT_TRUE(RunSlope("1", "1.5", "180", user).angleReset);

    user.messages.clear();
    // 1·1.5 / sin 120° = 1.7320508…; 2·1 / sin 30° = 4; 3·0.75 / sin 45°30′ = 3.1546…
    EXPECT_EQ(RunSlope("1", "1.5", "120", user).run, "1.732");
    EXPECT_EQ(RunSlope("2", "1", "30", user).run, "4.000");
    // "45.30" reads as 45°30′ = 45.5°, so 2.25/0.71325 ≈ 3.1546, shown as 3.155.
    EXPECT_EQ(RunSlope("3", "0.75", "45.30", user).run, "3.155");
    EXPECT_TRUE(user.messages.empty());
}

/// Runs /usr/bin/python3 with ezdxf on `dxf`; nullopt when ezdxf is missing.
std::optional<std::string> ReadWithEzdxf(const std::filesystem::path& dxf)
{
    // Probes the interpreter for ezdxf first; any nonzero status skips the reading.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        return std::nullopt;
    const std::filesystem::path script = dxf.parent_path() / "read.py";
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before it runs. It prints the audit error count, then one line per model-space entity.
    // Polylines give layer, open or closed, and points; texts give layer, style, string,
    // insertion, rotation and height; other entities give only their type.
    std::ofstream(script) << R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    if e.dxftype() == "LWPOLYLINE":
        points = " ".join("%.4f,%.4f" % (x, y) for x, y in e.get_points("xy"))
        print("polyline", e.dxf.layer, "closed" if e.closed else "open", points)
    elif e.dxftype() == "TEXT":
        print("text", e.dxf.layer, e.dxf.style, e.dxf.text, "%.4f,%.4f" % (e.dxf.insert.x, e.dxf.insert.y),
              "%.4f" % e.dxf.rotation, "%.2f" % e.dxf.height)
    else:
        print("other", e.dxftype())
)";
    const std::filesystem::path out = dxf.parent_path() / "read.txt";
    // Standard error goes into the same file, so a traceback lands in the returned text.
    const std::string command
        = "/usr/bin/python3 '" + script.string() + "' '" + dxf.string() + "' > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // The output is read even on failure, with the exit status appended so that a mismatch shows
    // why.
    std::string text = FileBytes(ui::FromFsPath(out));
    if (status != 0)
        text += "exit status " + std::to_string(status);
    return text;
}

TEST(StructurePlan, TwoStructuresReadBackByAnIndependentReader)
{
    StructureFixture f;
    drawing::CadConnection cad(f.user, std::make_shared<drawing::CadApplication>());
    const std::filesystem::path plan = ui::ToFsPath(f.workspace.PlanDrawingPath());
    // Without a plan drawing the user goes on in the open drawing (Cancel), then saves it (OK).
    f.user.answers = { false, true };
    // The second: skewed at 120° at K0+300, so its label leads to the front.
    const StructurePlanOutcome outcome = RunStructurePlan(
        { SquareCulvert(), ParseStructureRecord("300,120,,,30,,,5,5,2,2,4,1") }, f.mxk, cad, plan, f.user);
    // Both structures are drawn and saved at the plan path with none skipped. The only dialogs are
    // the two questions, in that order.
    EXPECT_TRUE(outcome.drawn);
    ASSERT_EQ(outcome.saved, plan);
    EXPECT_EQ(outcome.skipped, 0u);
    EXPECT_TRUE(f.user.messages.empty());
    ASSERT_EQ(f.user.questions.size(), 2u);
    EXPECT_EQ(f.user.questions[0].second, kNoPlanDrawingQuestion);
    EXPECT_EQ(f.user.questions[1].second, kSavePlanQuestion);

    // The in-process checks above still count when ezdxf is missing; only the read-back is
    // skipped.
    const std::optional<std::string> read = ReadWithEzdxf(plan);
    if (!read)
        GTEST_SKIP() << "/usr/bin/python3 has no ezdxf";
    // Hand values for the square culvert (drawing x = Y, y = X): the barrel 2498…2502 × 995…1005;
    // the label at 162° behind the tangent, 6 m from C: K = C + 6·(cos 252°, sin 252°) =
    // (998.1459, 2494.2937); the leader then 0.8·9 m back along the road; the text 0.2 m ahead of K,
    // turned 2π − φ = 270°.
    const std::string expected = "errors 0\n"
                                 "polyline 结构物 open 2502.0000,1005.0000 2498.0000,1005.0000 2498.0000,995.0000 "
                                 "2502.0000,995.0000 2502.0000,1005.0000\n"
                                 "polyline 结构物 open 2502.0000,1005.0000 2498.0000,1005.0000 2496.8453,1007.0000 "
                                 "2503.1547,1007.0000 2502.0000,1005.0000\n"
                                 "polyline 结构物 open 2502.0000,995.0000 2498.0000,995.0000 2496.8453,993.0000 "
                                 "2503.1547,993.0000 2502.0000,995.0000\n"
                                 "polyline 结构物轴线 open 2500.0000,1007.0000 2500.0000,993.0000\n"
                                 "polyline 结构物轴线 open 2500.0000,1000.0000 2494.2937,998.1459 2494.2937,990.9459\n"
                                 "text 结构物轴线 桩号标注 K0+500.000 2494.4937,998.1459 270.0000 0.80\n";
    // The square culvert's entities come first and are matched as a prefix. The size check makes a
    // short reading fail with the whole output printed. The barrel and wings are open polylines
    // that repeat their first point, and the leader ends 7.2 m from K: 998.1459 − 7.2 = 990.9459.
    ASSERT_GE(read->size(), expected.size()) << *read;
    EXPECT_EQ(read->substr(0, expected.size()), expected) << *read;
    // The skewed one: axis along 210° from C = (1000, 2300) to the wing-wall ends 7 m out; the label
    // 5 m along 108° from C: K = (998.4549, 2304.7553).
    EXPECT_NE(read->find("polyline 结构物轴线 open 2303.5000,1006.0622 2296.5000,993.9378\n"), std::string::npos)
        << *read;
    // The skewed structure is searched for line by line, and its other entities are left
    // unchecked. Its axis ends are C + 7·(cos 210°, sin 210°) = (993.9378, 2296.5) and the mirror
    // point. Its leader ends at 998.4549 − 7.2 = 991.2549.
    EXPECT_NE(read->find("polyline 结构物轴线 open 2300.0000,1000.0000 2304.7553,998.4549 2304.7553,991.2549\n"),
        std::string::npos)
        << *read;
    // The text again sits 0.2 m ahead of K in drawing x: 2304.7553 + 0.2 = 2304.9553.
    EXPECT_NE(read->find("text 结构物轴线 桩号标注 K0+300.000 2304.9553,998.4549 270.0000 0.80\n"), std::string::npos)
        << *read;
}

TEST(StructurePlan, RefusedStructuresAreLeftOutAndNothingOpensWhenNoneIsLeft)
{
    StructureFixture f;
    auto application = std::make_shared<drawing::CadApplication>();
    drawing::CadConnection cad(f.user, application);
    const std::filesystem::path plan = ui::ToFsPath(f.workspace.PlanDrawingPath());
    // α = 0 is refused and station 1500 lies beyond the alignment. Both are skipped before the CAD
    // application is reached, so no question is asked and no polyline is added.
    StructurePlanOutcome outcome = RunStructurePlan(
        { ParseStructureRecord("500,0,,,30,,,5,5,2,2,4,1"), ParseStructureRecord("1500,90,,,30,,,5,5,2,2,4,1") }, f.mxk,
        cad, plan, f.user);
    EXPECT_FALSE(outcome.drawn);
    EXPECT_EQ(outcome.skipped, 2u);
    EXPECT_TRUE(f.user.questions.empty());
    EXPECT_TRUE(application->Log().Named("AddLightWeightPolyline").empty());

    // With one good structure the other is left out; the missing plan drawing's OK stops.
    outcome = RunStructurePlan(
        { ParseStructureRecord("500,0,,,30,,,5,5,2,2,4,1"), SquareCulvert() }, f.mxk, cad, plan, f.user);
    // One structure is skipped, and the run ends at the no-plan-drawing question, whose text comes
    // back in stop.
    EXPECT_EQ(outcome.skipped, 1u);
    EXPECT_FALSE(outcome.drawn);
    EXPECT_EQ(outcome.stop, std::string(kNoPlanDrawingQuestion));
    // Index 1, the square culvert's place in the input, holds a computed result.
    EXPECT_TRUE(outcome.calculations[1].computed);
}

} // namespace
} // namespace qv::earthwork
