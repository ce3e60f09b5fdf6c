/*
 * Computes the twelve plan points of a structure at a station, keeps inputs as 13-field record
 * lines, writes the point table, draws every computed structure into the plan drawing, and works
 * out a slope run. CalculateStructure is the core shared by the single calculation and the plan
 * run: it checks the boxes, places the centre through mxk, checks the angles and hands the
 * geometry to StructureCorners. It reads mxk's pointText and pointResult right after its own
 * PointAtStation call, so they must be read before mxk is asked again. RunStructurePlan calculates
 * every record first, and only then opens, draws in and saves the plan drawing.
 */
#include "earthwork/structure.h"

#include "drawing/cad_connection.h"
#include "drawing/plan_drawing_open.h"
#include "earthwork/structure_table.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "files/records.h"
#include "files/result_table.h"
#include "files/text_file.h"
#include "project/editor_lines.h"

#include <cmath>
#include <initializer_list>

namespace qv::earthwork {

namespace {

using engine::DmsToRadians;
using engine::kHalfPi;
using engine::NumericValue;

// Twelve text fields and the mode digit.
constexpr std::size_t kRecordFields = 13;
constexpr int kBarrelLayer = 5;
constexpr int kAxisLayer = 6;
constexpr int kLabelStyle = 1;
constexpr double kSquareSkew = 90; // D.MMSS: the centre point itself, square to the tangent
constexpr int kPointDecimals = 4;

// The station label's leader: from C to K, then along the road under the text. An axis at most
// square to the road gets it on the back left, a more obtuse one on the front.
constexpr double kLeaderTurnAcute = 2.827433388230811; // 162 degrees
constexpr double kLeaderTurnObtuse = 0.314159265358979; // 18 degrees
constexpr double kLeaderAcute = 6;
constexpr double kLeaderObtuse = 5;
constexpr double kLabelHeight = 0.8;
constexpr double kLabelLift = 0.2;

bool AnyEmpty(std::initializer_list<const std::string*> texts)
{
    // Only emptiness is tested here; the numbers are read later by NumericValue.
    for (const std::string* text : texts) {
        if (text->empty())
            return true;
    }
    return false;
}

PlanePoint Rounded(PlanePoint p)
{
    return { engine::RoundHalfEven(p.x, kPointDecimals), engine::RoundHalfEven(p.y, kPointDecimals) };
}

StructureCalculation Refused(
    StructureCalculation calculation, std::string_view text, std::string_view title, engine::UserPort& user)
{
    user.Message(title, text);
    calculation.refusal = std::string(text);
    return calculation;
}

// Drawing order (Y, X) of each point.
std::vector<double> Vertices(std::initializer_list<PlanePoint> points)
{
    // Every polyline of DrawStructure goes through here, so the whole structure is drawn with
    // swapped axes.
    std::vector<double> coordinates;
    for (const PlanePoint& p : points) {
        coordinates.push_back(p.y);
        coordinates.push_back(p.x);
    }
    return coordinates;
}

void DrawStructure(drawing::CadConnection& cad, const StructureCalculation& s, std::string_view prefix)
{
    const StructurePoints& p = s.points;
    cad.SetLayer(kBarrelLayer);
    // Layer 5 takes three closed outlines: the barrel between the four corner points, and a wing
    // quadrilateral on each side. Layer 6 takes the axis from wings[1] to wings[4].
    cad.DrawPolyline(Vertices({ p.leftFront, p.leftBack, p.rightBack, p.rightFront, p.leftFront }));
    cad.DrawPolyline(Vertices({ p.leftFront, p.leftBack, p.wings[2], p.wings[0], p.leftFront }));
    cad.DrawPolyline(Vertices({ p.rightFront, p.rightBack, p.wings[5], p.wings[3], p.rightFront }));
    cad.SetLayer(kAxisLayer);
    cad.DrawPolyline(Vertices({ p.wings[1], p.wings[4] }));

    cad.SetTextStyle(kLabelStyle);
    const std::string label = engine::StationTextFixed(s.stationM, prefix);
    const double phi = s.tangentRad;
    // A skew of at most 90 puts K 6 m out at φ + 162°; a larger skew puts it 5 m out at φ + 18°.
    const PlanePoint k = s.skewDmmss <= 90 ? Moved(s.centre, kLeaderAcute, phi + kLeaderTurnAcute)
                                           : Moved(s.centre, kLeaderObtuse, phi + kLeaderTurnObtuse);
    // The underline allows one label height per character except the first. A label of 10
    // characters gives a 7.2 m underline, laid square to φ from K.
    const double underline = kLabelHeight * (static_cast<double>(engine::CharacterCount(label)) - 1);
    const PlanePoint e = Moved(k, underline, phi + kHalfPi);
    cad.DrawPolyline(Vertices({ Rounded(s.centre), Rounded(k), Rounded(e) }));
    const PlanePoint at = Moved(k, kLabelLift, phi);
    cad.DrawText(label, at.x, at.y, phi, kLabelHeight);
}

} // namespace

StructureInputs ParseStructureRecord(std::string_view line)
{
    const std::vector<std::string> f = project::SplitListLine(line, kRecordFields);
    StructureInputs in { f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11] };
    // Mode "1" reads as Skew and "2" as Square; anything else, empty included, reads as
    // DoubleSkew. StructureRecordLine writes the mode back as its integer value.
    in.mode = f[12] == "1" ? StructureMode::Skew : f[12] == "2" ? StructureMode::Square : StructureMode::DoubleSkew;
    return in;
}

