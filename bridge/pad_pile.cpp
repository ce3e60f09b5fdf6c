/*
 * Plans, computes and draws bearing pads and pile groups about each pier centre, and keeps their
 * record lines. PlanKind checks one kind's boxes, builds its pier sequence and pairs the offset
 * and distance lists into positions. PadSet and PileCentres turn a pier centre, azimuth and
 * position into geometry. RunPads and RunPiles return that geometry for one station, while
 * RunPadPileDrawing walks every pier through DrawKind, pads first and then piles, with one
 * progress covering both passes. Record lines join and split the box texts in enum order.
 */
#include "bridge/pad_pile.h"

#include "bridge/bridge_drawing.h"
#include "drawing/cad_connection.h"
#include "drawing/skippable.h"
#include "engine/mxk.h"
#include "engine/progress.h"
#include "engine/text.h"
#include "files/records.h"
#include "project/editor_lines.h"

#include <span>
#include <utility>

namespace qv::bridge {

namespace {

using B = PadPileBox;
using drawing::Skippable;

// Boxes that must be non-empty before this kind can be planned; the first four are shared with the
// pile kind.
constexpr B kPadBoxes[] = { B::KQ, B::KZ, B::KJ, B::KX, B::J1, B::A1, B::B1, B::c1, B::d1 };
constexpr B kPileBoxes[] = { B::KQ, B::KZ, B::KJ, B::KX, B::J2, B::A2, B::B2, B::d2 };
constexpr double kZoomMagnification = 30;
constexpr int kPointMode = 2; ///< PDMODE: a cross
constexpr double kPointSize = 2; ///< PDSIZE

double Number(const PadPileTexts& texts, B box)
{
    return engine::NumericValue(texts[box]);
}

/// What one kind (pads or piles) is drawn from: its positions and the checks before it.
struct KindPlan {
    // One entry per pair of offset and distance values, in list order.
    std::vector<Position> positions;
    PierSequence piers;
};

/// Checks the boxes of one kind (its own empty-box message, then the spacing, the station walk and
/// the lists) and reads its positions; a refusal is shown.
std::variant<KindPlan, Refusal> PlanKind(const PadPileTexts& texts, std::span<const B> boxes, const char* missingText,
    B offsets, B distances, engine::UserPort& user)
{
    // Every check runs, but only the first refusal is kept, in this order: empty box, then the
    // sequence's own refusal, then unequal list lengths. For example, offsets "2;5" with distances
    // "0" give 2 values against 1 and refuse.
    std::optional<Refusal> refusal;
    for (const B box : boxes) {
        if (texts[box].empty()) {
            refusal = Refusal { kHintTitle, missingText };
            break;
        }
    }
    // ListValues returns at least one value, so a plan that passes has at least one position.
    const std::vector<double> a = ListValues(texts[offsets]);
    const std::vector<double> b = ListValues(texts[distances]);
    // Piers are numbered from 1 here.
    auto sequence = MakePierSequence(Number(texts, B::KQ), Number(texts, B::KZ), Number(texts, B::KJ), 1);
    if (!refusal && std::holds_alternative<Refusal>(sequence))
        refusal = std::get<Refusal>(sequence);
    if (!refusal && a.size() != b.size())
        refusal = Refusal { kHintTitle, kUnequalListsText };
    if (refusal) {
        user.Message(refusal->title, refusal->text);
        return *refusal;
    }
    KindPlan plan { {}, std::get<PierSequence>(sequence) };
    for (std::size_t i = 0; i < a.size(); ++i)
        plan.positions.push_back({ a[i], b[i] });
    return plan;
}

std::variant<KindPlan, Refusal> PlanPads(const PadPileTexts& texts, engine::UserPort& user)
{
    return PlanKind(texts, kPadBoxes, kMissingPadText, B::A1, B::B1, user);
}

std::variant<KindPlan, Refusal> PlanPiles(const PadPileTexts& texts, engine::UserPort& user)
{
    return PlanKind(texts, kPileBoxes, kMissingPileText, B::A2, B::B2, user);
}

// Filled in PadShape order: skew, width, length. The skew is later converted by DmsToRadians.
PadShape ReadPadShape(const PadPileTexts& texts)
{
    return { Number(texts, B::J1), Number(texts, B::c1), Number(texts, B::d1) };
}

// Outline G1 to G4 closed on the cap layer, then both centre lines on the axis layer, which stays
// current afterwards.
void DrawPad(drawing::CadConnection& cad, const Pad& pad)
{
    const auto& g = pad.corners;
    Skippable([&] { cad.SetLayer(kCapLayer); });
    Skippable([&] { cad.DrawPolyline(DrawingCoordinates({ g[0], g[1], g[2], g[3], g[0] })); });
    Skippable([&] { cad.SetLayer(kAxisLayer); });
    Skippable([&] { cad.DrawPolyline(DrawingCoordinates({ pad.acrossLine[0], pad.acrossLine[1] })); });
    Skippable([&] { cad.DrawPolyline(DrawingCoordinates({ pad.alongLine[0], pad.alongLine[1] })); });
}

/// Walks the piers of one kind, drawing each position with `drawAt`; false when a pier lies
/// outside the alignment.
template <class DrawAt>
bool DrawKind(const KindPlan& plan, const char* caption, const DrawingPlaces& places, engine::Progress& progress,
    const PositionShown& positionShown, DrawAt&& drawAt)
{
    // Per pier: zoom to its centre, report each position to positionShown if one is set, call
    // drawAt, then step progress once. A false return leaves the earlier piers drawn.
    const std::string prefix = places.mxk.StationPrefix();
    for (std::int64_t k = 0; k < plan.piers.Count(); ++k) {
        const double station = plan.piers.Station(k);
        const PierCentre centre = PierCentreAt(places.mxk, station);
        if (!centre.onAlignment)
            return false;
        const SurveyPoint o = centre.point;
        Skippable([&] { places.cad.Application()->ZoomCenter(drawing::Vertex { o.y, o.x, 0 }, kZoomMagnification); });
        for (std::size_t i = 0; i < plan.positions.size(); ++i) {
            if (positionShown)
                positionShown(caption, i + 1, plan.positions.size());
            drawAt(centre, plan.positions[i]);
        }
        progress.Step(k + 1, PierStationText(station, prefix));
    }
    return true;
}

/// The items (pads or piles) of every position of `plan` at `stationM`, or the plan's refusal.
template <class Item, class ItemsAt>
std::variant<AtStation<Item>, Refusal> ItemsAtStation(
    const std::variant<KindPlan, Refusal>& plan, engine::Mxk& mxk, double stationM, ItemsAt&& itemsAt)
{
    // A refused plan is passed straight through; PlanKind has already shown it.
    if (const auto* refusal = std::get_if<Refusal>(&plan))
        return *refusal;
    const PierCentre centre = PierCentreAt(mxk, stationM);
    // A station off the alignment gives onAlignment false and no items, not a refusal.
    AtStation<Item> at { centre.onAlignment, {} };
    if (!centre.onAlignment)
        return at;
    for (const Position& position : std::get<KindPlan>(plan).positions) {
        for (Item& item : itemsAt(centre, position))
            at.items.push_back(std::move(item));
    }
    return at;
}

} // namespace

std::string PadPileRecordLine(const PadPileTexts& texts)
{
    return files::JoinFields(std::vector<std::string>(texts.boxes.begin(), texts.boxes.end()));
}

PadPileTexts ParsePadPileRecord(std::string_view line)
{
    const std::vector<std::string> fields = project::SplitListLine(line, kPadPileBoxCount);
    PadPileTexts texts;
    // Any box beyond the fields returned keeps its empty default.
    std::copy(fields.begin(), fields.end(), texts.boxes.begin());
    return texts;
}

std::vector<double> ListValues(std::string_view text)
{
    std::vector<double> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        // When end is npos, end − start is huge and substr takes the rest. So "1.5;;3" yields
        // three values, the middle one from an empty text, and a trailing ";" adds one more value.
        values.push_back(engine::NumericValue(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            return values;
        start = end + 1;
    }
}

std::vector<Pad> PadSet(SurveyPoint centre, double azimuthRad, const PadShape& shape, Position at)
{
    // The pier axis is the route azimuth turned by the skew. The pad edges lie on it at a ± c/2
    // each side of the centre; for example, a 3 and c 1 put them at 2.5 and 3.5 on each side.
    const double axis = azimuthRad + engine::DmsToRadians(shape.skewDmmss);
    const double a = at.offsetM;
    const double b = at.axisDistanceM;
    const double c = shape.widthM;
    const double d = shape.lengthM;
    const auto pad = [&](SurveyPoint e1, SurveyPoint e2, double along) {
        Pad p;
        // Each pad spans b − d/2 to b + d/2 along `along`. Corners 0 and 1 lie on edge e1 and
        // corners 2 and 3 on e2, so acrossLine follows the pier axis and alignLine follows the
        // route.
        p.corners = { Along(e1, b + d / 2, along), Along(e1, b - d / 2, along), Along(e2, b - d / 2, along),
            Along(e2, b + d / 2, along) };
        const auto& g = p.corners;
        p.acrossLine = { Midpoint(g[0], g[1]), Midpoint(g[2], g[3]) };
        p.alongLine = { Midpoint(g[0], g[3]), Midpoint(g[1], g[2]) };
        return p;
    };
    const SurveyPoint leftOuter = Along(centre, -(a + c / 2), axis);
    const SurveyPoint leftInner = Along(centre, -(a - c / 2), axis);
    const SurveyPoint rightInner = Along(centre, a - c / 2, axis);
    const SurveyPoint rightOuter = Along(centre, a + c / 2, axis);
    const double back = azimuthRad + engine::kPi;
    std::vector<Pad> pads { pad(leftOuter, leftInner, azimuthRad) };
    // With b equal to 0, the pad turned by π covers the same four corners, so each side gets a
    // single pad.
    if (b != 0)
        pads.push_back(pad(leftOuter, leftInner, back));
    pads.push_back(pad(rightInner, rightOuter, azimuthRad));
    if (b != 0)
        pads.push_back(pad(rightInner, rightOuter, back));
    return pads;
}

std::vector<SurveyPoint> PileCentres(SurveyPoint centre, double azimuthRad, double skewDmmss, Position at)
{
    const double row = azimuthRad + engine::DmsToRadians(skewDmmss);
    const SurveyPoint left = Along(centre, -at.offsetM, row);
    const SurveyPoint right = Along(centre, at.offsetM, row);
    // The exact comparison with 0 chooses two piles; any other b moves each row point b ahead and
    // b back along the route, giving four piles.
    if (at.axisDistanceM == 0)
        return { left, right };
    const double b = at.axisDistanceM;
    const double back = azimuthRad + engine::kPi;
    return { Along(left, b, azimuthRad), Along(left, b, back), Along(right, b, azimuthRad), Along(right, b, back) };
}

double PileRadius(const PadPileTexts& texts)
{
    return Number(texts, B::d2) / 2;
}

std::variant<AtStation<Pad>, Refusal> RunPads(
    const PadPileTexts& texts, double stationM, engine::Mxk& mxk, engine::UserPort& user)
{
    // The shape is read before planning; a refusal from PlanPads has already been shown and is
    // returned unchanged.
    const PadShape shape = ReadPadShape(texts);
    return ItemsAtStation<Pad>(PlanPads(texts, user), mxk, stationM,
        [&](const PierCentre& centre, Position at) { return PadSet(centre.point, centre.azimuthRad, shape, at); });
}

std::variant<AtStation<SurveyPoint>, Refusal> RunPiles(
    const PadPileTexts& texts, double stationM, engine::Mxk& mxk, engine::UserPort& user)
{
    const double skew = Number(texts, B::J2);
    return ItemsAtStation<SurveyPoint>(PlanPiles(texts, user), mxk, stationM,
        [&](const PierCentre& centre, Position at) { return PileCentres(centre.point, centre.azimuthRad, skew, at); });
}

PadPileOutcome RunPadPileDrawing(const PadPileTexts& texts, PadPileChoice choice, const DrawingPlaces& places,
    engine::UserPort& user, engine::Progress& progress, const PositionShown& positionShown)
{
    PadPileOutcome outcome;
    // With neither kind chosen, the message goes through AskOkCancel, its answer is not used, and
    // the plan drawing is never opened.
    if (!choice.pads && !choice.piles) {
        user.AskOkCancel(kErrorTitle, kNothingChosenText);
        outcome.end = PadPileOutcome::End::Refused;
        outcome.refusal = { kErrorTitle, kNothingChosenText };
        return outcome;
    }
    if (!OpenBridgePlan(places, user)) {
        outcome.end = PadPileOutcome::End::NotOpened;
        return outcome;
    }
    drawing::CadConnection& cad = places.cad;
    // Ends the progress before returning. A pile refusal that comes after the pads were drawn
    // leaves those pads in the drawing, unsaved.
    const auto refused = [&](const Refusal& refusal) {
        outcome.end = PadPileOutcome::End::Refused;
        outcome.refusal = refusal;
        progress.Finish();
        return outcome;
    };
    bool started = false;
    const auto startPass = [&](const KindPlan& plan) {
        // The first kind drawn starts the progress and a second kind adds a pass; std::exchange
        // reports whether a kind has already started.
        if (std::exchange(started, true))
            progress.StartPass(plan.piers.Count());
        else
            progress.Start(plan.piers.Count());
    };
    if (choice.pads) {
        // Each kind is planned just before it is drawn, so the pile checks run only after the pads
        // are done.
        auto plan = PlanPads(texts, user);
        if (const auto* refusal = std::get_if<Refusal>(&plan))
            return refused(*refusal);
        const PadShape shape = ReadPadShape(texts);
        startPass(std::get<KindPlan>(plan));
        const bool onAlignment = DrawKind(std::get<KindPlan>(plan), kPadCaption, places, progress, positionShown,
            [&](const PierCentre& centre, Position at) {
                for (const Pad& pad : PadSet(centre.point, centre.azimuthRad, shape, at))
                    DrawPad(cad, pad);
            });
        if (!onAlignment) {
            outcome.end = PadPileOutcome::End::OutOfRange;
            progress.Finish();
            return outcome;
        }
    }
    if (choice.piles) {
        auto plan = PlanPiles(texts, user);
        if (const auto* refusal = std::get_if<Refusal>(&plan))
            return refused(*refusal);
        const double skew = Number(texts, B::J2);
        const double radius = PileRadius(texts);
        startPass(std::get<KindPlan>(plan));
        const bool onAlignment = DrawKind(std::get<KindPlan>(plan), kPileCaption, places, progress, positionShown,
            [&](const PierCentre& centre, Position at) {
                Skippable([&] { cad.SetLayer(kPileCapLayer); });
                for (const SurveyPoint& pile : PileCentres(centre.point, centre.azimuthRad, skew, at)) {
                    const SurveyPoint c = Rounded4(pile);
                    Skippable([&] { cad.DrawCircleXY(c.x, c.y, radius); });
                }
            });
        if (!onAlignment) {
            outcome.end = PadPileOutcome::End::OutOfRange;
            progress.Finish();
            return outcome;
        }
    }
    progress.Finish();
    // The point variables are set after both kinds are drawn and before the save question.
    Skippable([&] {
        drawing::Document& document = cad.ActiveDocument();
        document.SetVariable("PDMODE", kPointMode);
        document.SetVariable("PDSIZE", kPointSize);
    });
    outcome.saved = FinishBridgePlan(places, kSavePadPileQuestion, user);
    return outcome;
}

bool RunSavePadPileRecord(const PadPileTexts& texts, const std::filesystem::path& recordFile, engine::UserPort& user)
{
    // Stricter than drawing: all box texts must be filled. Then the name, the spacing and both
    // pairs of list lengths are checked, the first refusal wins, and only then is the line
    // appended.
    for (const std::string& text : texts.boxes) {
        if (text.empty()) {
            user.Message(kErrorTitle, kMissingRecordText);
            return false;
        }
    }
    std::optional<Refusal> refusal = NameRefusal(texts[B::KM]);
    if (!refusal)
        refusal = SpacingRefusal(Number(texts, B::KJ));
    if (!refusal
        && (ListValues(texts[B::A1]).size() != ListValues(texts[B::B1]).size()
            || ListValues(texts[B::A2]).size() != ListValues(texts[B::B2]).size()))
        refusal = Refusal { kHintTitle, kUnequalListsText };
    if (refusal) {
        user.Message(refusal->title, refusal->text);
        return false;
    }
    return AppendRecordLine(recordFile, PadPileRecordLine(texts), user);
}

} // namespace qv::bridge
