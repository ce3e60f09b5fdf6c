/*
 * Carries out the 3D screen's work against an engine::Mxk without any window: the opening range
 * and proposal, a single calculation, stepping a station within the common range, and the batch
 * table. RunBatch checks the walk and its first station, picks a free file name and writes the
 * header. It then writes one row per station, stopping at a write failure or at a station out of
 * range. Finally it reconciles the row count with lines the table could not encode and tells the
 * user at most one problem.
 */
#include "route/three_d.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "files/result_names.h"
#include "files/result_table.h"
#include "files/text_file.h"

#include <algorithm>
#include <cmath>

namespace qv::route {

namespace {

constexpr double kSquareSkew = 90; // D.MMSS: the offset square to the tangent
constexpr const char* kErrorTitle = "错误提示";

// Columns follow the order in which RunBatch appends fields: number, station, offset, then X, Y, Z
// and azimuth as the mode computes them. ThreeD leaves the switch so that every path returns.
std::string HeaderLine(ThreeDMode mode)
{
    switch (mode) {
    case ThreeDMode::Coordinates:
        return files::TableLine({ " 序号", " 桩号", " 边距", " X坐标", " Y坐标", " 方位角" });
    case ThreeDMode::Elevation:
        return files::TableLine({ " 序号", " 桩号K", " 边距D", " 高程H" });
    case ThreeDMode::ThreeD:
        break;
    }
    return files::TableLine({ " 序号", " 桩号", " 边距", " X坐标", " Y坐标", " Z高程", " 方位角" });
}

} // namespace

ThreeDOpening OpenThreeD(engine::Mxk& mxk, const std::string& prefix, engine::UserPort& user)
{
    const engine::RangeFacts facts = engine::LearnRanges(mxk);
    if (!facts.common.Overlaps())
        user.Message(kErrorTitle, engine::kNoOverlapText);
    return { facts.common, engine::CommonRangeLabel(facts, prefix), engine::ProposeBatchRange(facts.common) };
}

// Elevation skips PointAtStation and Coordinates skips ElevationAt, so the optional fields of the
// other mode stay empty.
SingleResult CalculateSingle(engine::Mxk& mxk, ThreeDMode mode, double station, double offset, double skewDmmss)
{
    SingleResult result;
    if (mode != ThreeDMode::Elevation) {
        mxk.PointAtStation(station, offset, skewDmmss);
        result.x = mxk.pointText().x;
        result.y = mxk.pointText().y;
        result.azimuth = mxk.pointText().azimuth;
    }
    if (mode != ThreeDMode::Coordinates)
        result.z = mxk.ElevationAt(station);
    return result;
}

// Example: station 95, step 10, range up to 100. Forward gives 105, which is greater than 100, so
// 95 comes back unchanged.
double StepStation(double station, double step, bool forward, const engine::CommonRange& range)
{
    if (forward) {
        const double next = station + step;
        return next > range.last ? station : next;
    }
    const double previous = station - step;
    return previous < range.first ? station : previous;
}

int PercentDecimals(ThreeDMode mode)
{
    switch (mode) {
    case ThreeDMode::Coordinates:
        return 1;
    case ThreeDMode::Elevation:
        return 2;
    case ThreeDMode::ThreeD:
        break;
    }
    return 3;
}

BatchOutcome RunBatch(const BatchRequest& request, engine::Mxk& mxk, engine::UserPort& user, engine::Progress& progress)
{
    BatchOutcome outcome;
    const auto walk = engine::MakeStationSteps(request.first, request.last, request.step);
    if (const auto* refusal = std::get_if<engine::StationStepsRefusal>(&walk)) {
        user.Message(engine::kStationStepsTitle, refusal->text);
        return outcome;
    }
    const auto& steps = std::get<engine::StationSteps>(walk);
    // Mode Elevation checks its first station against the profile, the other modes against the
    // alignment. A 3D run started past the profile therefore still runs and writes the engine's
    // out-of-range text.
    const auto computed
        = request.mode == ThreeDMode::Elevation ? engine::WalkTable::Profile : engine::WalkTable::Alignment;
    if (!engine::WalkStartsInRange(mxk, steps.At(0), computed, request.prefix, user))
        return outcome;
    outcome.total = steps.count;

    // A first station of 0 and a last of 25 give " [0--25].csv", so the first free name is "批量坐标1
    // [0--25].csv".
    const std::string between
        = " [" + engine::GeneralNumberText(request.first) + "--" + engine::GeneralNumberText(request.last) + "].csv";
    const auto path = files::FirstFreeResultPath(request.resultFolder, "批量坐标", between);
    if (!path) {
        user.Message(kErrorTitle, files::kNoFreeNameText);
        return outcome;
    }
    files::TableWriter table(*path);
    if (!table.Write(HeaderLine(request.mode))) {
        user.Message(kErrorTitle, table.ErrorText());
        return outcome;
    }
    outcome.file = *path;
    progress.Start(steps.count);

    const std::string offsetText = engine::RoundTo(request.offset, 3);
    // Declared outside the loop because lastStation reads the index the walk ended on.
    std::int64_t i = 0;
    for (; i < steps.count; ++i) {
        const double s = steps.At(i);
        std::vector<std::string> fields { files::RowNumber(i + 1), engine::StationTextFixed(s, request.prefix),
            offsetText };
        bool stopAfterRow = false;
        if (request.mode != ThreeDMode::Elevation) {
            mxk.PointAtStation(s, request.offset, kSquareSkew);
            // The point is computed before the check, but a station past the alignment writes no
            // row and is not counted.
            if (mxk.alignmentStatus() == engine::kAlignmentOutOfRange) {
                outcome.stoppedOutOfRange = true;
                break;
            }
            fields.push_back(mxk.pointText().x);
            fields.push_back(mxk.pointText().y);
        }
        if (request.mode != ThreeDMode::Coordinates) {
            fields.push_back(mxk.ElevationAt(s));
            stopAfterRow = request.mode == ThreeDMode::Elevation && mxk.profileStatus() == engine::kProfileOutOfRange;
        }
        if (request.mode != ThreeDMode::Elevation)
            fields.push_back(mxk.pointText().azimuth);
        // A failed write leaves rows at the count before it and ends the walk.
        if (!table.Write(files::TableLine(fields))) {
            outcome.writeFailed = true;
            break;
        }
        ++outcome.rows;
        progress.Step(i + 1, {});
        if (stopAfterRow) {
            outcome.stoppedOutOfRange = true;
            break;
        }
    }
    table.Flush();
    // The station before the one the walk ended on: the last row of a completed run, the last row
    // with a result when the run stopped outside the alignment or the profile.
    outcome.lastStation = steps.At(i - 1);
    progress.Finish();
    // Rows GBK cannot hold (a station prefix with such a character) are left out: say how many.
    outcome.rows -= table.SkippedLines();
    // A write error is told in preference to the skip count, so at most one message is given.
    const std::string problem = !table.ErrorText().empty() ? table.ErrorText() : table.SkippedText();
    if (!problem.empty()) {
        outcome.writeFailed = true;
        user.Message(kErrorTitle, problem);
    }
    return outcome;
}

} // namespace qv::route