std::string StructureRecordLine(const StructureInputs& in)
{
    return files::JoinFields({ in.station, in.skew, in.leftEnd, in.rightEnd, in.turn, in.leftWingLine, in.rightWingLine,
        in.left, in.right, in.leftWing, in.rightWing, in.width, std::to_string(static_cast<int>(in.mode)) });
}

std::array<PlanePoint, 12> TableOrder(const StructurePoints& p)
{
    // This order pairs with kStructurePointNames in RunSaveStructureTable: point i becomes texts
    // 2i (x) and 2i + 1 (y).
    return { p.leftFront, p.leftMiddle, p.leftBack, p.rightFront, p.rightMiddle, p.rightBack, p.wings[0], p.wings[1],
        p.wings[2], p.wings[3], p.wings[4], p.wings[5] };
}

StructureCalculation CalculateStructure(const StructureInputs& in, engine::Mxk& mxk, engine::UserPort& user)
{
    StructureCalculation s;
    // The four extra angles are not checked here; that check waits until the centre is known, and
    // applies only to DoubleSkew.
    if (AnyEmpty({ &in.station, &in.skew, &in.turn, &in.left, &in.right, &in.leftWing, &in.rightWing, &in.width }))
        return Refused(std::move(s), kGapText, kHintTitle, user);

    s.stationM = NumericValue(in.station);
    mxk.PointAtStation(s.stationM, 0, kSquareSkew);
    // The flag and the centre texts are set before the out-of-range test, so the boxes are filled
    // even for a station off the alignment. The function then returns with computed false, no
    // refusal and no message.
    s.centreShown = true;
    s.x0 = mxk.pointText().x;
    s.y0 = mxk.pointText().y;
    s.azimuth = mxk.pointText().azimuth;
    s.z0 = mxk.ElevationAt(s.stationM);
    // Outside the alignment there is no centre point: the boxes say so and nothing is computed.
    if (mxk.alignmentStatus() == engine::kAlignmentOutOfRange)
        return s;

    if (in.mode == StructureMode::DoubleSkew
        && AnyEmpty({ &in.leftEnd, &in.rightEnd, &in.leftWingLine, &in.rightWingLine }))
        return Refused(std::move(s), kExtraAngleGapText, kHintTitle, user);
    const StructureAngles angles { DmsToRadians(NumericValue(in.skew)), DmsToRadians(NumericValue(in.turn)),
        DmsToRadians(NumericValue(in.leftEnd)), DmsToRadians(NumericValue(in.rightEnd)),
        DmsToRadians(NumericValue(in.leftWingLine)), DmsToRadians(NumericValue(in.rightWingLine)) };
    // A fault here is refused under the error title, while the gaps are refused under the hint
    // title.
    if (const std::optional<AngleFault> fault = DivisorFault(in.mode, angles))
        return Refused(std::move(s), AngleFaultText(*fault), kErrorTitle, user);

    const StructureLengths lengths { NumericValue(in.left), NumericValue(in.right), NumericValue(in.leftWing),
        NumericValue(in.rightWing), NumericValue(in.width) };
    // C is the centre as its boxes show it, four decimals; φ the snapped tangent.
    s.centre = { NumericValue(s.x0), NumericValue(s.y0) };
    s.tangentRad = mxk.pointResult().azimuthRad;
    s.skewDmmss = NumericValue(in.skew);
    const StructurePoints exact = StructureCorners(s.centre, s.tangentRad, in.mode, angles, lengths);
    const std::array<PlanePoint, 12> ordered = TableOrder(exact);
    // The table texts come from the exact points; only the stored points are rounded half to even
    // afterwards, for drawing.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        s.texts[2 * i] = engine::RoundTo(ordered[i].x, kPointDecimals);
        s.texts[2 * i + 1] = engine::RoundTo(ordered[i].y, kPointDecimals);
    }
    s.points = exact;
    for (PlanePoint* p : { &s.points.leftFront, &s.points.leftMiddle, &s.points.leftBack, &s.points.rightFront,
             &s.points.rightMiddle, &s.points.rightBack })
        *p = Rounded(*p);
    for (PlanePoint& p : s.points.wings)
        p = Rounded(p);
    s.computed = true;
    return s;
}

