/*
 * Holds the arithmetic and file steps the bridge screens and the drawing run share: plane offsets
 * around a pier centre, the centre read from the alignment engine, building and stepping the pier
 * sequence, pier numbers and station text, refusing bad input, reading and appending record files,
 * and opening and saving the plan drawing. The functions keep no state of their own. PierCentreAt
 * and AlignmentRangeLabel read the engine's status, point or range straight after their
 * PointAtStation call. OpenBridgePlan comes before a drawing run and FinishBridgePlan after it.
 */
#include "bridge/piers.h"

#include "drawing/cad_connection.h"
#include "drawing/plan_drawing_open.h"
#include "drawing/skippable.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "files/gbk.h"
#include "files/result_table.h"
#include "files/text_file.h"

#include <cmath>

namespace qv::bridge {

SurveyPoint Along(SurveyPoint from, double distanceM, double azimuthRad)
{
    return { from.x + distanceM * std::cos(azimuthRad), from.y + distanceM * std::sin(azimuthRad) };
}

SurveyPoint Midpoint(SurveyPoint a, SurveyPoint b)
{
    return { (a.x + b.x) / 2, (a.y + b.y) / 2 };
}

SurveyPoint Rounded4(SurveyPoint p)
{
    return { engine::RoundHalfEven(p.x, 4), engine::RoundHalfEven(p.y, 4) };
}

// Each point is rounded first and then pushed east before north, so survey (1100, 500) becomes
// drawing 500, 1100, two values per point in the order given.
std::vector<double> DrawingCoordinates(std::initializer_list<SurveyPoint> points)
{
    std::vector<double> coordinates;
    coordinates.reserve(2 * points.size());
    for (const SurveyPoint& p : points) {
        const SurveyPoint r = Rounded4(p);
        coordinates.push_back(r.y);
        coordinates.push_back(r.x);
    }
    return coordinates;
}

PierCentre PierCentreAt(engine::Mxk& mxk, double stationM)
{
    // An out-of-range status gives the default centre: onAlignment false, zero point and zero
    // azimuth. Only the point is read from the texts; the azimuth is the unrounded result.
    mxk.PointAtStation(stationM, 0, 90);
    if (mxk.alignmentStatus() == engine::kAlignmentOutOfRange)
        return {};
    // The centre is the point as shown, four decimals, so every pier point is measured from it.
    return { true, { engine::NumericValue(mxk.pointText().x), engine::NumericValue(mxk.pointText().y) },
        mxk.pointResult().azimuthRad };
}

std::optional<Refusal> SpacingRefusal(double spacingM)
{
    if (spacingM == 0)
        return Refusal { kErrorTitle, kZeroSpacingText };
    return std::nullopt;
}

std::variant<PierSequence, Refusal> MakePierSequence(double firstM, double lastM, double spacingM, double firstNumber)
{
    // The zero check runs first, so the station walk never sees a zero spacing. A walk refusal
    // keeps its text but takes the walk's title, not kErrorTitle.
    if (auto refusal = SpacingRefusal(spacingM))
        return *refusal;
    auto steps = engine::MakeStationSteps(firstM, lastM, spacingM);
    if (const auto* refusal = std::get_if<engine::StationStepsRefusal>(&steps))
        return Refusal { engine::kStationStepsTitle, refusal->text };
    return PierSequence { std::get<engine::StationSteps>(steps), firstNumber };
}

// With first 100, last 160 and spacing 30, forward from 130 gives 160, and forward from 160 tries
// 190 and stays at 160. With last 150 instead, forward from 130 also stays at 130, so a last
// station off the spacing grid is never stepped onto.
double StepPier(double currentM, double firstM, double lastM, double spacingM, bool forward)
{
    if (forward) {
        const double next = currentM + spacingM;
        if (next > lastM + kPierTolerance)
            return currentM;
        return next > lastM ? lastM : next;
    }
    const double previous = currentM - spacingM;
    if (previous < firstM - kPierTolerance)
        return currentM;
    return previous < firstM ? firstM : previous;
}

double PierNumberAt(double stationM, double firstM, double spacingM, double firstNumber)
{
    // With station 160, first 100, spacing 30 and first number 1: 1 + floor(2 + tolerance) = 3.
    // The tolerance keeps a quotient that division leaves just under a whole number from losing a
    // pier.
    return firstNumber + std::floor((stationM - firstM) / spacingM + kPierTolerance);
}

std::string PierNumberText(double number)
{
    return engine::GeneralNumberText(number);
}

std::string PierStationText(double stationM, std::string_view prefix)
{
    // The sign goes in front of the prefix, so −70 with prefix K reads -K0+070.000.
    return (stationM < 0 ? "-" : "") + engine::StationTextFixed(stationM, prefix);
}

std::optional<Refusal> NameRefusal(std::string_view name)
{
    // Bytes of multibyte UTF-8 are 0x80 or above and pass this loop; the GBK conversion below
    // decides those. Tab and newline count as control characters.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ',' || c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return Refusal { kErrorTitle, kBadNameText };
    }
    if (!files::Utf8ToGbk(name).ok)
        return Refusal { kErrorTitle, kBadNameText };
    return std::nullopt;
}

std::optional<std::string> AlignmentRangeLabel(engine::Mxk& mxk, std::string_view prefix, engine::UserPort& user)
{
    // Only to learn the alignment's range.
    mxk.PointAtStation(0, 0, 0);
    const engine::StationRange range = mxk.alignmentRange();
    // A range of 0 to 0 is taken as no alignment, so no label is built from it.
    if (range.first == 0 && range.last == 0) {
        user.Message(kErrorTitle, kNoElementsText);
        return std::nullopt;
    }
    return "【平:" + engine::StationText(range.first, prefix) + "～" + engine::StationText(range.last, prefix) + "】";
}

std::vector<std::string> ReadRecordLines(const std::filesystem::path& file)
{
    files::LinesResult read = files::ReadLines(file);
    // Any failed read, not only a missing file, gives an empty list with no message.
    return read.ok() ? std::move(read.lines) : std::vector<std::string> {};
}

bool AppendRecordLine(const std::filesystem::path& file, std::string_view line, engine::UserPort& user)
{
    const files::WriteResult written = files::AppendLine(file, line);
    if (!written.ok()) {
        user.Message(kErrorTitle, files::WriteFailureText(file, written));
        return false;
    }
    user.Message(kHintTitle, kRecordAddedText);
    return true;
}

bool OpenBridgePlan(const DrawingPlaces& places, engine::UserPort& user)
{
    return drawing::CanDraw(drawing::OpenPlanDrawing(places.cad, places.planDrawing, user, kNoPlanDrawingQuestion));
}

bool FinishBridgePlan(const DrawingPlaces& places, std::string_view saveQuestion, engine::UserPort& user)
{
    drawing::Skippable([&] { places.cad.Application()->ZoomExtents(); });
    if (!user.AskOkCancel(kHintTitle, saveQuestion))
        return false;
    // Only a drawing::CadError from SaveAs is caught and shown with its text. Cancel at the
    // question above returns false with nothing saved.
    try {
        places.cad.SaveAs(places.planDrawing);
    } catch (const drawing::CadError& e) {
        user.Message(kErrorTitle, std::string("平面图保存失败：") + e.what());
        return false;
    }
    return true;
}

} // namespace qv::bridge
