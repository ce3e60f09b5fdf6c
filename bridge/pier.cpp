/*
 * Turns the 21 box texts of a bridge record into numbers, checks them, and computes one pier: its
 * centre from the alignment engine, then the cap beam, four columns and optional pile cap laid out
 * along the skewed pier axis. RunPier and RunPierStep first call PierRefusal; they show any
 * refusal through the user port and return it, and otherwise read a BridgeRequest and call
 * ComputePierLayout. PierBoxTexts and PierBoxNames give two parallel 44-entry lists for the result
 * boxes. A record line joins the texts with commas and adds a pile-cap flag; RunSaveBridgeRecord
 * writes it after its own checks.
 */
#include "bridge/pier.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "files/records.h"
#include "project/editor_lines.h"

#include <cmath>
#include <initializer_list>

namespace qv::bridge {

namespace {

using B = BridgeBox;

// The boxes every pier needs. KM is not among them, so stepping works without a name, while saving
// also demands KM.
constexpr B kCapColumnBoxes[]
    = { B::KQ, B::KZ, B::KJ, B::KX, B::J1, B::J2, B::J3, B::A1, B::B1, B::c1, B::J4, B::A2, B::B2, B::c2 };
// The pile-cap boxes, required only when the pile cap is on.
constexpr B kPileCapBoxes[] = { B::J5, B::J6, B::J7, B::A3, B::B3, B::c3 };
/// A sine below this counts as 0: the end face would lie along the pier axis.
constexpr double kFlatSine = 1e-9;

double Number(const BridgeTexts& texts, B box)
{
    return engine::NumericValue(texts[box]);
}

// Only empty texts count; a text that does not read as a number passes this check.
template <std::size_t N>
bool AnyEmpty(const BridgeTexts& texts, const B (&boxes)[N])
{
    for (const B box : boxes)
        if (texts[box].empty())
            return true;
    return false;
}

// The six boxes are read in CapShape's field order: α, β, γ, a, b, c.
CapShape ReadCap(const BridgeTexts& texts, B skew, B leftEnd, B rightEnd, B gap, B length, B width)
{
    return { Number(texts, skew), Number(texts, leftEnd), Number(texts, rightEnd), Number(texts, gap),
        Number(texts, length), Number(texts, width) };
}

// A skew of 0 or 180 degrees gives sine 0. CapCornersAt divides the half-width by this sine, so
// such skews must be refused before any layout is computed; 90 gives sine 1.
bool FlatEndSkew(double skewDmmss)
{
    return std::fabs(std::sin(engine::DmsToRadians(skewDmmss))) < kFlatSine;
}

/// The skews and spacing that make a pier impossible to compute.
std::optional<Refusal> GeometryRefusal(const BridgeRequest& request)
{
    // The spacing is checked first, so a bad spacing is reported even when the skews are also
    // flat.
    if (auto refusal = SpacingRefusal(request.spacingM))
        return refusal;
    const auto flat
        = [](const CapShape& cap) { return FlatEndSkew(cap.leftEndSkewDmmss) || FlatEndSkew(cap.rightEndSkewDmmss); };
    // The pile cap's skews count only when a pile cap is part of the request.
    if (flat(request.capBeam) || (request.pileCap && flat(*request.pileCap)))
        return Refusal { kErrorTitle, kEndSkewText };
    return std::nullopt;
}

// Always pushes two entries, empty for a missing point, so every point takes the same two places
// in the list whatever its state.
void AddPoint(std::vector<std::string>& texts, const std::optional<SurveyPoint>& point)
{
    texts.push_back(point ? engine::RoundTo(point->x, 4) : std::string());
    texts.push_back(point ? engine::RoundTo(point->y, 4) : std::string());
}

} // namespace

// Each text is followed by a comma and the flag comes last: with all 21 boxes empty and no pile
// cap, the line is 21 commas then "0".
std::string BridgeRecordLine(const BridgeTexts& texts)
{
    std::string line;
    for (const std::string& text : texts.boxes)
        line += text + ",";
    return line + (texts.pileCap ? "1" : "0");
}

BridgeTexts ParseBridgeRecord(std::string_view line)
{
    // Asking for 22 fields lets copy_n take the first 21 as the boxes and back() take the 22nd as
    // the flag.
    const std::vector<std::string> fields = project::SplitListLine(line, kBridgeBoxCount + 1);
    BridgeTexts texts;
    std::copy_n(fields.begin(), kBridgeBoxCount, texts.boxes.begin());
    // Only a flag that reads as exactly 1 turns the pile cap on; any other number leaves it off.
    texts.pileCap = engine::NumericValue(fields.back()) == 1;
    return texts;
}

BridgeRequest ReadBridgeRequest(const BridgeTexts& texts)
{
    BridgeRequest request;
    request.name = texts[B::KM];
    request.firstStationM = Number(texts, B::KQ);
    request.lastStationM = Number(texts, B::KZ);
    request.spacingM = Number(texts, B::KJ);
    request.firstNumber = Number(texts, B::KX);
    // For the cap beam, J1 is α, J2 is β, J3 is γ, A1 is a, B1 is b and c1 is c.
    request.capBeam = ReadCap(texts, B::J1, B::J2, B::J3, B::A1, B::B1, B::c1);
    // The column line reads J4 as α, A2 as the offset, B2 as the spacing and c2 as the diameter.
    request.columns = { Number(texts, B::J4), Number(texts, B::A2), Number(texts, B::B2), Number(texts, B::c2) };
    if (texts.pileCap)
        request.pileCap = ReadCap(texts, B::J5, B::J6, B::J7, B::A3, B::B3, B::c3);
    return request;
}

CapCorners CapCornersAt(SurveyPoint centre, double azimuthRad, const CapShape& shape)
{
    // The pier axis lies at the route azimuth plus α, so with α 90 it runs square to the route.
    const double axis = azimuthRad + engine::DmsToRadians(shape.skewDmmss);
    const double a = shape.gapM;
    const double b = shape.lengthM;
    // q1 to q4 sit on the axis at -(a+b), -a, a and a+b from the centre: a 2 and b 5 put them at
    // -7, -2, 2 and 7 m.
    const SurveyPoint q1 = Along(centre, -(a + b), axis);
    const SurveyPoint q2 = Along(centre, -a, axis);
    const SurveyPoint q3 = Along(centre, a, axis);
    const SurveyPoint q4 = Along(centre, a + b, axis);
    // Each end face runs at its skew to the axis; its ends lie c/2 from the axis, square to it.
    const auto endStep = [&](double endSkewDmmss) {
        const double skew = engine::DmsToRadians(endSkewDmmss);
        // The half-width is divided by the sine of the end skew to get the distance along the
        // slanted face: c 1.2 with β 90 gives 0.6, with β 30 it gives 1.2.
        return std::pair { shape.widthM / 2 / std::sin(skew), axis - skew };
    };
    const auto [beta, betaAzimuth] = endStep(shape.leftEndSkewDmmss);
    const auto [gamma, gammaAzimuth] = endStep(shape.rightEndSkewDmmss);
    CapCorners cap;
    // Each axis point yields the pair of corners at plus and minus that distance along its end
    // face: q1 gives 1 and 2, q2 gives 3 and 4, q3 gives 5 and 6, q4 gives 7 and 8.
    cap.corners = { Along(q1, beta, betaAzimuth), Along(q1, -beta, betaAzimuth), Along(q2, beta, betaAzimuth),
        Along(q2, -beta, betaAzimuth), Along(q3, gamma, gammaAzimuth), Along(q3, -gamma, gammaAzimuth),
        Along(q4, gamma, gammaAzimuth), Along(q4, -gamma, gammaAzimuth) };
    cap.axisStart = q1;
    cap.axisEnd = q4;
    return cap;
}

std::array<SurveyPoint, 4> ColumnCentres(SurveyPoint centre, double azimuthRad, const ColumnLine& columns)
{
    // The columns use the same pattern as the caps along their own skewed line: a 1.5 and b 4
    // place them at -5.5, -1.5, 1.5 and 5.5 m.
    const double axis = azimuthRad + engine::DmsToRadians(columns.skewDmmss);
    const double a = columns.offsetM;
    const double b = columns.spacingM;
    return { Along(centre, -(a + b), axis), Along(centre, -a, axis), Along(centre, a, axis),
        Along(centre, a + b, axis) };
}

PierLayout ComputePierLayout(engine::Mxk& mxk, double stationM, const BridgeRequest& request)
{
    PierLayout layout;
    layout.centre = PierCentreAt(mxk, stationM);
    // The point texts are read after PierCentreAt has worked on the same engine, so this order
    // must stay.
    const engine::PointText& text = mxk.pointText();
    layout.azimuthText = text.azimuth;
    // On the alignment, the coordinates are rounded here to 4 decimals; off it, the engine's own
    // texts are shown.
    if (layout.centre.onAlignment) {
        layout.xText = engine::RoundTo(layout.centre.point.x, 4);
        layout.yText = engine::RoundTo(layout.centre.point.y, 4);
    } else {
        layout.xText = text.x;
        layout.yText = text.y;
    }
    layout.elevationText = mxk.ElevationAt(stationM);
    // Off the alignment, the cap, columns and pile cap keep their defaults, and PierBoxTexts
    // blanks their boxes.
    if (!layout.centre.onAlignment)
        return layout;
    const SurveyPoint o = layout.centre.point;
    const double theta = layout.centre.azimuthRad;
    layout.capBeam = CapCornersAt(o, theta, request.capBeam);
    layout.columns = ColumnCentres(o, theta, request.columns);
    if (request.pileCap)
        layout.pileCap = CapCornersAt(o, theta, *request.pileCap);
    return layout;
}

// 4 centre texts, then 8 cap-beam corners, 4 columns and 8 pile-cap corners at two texts each,
// give 4 + 16 + 8 + 16 = 44 entries.
std::vector<std::string> PierBoxTexts(const PierLayout& layout)
{
    std::vector<std::string> texts { layout.xText, layout.yText, layout.elevationText, layout.azimuthText };
    const bool on = layout.centre.onAlignment;
    const auto point = [on](SurveyPoint p) { return on ? std::optional(p) : std::nullopt; };
    for (const SurveyPoint& p : layout.capBeam.corners)
        AddPoint(texts, point(p));
    for (const SurveyPoint& p : layout.columns)
        AddPoint(texts, point(p));
    // All 8 pile-cap pairs are always written, empty without a pile cap, so the list length never
    // changes.
    for (std::size_t i = 0; i < 8; ++i)
        AddPoint(texts, on && layout.pileCap ? std::optional(layout.pileCap->corners[i]) : std::nullopt);
    return texts;
}

// The names follow PierBoxTexts: X0 to M0, then pairs numbered 1 to 8, 10 to 13 and 21 to 28; only
// the run starting at 10 has 4 points.
std::vector<std::string> PierBoxNames()
{
    std::vector<std::string> names { "X0", "Y0", "Z0", "M0" };
    for (const int first : { 1, 10, 21 }) {
        const int count = first == 10 ? 4 : 8;
        for (int i = first; i < first + count; ++i) {
            names.push_back("X" + std::to_string(i));
            names.push_back("Y" + std::to_string(i));
        }
    }
    return names;
}

// Missing required boxes give a hint, missing pile-cap boxes give an error, and the geometry is
// checked last on the numbers.
std::optional<Refusal> PierRefusal(const BridgeTexts& texts)
{
    if (AnyEmpty(texts, kCapColumnBoxes))
        return Refusal { kHintTitle, kMissingStepText };
    if (texts.pileCap && AnyEmpty(texts, kPileCapBoxes))
        return Refusal { kErrorTitle, kMissingPileCapText };
    return GeometryRefusal(ReadBridgeRequest(texts));
}

std::variant<PierLayout, Refusal> RunPier(
    const BridgeTexts& texts, double stationM, engine::Mxk& mxk, engine::UserPort& user)
{
    if (auto refusal = PierRefusal(texts)) {
        user.Message(refusal->title, refusal->text);
        return *refusal;
    }
    return ComputePierLayout(mxk, stationM, ReadBridgeRequest(texts));
}

std::variant<PierStep, Refusal> RunPierStep(
    const BridgeTexts& texts, double currentM, bool forward, engine::Mxk& mxk, engine::UserPort& user)
{
    if (auto refusal = PierRefusal(texts)) {
        user.Message(refusal->title, refusal->text);
        return *refusal;
    }
    const BridgeRequest request = ReadBridgeRequest(texts);
    PierStep step;
    // StepPier moves one spacing forward or back within the first and last stations of the
    // request.
    step.stationM = StepPier(currentM, request.firstStationM, request.lastStationM, request.spacingM, forward);
    step.stationText = PierStationText(step.stationM, mxk.StationPrefix());
    step.numberText
        = PierNumberText(PierNumberAt(step.stationM, request.firstStationM, request.spacingM, request.firstNumber));
    step.layout = ComputePierLayout(mxk, step.stationM, request);
    return step;
}

bool RunSaveBridgeRecord(BridgeTexts texts, const std::filesystem::path& recordFile, engine::UserPort& user)
{
    std::optional<Refusal> refusal;
    // Saving also needs a name in KM. NameRefusal is consulted only when no box is missing, and
    // the geometry check comes only when both earlier checks pass.
    if (texts[B::KM].empty() || AnyEmpty(texts, kCapColumnBoxes))
        refusal = Refusal { kErrorTitle, kMissingCapColumnText };
    else if (texts.pileCap && AnyEmpty(texts, kPileCapBoxes))
        refusal = Refusal { kErrorTitle, kMissingPileCapText };
    else
        refusal = NameRefusal(texts[B::KM]);
    if (!refusal)
        refusal = GeometryRefusal(ReadBridgeRequest(texts));
    if (refusal) {
        user.Message(refusal->title, refusal->text);
        return false;
    }
    // texts is taken by value, so clearing the pile-cap boxes changes only the saved line, not the
    // caller's texts.
    if (!texts.pileCap) {
        for (const B box : kPileCapBoxes)
            texts[box].clear();
    }
    return AppendRecordLine(recordFile, BridgeRecordLine(texts), user);
}

} // namespace qv::bridge