StructureCalculation RunStructureCalculation(const StructureInputs& inputs, engine::Mxk& mxk, engine::UserPort& user)
{
    StructureCalculation s = CalculateStructure(inputs, mxk, user);
    if (s.computed)
        user.Message(kHintTitle, kCalculatedText);
    return s;
}

std::string StructureRangeLabel(engine::Mxk& mxk, engine::UserPort& user)
{
    // This call is made before alignmentRange is read; a range of 0 to 0 means there is no
    // alignment.
    mxk.PointAtStation(0, 0, 0);
    const engine::StationRange range = mxk.alignmentRange();
    if (range.first == 0 && range.last == 0) {
        user.Message(kErrorTitle, kNoAlignmentText);
        return {};
    }
    const std::string& prefix = mxk.StationPrefix();
    return "【平:" + engine::StationText(range.first, prefix) + "～" + engine::StationText(range.last, prefix) + "】";
}

std::optional<std::vector<std::string>> ReadStructureRecords(const std::filesystem::path& recordFile)
{
    files::LinesResult read = files::ReadLines(recordFile);
    // A failed read gives nullopt without a message.
    if (!read.ok())
        return std::nullopt;
    return std::move(read.lines);
}

RecordOutcome RunAddStructureRecord(
    const StructureInputs& inputs, const std::filesystem::path& recordFile, engine::UserPort& user)
{
    RecordOutcome outcome;
    const StructureInputs& in = inputs;
    if (in.mode == StructureMode::DoubleSkew
        && AnyEmpty({ &in.leftEnd, &in.rightEnd, &in.leftWingLine, &in.rightWingLine })) {
        user.Message(kErrorTitle, kRecordGapText);
        outcome.refusal = std::string(kRecordGapText);
        return outcome;
    }
    // A double-skew gap returns with reload false; every outcome after this point, refusal or not,
    // asks for a reload.
    outcome.reload = true;
    if (AnyEmpty({ &in.station, &in.skew, &in.turn, &in.left, &in.right, &in.width, &in.leftWing, &in.rightWing })) {
        user.Message(kErrorTitle, kRecordGapText);
        outcome.refusal = std::string(kRecordGapText);
        return outcome;
    }
    StructureInputs record = inputs;
    // Records of the other modes are stored with the four extra angles blank.
    if (record.mode != StructureMode::DoubleSkew)
        record.leftEnd = record.rightEnd = record.leftWingLine = record.rightWingLine = std::string();
    const files::WriteResult written = files::AppendLine(recordFile, StructureRecordLine(record));
    if (!written.ok()) {
        const std::string text = files::WriteFailureText(recordFile, written);
        user.Message(kErrorTitle, text);
        outcome.refusal = text;
        return outcome;
    }
    outcome.written = true;
    user.Message(kHintTitle, kRecordAddedText);
    return outcome;
}

std::string StructureTableName(double stationM, std::string_view prefix)
{
    return "结构物坐标[" + engine::StationTextFixed(stationM, prefix) + "].csv";
}

