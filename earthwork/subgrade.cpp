/*
 * Derives subgrade results from the route model: the cross-section view at one station, stepping
 * between stations within the common range, and two batch CSV tables. The tables are side stakes
 * at chosen offsets and the section break points. Both tables go through WriteTable, which walks
 * the range, picks an unused file name, writes rows until the row maker gives up, and reports the
 * end. Each half section comes from ReadHalfSection, which reads the model's status and result
 * right after its section query, since the model keeps them as state from the last call.
 */
#include "earthwork/subgrade.h"

#include "engine/text.h"
#include "files/result_names.h"
#include "files/result_table.h"

#include <cmath>
#include <functional>

namespace qv::earthwork {

namespace {

using engine::RoundTo;

// 90 degrees 00'00", so the point found at the station lies on the square to the tangent.
constexpr double kSquareSkew = 90; // D.MMSS: the offset square to the tangent

std::string ProfileOutText()
{
    return std::string(engine::kProfileOutOfRangeText);
}

/// The row of one station after its number and station text, or nullopt when the table ends
/// before that station.
using RowMaker = std::function<std::optional<std::string>(double station)>;

/// One batch table: the walk of the range, the first free file name, the header, a row per station
/// until `row` ends the table, the progress, and the message of a completed table.
SubgradeTableOutcome WriteTable(const SubgradeTableRequest& request, std::string_view baseName,
    const std::string& header, const RowMaker& row, std::string_view doneText, engine::UserPort& user,
    engine::Progress& progress)
{
    // On the early returns no file is set and the outcome keeps its default end.
    SubgradeTableOutcome outcome;
    const std::optional<engine::StationSteps> steps = WalkRange(request.range, user);
    if (!steps)
        return outcome;
    // The range's first and last stations, as GeneralNumberText writes them, joined by "--" in
    // brackets and followed by the extension.
    const std::string between = " [" + engine::GeneralNumberText(*request.range.firstStationM) + "--"
        + engine::GeneralNumberText(*request.range.lastStationM) + "].csv";
    // Asks for the first unused name, so an earlier table is never overwritten.
    const auto path = files::FirstFreeResultPath(request.resultFolder, baseName, between);
    if (!path) {
        user.Message(kSubgradeErrorTitle, files::kNoFreeNameText);
        return outcome;
    }
    files::TableWriter table(*path);
    if (!table.Write(header)) {
        user.Message(kSubgradeErrorTitle, table.ErrorText());
        return outcome;
    }
    // The file and Completed are set only once the header is written. A nullopt row changes the
    // end to Stopped, while a failed row write just breaks out, and the error check below then
    // turns the end into Failed.
    outcome.file = *path;
    outcome.end = SubgradeTableOutcome::End::Completed;
    progress.Start(steps->count);
    for (std::int64_t i = 0; i < steps->count; ++i) {
        const double s = steps->At(i);
        const std::optional<std::string> fields = row(s);
        if (!fields) {
            outcome.end = SubgradeTableOutcome::End::Stopped;
            break;
        }
        const std::string station = engine::StationTextFixed(s, request.prefix);
        if (!table.Write(files::RowNumber(i + 1) + "," + station + "," + *fields))
            break;
        ++outcome.rows;
        progress.Step(i + 1, station);
    }
    // Flushes before the error check, so a failure while flushing is reported too.
    table.Flush();
    progress.Finish();
    if (!table.ErrorText().empty()) {
        outcome.end = SubgradeTableOutcome::End::Failed;
        user.Message(kSubgradeErrorTitle, table.ErrorText());
    } else if (outcome.end == SubgradeTableOutcome::End::Completed) {
        user.Message(engine::kHintTitle, doneText);
    }
    return outcome;
}

/// X and Y of the point `offset` square to the tangent of the centre-line point of PointResult,
/// each with four decimals and followed by ",".
std::string PlaneFields(const engine::PointResult& centre, double offset)
{
    // The null port keeps polar-coordinate messages from reaching the user once per point.
    engine::NullUserPort quiet;
    // The azimuth turned by a quarter turn, so the offset is measured square to the tangent. Its
    // sign picks the side, matching the negative-left convention of ReadHalfSection.
    const double across = centre.azimuthRad + engine::kHalfPi;
    return RoundTo(engine::PolarCoordinate(centre.x, centre.y, offset, across, 1, quiet), 4) + ","
        + RoundTo(engine::PolarCoordinate(centre.x, centre.y, offset, across, 2, quiet), 4) + ",";
}

/// Z of the side stake at `offset` on `half`, less the layer thickness `t`.
std::string StakeElevation(const HalfSection& half, double offset, double t)
{
    if (half.profileOut)
        return ProfileOutText();
    // Without a defined section, only the centre stake (offset 0) gets an elevation: the centre
    // less t.
    if (!half.Defined())
        return offset == 0 ? RoundTo(half.centre - t, 4) : std::string(kOutsideSectionText);
    const std::string text = engine::ElevationTextAtOffset(half.result, std::abs(offset));
    const std::string_view edge = engine::kEdgeElevationPrefix;
    // Keeps the edge prefix and subtracts t from the number after it. For example, a text of the
    // prefix plus 105.2 with t = 0.3 gives the prefix plus 104.9 rounded to four places.
    if (text.starts_with(edge))
        return std::string(edge) + RoundTo(engine::NumericValue(std::string_view(text).substr(edge.size())) - t, 4);
    return RoundTo(engine::NumericValue(text) - t, 4);
}

std::string WidthText(double width)
{
    return engine::GeneralNumberText(engine::RoundHalfEven(width, 3));
}
std::string SlopeText(double slope)
{
    return RoundTo(slope, 2) + "%";
}

} // namespace

SubgradeOpening RunOpening(engine::Mxk& mxk, const std::string& prefix, engine::UserPort& user)
{
    const engine::RangeFacts facts = engine::LearnRanges(mxk);
    SubgradeOpening opening;
    opening.range = facts.common;
    // The range label is set only when the ranges overlap; otherwise an error is shown. The
    // proposed stations below are filled in either case.
    if (facts.common.Overlaps())
        opening.rangeLabel = engine::CommonRangeLabel(facts, prefix);
    else
        user.Message(kSubgradeErrorTitle, engine::kNoOverlapText);
    const engine::ProposedRange proposed = engine::ProposeBatchRange(facts.common);
    opening.firstStation = engine::GeneralNumberText(proposed.first);
    opening.lastStation = engine::GeneralNumberText(proposed.last);
    return opening;
}

HalfSection ReadHalfSection(engine::Mxk& mxk, double station, bool left)
{
    // The small offset's sign selects the half. The status and result reads must follow
    // CrossSectionAt, before any other query replaces the model's state.
    const double side = left ? -engine::kSectionOnlyOffset : engine::kSectionOnlyOffset;
    HalfSection half;
    half.cover = mxk.CrossSectionCoverAt(station, side);
    half.centre = engine::SectionNumber(mxk.CrossSectionAt(station, side));
    half.profileOut = mxk.profileStatus() == engine::kProfileOutOfRange;
    half.result = mxk.sectionResult();
    return half;
}

std::vector<std::string> SectionView::Texts() const
{
    // The flat order is the station, then the seven elevations, then the eight widths, then the
    // two slopes.
    std::vector<std::string> texts { station };
    texts.insert(texts.end(), elevations.begin(), elevations.end());
    texts.insert(texts.end(), widths.begin(), widths.end());
    texts.insert(texts.end(), slopes.begin(), slopes.end());
    return texts;
}

SectionView ViewSection(engine::Mxk& mxk, double station, const std::string& prefix)
{
    SectionView view;
    view.station = engine::StationTextFixed(station, prefix);
    const HalfSection left = ReadHalfSection(mxk, station, true);
    const HalfSection right = ReadHalfSection(mxk, station, false);
    // The right half's profile status decides every elevation, those of the left half included.
    const auto elevation = [&](double e) { return right.profileOut ? ProfileOutText() : RoundTo(e, 3); };
    view.elevations[3] = elevation(right.centre);
    // The left half fills elevations 0–2 and widths 0–3 from its outer edge inwards, with its
    // total width last. An undefined half leaves its slots as built.
    if (left.Defined()) {
        const engine::SectionResult& r = left.result;
        view.elevations[0] = elevation(r.edge3);
        view.elevations[1] = elevation(r.edge2);
        view.elevations[2] = elevation(r.edge1);
        view.widths = { WidthText(r.width3), WidthText(r.width2), WidthText(r.width1), WidthText(r.totalWidth) };
        view.slopes[0] = SlopeText(r.slope2);
    }
    if (right.Defined()) {
        const engine::SectionResult& r = right.result;
        view.elevations[4] = elevation(r.edge1);
        view.elevations[5] = elevation(r.edge2);
        view.elevations[6] = elevation(r.edge3);
        view.widths[4] = WidthText(r.width1);
        view.widths[5] = WidthText(r.width2);
        view.widths[6] = WidthText(r.width3);
        view.widths[7] = WidthText(r.totalWidth);
        view.slopes[1] = SlopeText(r.slope2);
    }
    return view;
}

double StepSection(double station, double step, bool forward, const engine::CommonRange& range)
{
    const double next = forward ? station + step : station - step;
    // A step that would leave the common range keeps the station. For example, in 0–100, station
    // 95 stepped forward by 10 gives 105, so 95 stays.
    const bool leaves = forward ? next > range.last : next < range.first;
    return leaves ? station : next;
}

std::optional<engine::StationSteps> WalkRange(const SubgradeRange& range, engine::UserPort& user)
{
    // A missing end, a zero step, or a last station not beyond the first is refused; the negated
    // comparison also rejects NaN.
    if (!range.firstStationM || !range.lastStationM || range.stepM == 0
        || !(*range.lastStationM > *range.firstStationM)) {
        user.Message(kSubgradeErrorTitle, kMissingRangeText);
        return std::nullopt;
    }
    const auto walk = engine::MakeStationSteps(*range.firstStationM, *range.lastStationM, range.stepM);
    if (const auto* refusal = std::get_if<engine::StationStepsRefusal>(&walk)) {
        user.Message(engine::kStationStepsTitle, refusal->text);
        return std::nullopt;
    }
    return std::get<engine::StationSteps>(walk);
}

StakeOffsets DefaultStakeOffsets()
{
    // Nine offsets, symmetric about the centre line.
    return { -13, -12.25, -6, -1, 0, 1, 6, 12.25, 13 };
}

SubgradeTableOutcome RunSideStakes(
    const SubgradeTableRequest& request, engine::Mxk& mxk, engine::UserPort& user, engine::Progress& progress)
{
    std::vector<double> offsets;
    std::vector<std::string> header { "序号", "桩号" };
    for (const std::optional<double>& offset : request.offsetsM) {
        // Offsets left empty are skipped, together with their header group.
        if (!offset)
            continue;
        offsets.push_back(*offset);
        header.insert(header.end(), { RoundTo(*offset, 3), "X", "Y", "Z" });
    }
    const double t = request.layerThicknessM;
    const RowMaker row = [&](double s) -> std::optional<std::string> {
        // The centre-line point at the station; an alignment out of range stops the table at that
        // station.
        mxk.PointAtStation(s, 0, kSquareSkew);
        if (mxk.alignmentStatus() == engine::kAlignmentOutOfRange)
            return std::nullopt;
        const engine::PointResult centre = mxk.pointResult();
        const HalfSection left = ReadHalfSection(mxk, s, true);
        const HalfSection right = ReadHalfSection(mxk, s, false);
        std::string fields;
        for (const double o : offsets)
            fields += "," + PlaneFields(centre, o) + " " + StakeElevation(o < 0 ? left : right, o, t) + ", ";
        return fields;
    };
    return WriteTable(request, "路基批量", files::TableLine(header), row, kStakesDoneText, user, progress);
}

SubgradeTableOutcome RunBreakPoints(
    const SubgradeTableRequest& request, engine::Mxk& mxk, engine::UserPort& user, engine::Progress& progress)
{
    std::vector<std::string> header { "序号", "桩号" };
    for (int k = 0; k < 7; ++k)
        header.insert(header.end(), { "偏距", "X", "Y", "Z" });
    const double t = request.layerThicknessM;
    const RowMaker row = [&](double s) -> std::optional<std::string> {
        // Either half being undefined stops the whole table at this station rather than skipping
        // it.
        const HalfSection left = ReadHalfSection(mxk, s, true);
        if (!left.Defined())
            return std::nullopt;
        const HalfSection right = ReadHalfSection(mxk, s, false);
        if (!right.Defined())
            return std::nullopt;
        mxk.PointAtStation(s, 0, kSquareSkew);
        if (mxk.alignmentStatus() == engine::kAlignmentOutOfRange)
            return std::nullopt;
        const engine::PointResult centre = mxk.pointResult();
        const engine::SectionResult& l = left.result;
        const engine::SectionResult& r = right.result;
        // Seven points from the left outer edge to the right outer edge, with offsets built from
        // cumulative widths. For example, with left widths 3.5 and 0.75 and a total of 6, the left
        // offsets are −6, −4.25 and −3.5.
        const struct {
            double offset, elevation;
        } points[] = {
            { -l.totalWidth, l.edge3 },
            { -(l.width1 + l.width2), l.edge2 },
            { -l.width1, l.edge1 },
            { 0, right.centre },
            { r.width1, r.edge1 },
            { r.width1 + r.width2, r.edge2 },
            { r.totalWidth, r.edge3 },
        };
        std::string fields;
        // Each group writes its offset under 偏距, then X, Y and the elevation less t, unless the
        // right half's profile is out of range.
        for (const auto& p : points)
            fields += RoundTo(p.offset, 3) + "," + PlaneFields(centre, p.offset) + " "
                + (right.profileOut ? ProfileOutText() : RoundTo(p.elevation - t, 4)) + ", ";
        return fields;
    };
    return WriteTable(request, "断面变化点批量", files::TableLine(header), row, kBreaksDoneText, user, progress);
}

} // namespace qv::earthwork
