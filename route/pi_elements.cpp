/*
 * Turns one curve typed in intersection-point form into up to four line elements and writes them
 * as number lines to a data file. RunPiElements checks the typed texts and finds the first tangent
 * point. It then walks through the first spiral, the arc and the second spiral, calling ElementEnd
 * once per piece, each piece starting where the last one ended. The results go into the columns as
 * formatted texts. RunPiElementsSave takes the column texts back as shown, reads each box as a
 * number in SavedLine, and appends one line per element through AppendToDataFile.
 */
#include "route/pi_elements.h"

#include "engine/alignment.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "files/records.h"
#include "route/data_file.h"

#include <vector>

namespace qv::route {

namespace {

using engine::NumericValue;

constexpr const char* kStationPrefix = "K"; // this screen's fixed prefix, whatever the project uses

// A station with its sign, as the route-data export writes it (-K0+050.000).
std::string StationBox(double stationM)
{
    // Only a negative station gets a minus in front of the prefixed text; zero and positive
    // stations get none.
    return (stationM < 0 ? "-" : "") + engine::StationTextFixed(stationM, kStationPrefix);
}

// Coordinates are shown to four decimal places and radii (below) to six.
std::string CoordinateBox(double v)
{
    return engine::RoundedNumberText(v, 4);
}
std::string RadiusBox(double v)
{
    return engine::RoundedNumberText(v, 6);
}

// A point of the curve and the tangent azimuth there (D.MMSS, as PointResult rounds it).
struct CurvePoint {
    double x = 0;
    double y = 0;
    // Kept in D.MMSS, so turning back along the tangent below is done by adding 180 to it.
    double azimuthDmmss = 0;
};

// The end of an element of `length` metres from `start` with radii r1, r2.
CurvePoint ElementEnd(engine::Mxk& mxk, const CurvePoint& start, double length, double r1, double r2)
{
    // The element is evaluated at its own full length, so the point result is the element's end.
    // It is copied out of mxk.pointResult() straight after this call.
    mxk.ElementPoint(length, 0, 90, 0, length, start.x, start.y, start.azimuthDmmss, r1, r2);
    const engine::PointResult& p = mxk.pointResult();
    return { p.x, p.y, p.azimuthDms };
}

// The seven boxes follow the PiRow order. The end station arrives already as text so the last
// column can pass an empty one.
PiColumn Column(std::string title, double start, const std::string& end, const CurvePoint& p, const std::string& r1,
    const std::string& r2)
{
    return { std::move(title),
        { StationBox(start), end, CoordinateBox(p.x), CoordinateBox(p.y), engine::GeneralNumberText(p.azimuthDmmss), r1,
            r2 } };
}

// A saved line: each box read back as a number, written as plain number text.
std::string SavedLine(const PiColumn& column)
{
    // Station rows go through StationValue. Every other row is stripped to its numeric characters
    // first and then read with NumericValue.
    std::vector<std::string> fields;
    for (std::size_t row = 0; row < kPiRows; ++row) {
        const std::string& text = column.boxes[row];
        const bool station = row == kPiStart || row == kPiEnd;
        fields.push_back(
            engine::GeneralNumberText(station ? engine::StationValue(text) : NumericValue(engine::NumericChars(text))));
    }
    return files::JoinFields(fields);
}

} // namespace

// The first check needs T1 only at the intersection point. An incomplete curve needs at least one
// of A1 and A2, because it is missing only when both are empty. A stop at either check returns the
// outcome with computed false and every column empty.
PiElementsOutcome RunPiElements(const PiElementsRequest& request, engine::Mxk& mxk, engine::UserPort& user)
{
    PiElementsOutcome outcome;
    const bool missing = request.station.empty() || request.x.empty() || request.y.empty() || request.azimuth.empty()
        || request.length.empty() || request.radius.empty() || (request.givenAtIntersection && request.tangent.empty())
        || (!request.completeCurve && request.parameter1.empty() && request.parameter2.empty());
    if (missing) {
        user.Message(engine::kHintTitle, kPiDataMissingText);
        return outcome;
    }
    const double t1 = request.givenAtIntersection ? NumericValue(request.tangent) : 0;
    const double ls1 = NumericValue(request.spiral1);
    const double ls2 = NumericValue(request.spiral2);
    const double length = NumericValue(request.length);
    // For example, L = 100 with Ls1 = 40 and Ls2 = 70 fails because 100 < 110.
    if (t1 < 0 || ls1 < 0 || ls2 < 0 || length < ls1 + ls2) {
        user.Message(engine::kHintTitle, kPiLengthsText);
        return outcome;
    }

    // The turn direction is carried by the sign of the radius: positive to the right, negative to
    // the left.
    const double s = request.turnsRight ? 1 : -1;
    const double arcRadius = s * NumericValue(request.radius);
    const double a1 = request.completeCurve ? 0 : NumericValue(request.parameter1);
    const double a2 = request.completeCurve ? 0 : NumericValue(request.parameter2);
    const double k = NumericValue(request.station);
    const double azimuth = NumericValue(request.azimuth);

    CurvePoint zh { NumericValue(request.x), NumericValue(request.y), azimuth };
    double kzh = k;
    // This steps back T1 along the reversed azimuth as a straight, with both radii 0. For example,
    // K = 1000 and T1 = 150 put ZH at station 850, on the typed azimuth.
    if (request.givenAtIntersection) {
        // Back along the incoming tangent from the PI to the first tangent point.
        const CurvePoint back = ElementEnd(mxk, { zh.x, zh.y, azimuth + 180 }, t1, 0, 0);
        zh = { back.x, back.y, azimuth };
        kzh = k - t1;
    }
    // A zero spiral length skips its radius and its element; the curve then starts or ends on the
    // arc itself.
    const double r1 = ls1 != 0 ? engine::SpiralRadiusFromParameter(a1, arcRadius, ls1, kPiLargestRadius) : 0;
    const double r2 = ls2 != 0 ? engine::SpiralRadiusFromParameter(a2, arcRadius, ls2, kPiLargestRadius) : 0;
    const CurvePoint hy = ls1 != 0 ? ElementEnd(mxk, zh, ls1, r1, arcRadius) : zh;
    // The arc takes what remains of L. For example, L = 300 with Ls1 = Ls2 = 60 leaves 180 m of
    // arc.
    const CurvePoint yh = ElementEnd(mxk, hy, length - ls1 - ls2, arcRadius, arcRadius);
    const CurvePoint hz = ls2 != 0 ? ElementEnd(mxk, yh, ls2, arcRadius, r2) : yh;

    const std::string arc = RadiusBox(arcRadius);
    PiColumns& columns = outcome.columns;
    if (ls1 != 0) // its start azimuth is a0 as typed
        columns[0] = Column("ZH点线元要素", kzh, StationBox(kzh + ls1), zh, RadiusBox(r1), arc);
    // With kzh 850, Ls1 = Ls2 = 60 and L = 300, the columns run ZH 850–910, HY 910–1090, YH
    // 1090–1150, and HZ from 1150. The last column has no end station and no radii.
    columns[1]
        = Column(ls1 != 0 ? "HY点线元要素" : "ZY点线元要素", kzh + ls1, StationBox(kzh + length - ls2), hy, arc, arc);
    if (ls2 != 0) {
        columns[2] = Column("YH点线元要素", kzh + length - ls2, StationBox(kzh + length), yh, arc, RadiusBox(r2));
        columns[3] = Column("HZ点线元要素", kzh + length, "", hz, "", "");
    } else {
        // Without a second spiral the third column is the YZ point, and the fourth keeps its empty
        // title and boxes.
        columns[2] = Column("YZ点线元要素", kzh + length, "", yh, "", "");
    }
    outcome.computed = true;
    return outcome;
}

// An empty start station in the second column means nothing is shown, so nothing is saved. The
// second and third columns are always written; the first and fourth only when their start box
// holds text. When AppendToDataFile fails, the saved message is not shown.
bool RunPiElementsSave(const PiColumns& shown, const std::filesystem::path& file, engine::UserPort& user)
{
    if (shown[1].boxes[kPiStart].empty()) {
        user.Message(engine::kHintTitle, kPiDataMissingText);
        return false;
    }
    std::vector<std::string> lines;
    for (std::size_t c = 0; c < shown.size(); ++c) {
        const bool always = c == 1 || c == 2;
        if (always || !shown[c].boxes[kPiStart].empty())
            lines.push_back(SavedLine(shown[c]));
    }
    if (!AppendToDataFile(file, lines, user))
        return false;
    user.Message(engine::kHintTitle, kPiSavedText);
    return true;
}

} // namespace qv::route