std::optional<std::filesystem::path> RunSaveStructureTable(double stationM, std::string_view prefix,
    const std::array<std::string, 24>& texts, const std::filesystem::path& resultFolder, engine::UserPort& user)
{
    std::vector<PointRow> rows;
    for (std::size_t i = 0; i < kStructurePointNames.size(); ++i)
        rows.push_back({ std::string(kStructurePointNames[i]), texts[2 * i], texts[2 * i + 1] });
    const std::filesystem::path path = resultFolder / StructureTableName(stationM, prefix);
    // Returns nullopt when WritePointTable fails, and the saved message is not shown.
    if (!WritePointTable(path, "结构物" + engine::StationTextFixed(stationM, prefix), rows, user))
        return std::nullopt;
    user.Message(kHintTitle, kTableSavedText);
    return path;
}

StructurePlanOutcome RunStructurePlan(const std::vector<StructureInputs>& structures, engine::Mxk& mxk,
    drawing::CadConnection& cad, const std::filesystem::path& planDrawing, engine::UserPort& user)
{
    StructurePlanOutcome outcome;
    if (drawing::RefuseWhileDrawing(cad, user)) {
        outcome.stop = drawing::kDrawingBusyText;
        return outcome;
    }
    for (const StructureInputs& inputs : structures) {
        outcome.calculations.push_back(CalculateStructure(inputs, mxk, user));
        // Every record is calculated, and may message the user, before the drawing is touched.
        outcome.skipped += outcome.calculations.back().computed ? 0 : 1;
    }
    // This also holds for an empty list, so nothing is opened when no structure was computed.
    if (outcome.skipped == structures.size())
        return outcome;

    // The busy mark lasts until the function returns, covering both drawing and saving.
    const drawing::CadBusyMark busy(cad);
    switch (drawing::OpenPlanDrawing(cad, planDrawing, user, kNoPlanDrawingQuestion)) {
    case drawing::PlanOpening::Stopped:
        outcome.stop = std::string(kNoPlanDrawingQuestion);
        return outcome;
    case drawing::PlanOpening::NotConnected:
        outcome.stop = "the CAD application could not be reached";
        return outcome;
    case drawing::PlanOpening::Opened:
    case drawing::PlanOpening::ActiveKept:
        break;
    }
    try {
        for (const StructureCalculation& s : outcome.calculations) {
            // A CadError at any structure stops the whole drawing: structures already drawn stay,
            // drawn remains false and nothing is saved.
            if (s.computed)
                DrawStructure(cad, s, mxk.StationPrefix());
        }
        cad.Application()->ZoomExtents();
    } catch (const drawing::CadError& e) {
        const std::string text = std::string("结构物绘制失败：") + e.what();
        user.Message(kErrorTitle, text);
        outcome.stop = text;
        return outcome;
    }
    outcome.drawn = true;
    // Cancel leaves drawn true with no saved path.
    if (!user.AskOkCancel(kHintTitle, kSavePlanQuestion))
        return outcome;
    try {
        cad.SaveAs(planDrawing);
    } catch (const drawing::CadError& e) {
        const std::string text = std::string("平面图保存失败：") + e.what();
        user.Message(kErrorTitle, text);
        outcome.stop = text;
        return outcome;
    }
    outcome.saved = planDrawing;
    return outcome;
}

SlopeOutcome RunSlope(std::string_view height, std::string_view ratio, std::string_view angle, engine::UserPort& user)
{
    SlopeOutcome outcome;
    double angleDmmss = NumericValue(angle);
    // The negated test also catches a NaN. In that case the angle falls back to kSlopeDefaultAngle
    // and the run is still computed.
    if (!(angleDmmss > 0 && angleDmmss < 180)) {
        user.Message(kErrorTitle, kSlopeAngleText);
        outcome.angleReset = true;
        angleDmmss = NumericValue(kSlopeDefaultAngle);
    }
    // The run is height · ratio / sin(angle): height 2, ratio 1.5 and angle 90 give 3 / 1 = 3.000.
    outcome.run = engine::RoundTo(NumericValue(height) * NumericValue(ratio) / std::sin(DmsToRadians(angleDmmss)), 3);
    return outcome;
}

} // namespace qv::earthwork
