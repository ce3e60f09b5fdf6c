#include "engine/mxk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/breaks.h"
#include "engine/cross_section.h"

namespace qv::engine {

namespace {

// Skew of a point square to the right of the tangent (D.MMSS).
constexpr double kSquareSkew = 90;
// The inverse walk ends when a step along the tangent is at most this (m).
constexpr double kInverseStepTolerance = 0.0001;
// A point computed back from the inverse station must lie this close to the measured one (m).
constexpr double kInverseCheckTolerance = 0.01;
// Walks that neither settle nor reach an end stop after this many passes. A walk that settles
// needs about ln(10 km / 0.1 mm) / −ln(1 − r/R) passes for a point at distance r from the centre of
// a curve of radius R; this many are only needed within R/5000 of that centre, far off the route.
constexpr long kInverseMaxPasses = 100000;
// A pass on a spiral integrates it from its start (Simpson's rule, one panel per 10 m); a walk
// stops, too, once its passes have integrated this many panels. Walks on ordinary routes (spirals
// of a few hundred metres) reach the pass limit first; a walk up and down a spiral kilometres long
// that wound in tight turns would otherwise take seconds.
constexpr long kInverseMaxPanels = 4'000'000;
// A foot whose offset exceeds the distance to the nearest centre-line sample by more than this (m)
// is not the nearest foot. The margin covers the check's 1 cm in X and in Y and the four-decimal
// centre points of the walk.
constexpr double kNearestFootMargin = 0.02;

std::string Round(double v, int places, UserPort& messages)
{
    return RoundText(v, places, messages).value_or("");
}

// Finite, and finite still when scaled for a text of six decimals: a number too large for that
// would be written as "Inf".
bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v * 1e6); });
}

std::string FileName(std::string_view name)
{
    return "“" + std::string(name) + "”";
}

// Places of the files in ParameterTables::Stamps.
constexpr std::size_t kElementFile = 0;
constexpr std::size_t kProfileFile = 1;
constexpr std::size_t kBreakFile = 6;
std::size_t WidthFile(RoadSide side)
{
    return side == RoadSide::Left ? 2 : 3;
}
std::size_t SlopeFile(RoadSide side)
{
    return side == RoadSide::Left ? 4 : 5;
}

// The snapped azimuth in radians, as the point records hold it.
double AzimuthRadians(double degrees)
{
    return degrees * kPi / 180;
}

} // namespace

std::array<double, 11> SectionResult::Fields() const
{
    return { centreElevation, width1, width2, width3, slope1, slope2, slope3, edge1, edge2, edge3, totalWidth };
}

double SectionNumber(const SectionValue& value)
{
    if (const double* number = std::get_if<double>(&value))
        return *number;
    return NumericValue(std::get<std::string>(value));
}

std::string ElevationTextAtOffset(const SectionResult& r, double g)
{
    if (g < r.width1)
        return RoundTo(r.centreElevation + 0.01 * g * r.slope1, 4);
    if (g < r.width1 + r.width2)
        return RoundTo(r.edge1 + 0.01 * (g - r.width1) * r.slope2, 4);
    if (g <= r.width1 + r.width2 + r.width3)
        return RoundTo(r.edge2 + 0.01 * (g - r.width1 - r.width2) * r.slope3, 4);
    return std::string(kEdgeElevationPrefix) + RoundTo(r.edge3, 4);
}

SectionCover Mxk::CrossSectionCoverAt(double station, double offset)
{
    const RoadSide side = offset < 0 ? RoadSide::Left : RoadSide::Right;
    return CoverOf(m_tables.Widths(side), m_tables.Slopes(side), station);
}

Mxk::Mxk(UserPort& messages) : m_messages(messages) { }

void Mxk::SetParameterFolder(std::filesystem::path folder)
{
    m_tables.SetFolder(std::move(folder));
}

void Mxk::ElementPoint(double station, double offset, double skew, double startStation, double endStation,
    double startX, double startY, double startAzimuth, double startRadius, double endRadius)
{
    ElementPoint(station, offset, skew,
        ElementRecord { startStation, endStation, startX, startY, startAzimuth, startRadius, endRadius });
}

void Mxk::ElementPoint(double station, double offset, double skew, const ElementRecord& element)
{
    const ElementGeometry g
        = ComputeElementPoint(station, offset, DmsToRadians(skew), element, DmsToRadians(element.startAzimuth));
    m_centrePoint = { g.centreX, g.centreY };
    m_pointResult
        = { g.x, g.y, AzimuthRadians(g.degrees), g.degrees, DegreesToDms(g.degrees), DegreesToAngleText(g.degrees) };
}

void Mxk::PointAtStation(double station, double offset, double skew)
{
    const std::span<const ElementRecord> elements = m_tables.Elements();
    m_alignmentStatus = 0;
    const std::string outOfRange(kAlignmentOutOfRangeText);
    const auto stopOutOfRange = [&] {
        m_pointText = { outOfRange, outOfRange, outOfRange };
        m_alignmentStatus = kAlignmentOutOfRange;
    };
    if (elements.empty()) {
        m_alignmentRange = {};
        stopOutOfRange();
        if (!m_tables.ElementProblem().empty())
            m_messages.Message(kFileFaultTitle, m_tables.ElementProblem());
        else
            m_messages.Message(kHintTitle, kNoElementMessage);
        return;
    }
    m_alignmentRange = { elements.front().startStation, elements.back().endStation };
    if (!(station >= m_alignmentRange.first && station <= m_alignmentRange.last)) {
        stopOutOfRange();
        return;
    }
    const ElementRecord* element = m_tables.ElementLookup().Find(station);
    ElementPoint(station, offset, skew, element != nullptr ? *element : kGapElement);
    if (!Finite({ m_pointResult.x, m_pointResult.y, m_pointResult.azimuthRad })) {
        stopOutOfRange();
        const std::string which = element != nullptr ? "第" + std::to_string(element - elements.data() + 1) + "条线元"
                                                     : std::string("线元之间的空隙");
        TellOnce(kElementFile, "point " + which,
            "桩号" + StationText(station, m_prefix) + "的坐标算不出有限的数值：请检查平曲线参数文件"
                + FileName(kElementFileName) + which + "（以及偏距）的数值是否过大！");
        return;
    }
    m_pointText
        = { Round(m_pointResult.x, 4, m_messages), Round(m_pointResult.y, 4, m_messages), m_pointResult.azimuthText };
}

double Mxk::CurveElevation(
    double station, double pointStation, double pointElevation, double radius, double gradeIn, double gradeOut)
{
    return qv::engine::CurveElevation(station, pointStation, pointElevation, radius, gradeIn, gradeOut);
}

std::string Mxk::ElevationAt(double station)
{
    const std::span<const ProfilePoint> points = m_tables.Profile();
    TellProblem(kProfileFile, m_tables.ProfileProblem());
    m_profileStatus = 0;
    if (points.size() <= 1) {
        m_profileRange = {};
        m_profileStatus = kProfileOutOfRange;
        return std::string(kProfileOutOfRangeText);
    }
    m_profileRange = { points.front().station, points.back().station };
    const std::optional<double> elevation = ProfileElevation(points, station);
    if (!elevation || !Finite({ *elevation })) {
        if (elevation)
            TellOnce(kProfileFile, "elevation",
                "桩号" + StationText(station, m_prefix) + "的高程算不出有限的数值：请检查竖曲线参数文件"
                    + FileName(kProfileFileName) + "的数值是否过大！");
        m_profileStatus = kProfileOutOfRange;
        return std::string(kProfileOutOfRangeText);
    }
    return Round(*elevation, 4, m_messages);
}

SectionValue Mxk::CrossSectionAt(double station, double offset)
{
    const RoadSide side = offset < 0 ? RoadSide::Left : RoadSide::Right;
    const std::span<const SectionRecord> widths = m_tables.Widths(side);
    TellProblem(WidthFile(side), m_tables.WidthProblem(side));
    const std::span<const SectionRecord> slopes = m_tables.Slopes(side);
    TellProblem(SlopeFile(side), m_tables.SlopeProblem(side));
    m_sectionStatus = 0;
    const SectionCover cover = CoverOf(widths, slopes, station);
    if (cover != SectionCover::Defined) {
        SectionValue centre = NumericValue(ElevationAt(station));
        if (cover == SectionCover::TableShort)
            m_sectionStatus = kSectionTableShort;
        return centre;
    }
    const std::array<double, 3> w = InterpolateSection(widths, station);
    const std::array<double, 3> s = InterpolateSection(slopes, station);
    const double h = NumericValue(ElevationAt(station));

    SectionResult r;
    r.centreElevation = h;
    r.width1 = w[0];
    r.width2 = w[1];
    r.width3 = w[2];
    r.slope1 = s[0];
    r.slope2 = s[1];
    r.slope3 = s[2];
    r.edge1 = h + 0.01 * r.width1 * r.slope1;
    r.edge2 = r.edge1 + 0.01 * r.width2 * r.slope2;
    r.edge3 = r.edge2 + 0.01 * r.width3 * r.slope3;
    r.totalWidth = r.width1 + r.width2 + r.width3;
    if (!Finite({ r.edge1, r.edge2, r.edge3, r.totalWidth })) {
        const bool left = side == RoadSide::Left;
        TellOnce(WidthFile(side), left ? "section left" : "section right",
            "桩号" + StationText(station, m_prefix) + "的横断面算不出有限的数值：请检查横断面参数文件"
                + FileName(left ? kLeftWidthFileName : kRightWidthFileName) + "和"
                + FileName(left ? kLeftSlopeFileName : kRightSlopeFileName) + "的数值是否过大！");
        m_sectionStatus = kSectionTableShort;
        return h;
    }
    m_sectionResult = r;

    const double g = std::abs(offset);
    if (g == kSectionOnlyOffset)
        return h;
    return ElevationTextAtOffset(r, g);
}

Mxk::InverseWalk Mxk::WalkToFoot(double x, double y, double start)
{
    const std::vector<ElementRecord>& elements = m_inverseElements;
    // The passes publish nothing that outlasts the call but the last pass's bearing, so each pass
    // computes only the numbers the walk uses: the centre point as its four-decimal texts read back,
    // and the tangent azimuth as its 15-digit text reads back.
    const double skewRad = DmsToRadians(kSquareSkew);
    InverseWalk walk { start, start };
    double& s = walk.station;
    // Brent's cycle detection: the walk's only state is s, so a station met again means the walk
    // would repeat forever without settling.
    double lapStart = s;
    long lapLength = 0;
    long lapLimit = 1;
    long panels = 0;
    for (long pass = 1;; ++pass) {
        double tangent = 0;
        if (!elements.empty() && elements.front().startStation <= s && s <= elements.back().endStation) {
            m_alignmentRange = { elements.front().startStation, elements.back().endStation };
            m_alignmentStatus = 0;
            const ElementRecord* element = m_inverseIndex.Find(s);
            const ElementRecord& e = element != nullptr ? *element : kGapElement;
            if (e.startRadius != e.endRadius)
                panels += SpiralPanels(std::abs(s - e.startStation));
            const ElementGeometry g = ComputeElementPoint(s, 0, skewRad, e, DmsToRadians(e.startAzimuth));
            walk.centreX = RoundHalfEven(g.x, 4);
            walk.centreY = RoundHalfEven(g.y, 4);
            tangent = AzimuthRadians(g.degrees);
        } else {
            PointAtStation(s, 0, kSquareSkew);
            walk.centreX = NumericValue(m_pointText.x);
            walk.centreY = NumericValue(m_pointText.y);
            tangent = m_pointResult.azimuthRad;
        }
        const double dx = x - walk.centreX;
        const double dy = y - walk.centreY;
        const double distance = std::sqrt(dx * dx + dy * dy);
        const double bearing = AzimuthOfDifference(dx, dy);
        const double t = NumericValue(GeneralNumberText(tangent));
        const double along = distance * std::cos(bearing - t);
        walk.across = distance * std::sin(bearing - t);
        s += along;
        if (s < m_alignmentRange.first) {
            s = m_alignmentRange.first;
            break;
        }
        if (s > m_alignmentRange.last) {
            s = m_alignmentRange.last;
            break;
        }
        if (!(std::abs(along) > kInverseStepTolerance) || s == lapStart || pass == kInverseMaxPasses
            || panels >= kInverseMaxPanels)
            break;
        if (++lapLength == lapLimit) {
            lapStart = s;
            lapLimit *= 2;
            lapLength = 0;
        }
    }
    return walk;
}

bool Mxk::ComputeBack(const InverseWalk& walk, double x, double y)
{
    if (!Finite({ walk.station, walk.across })) {
        TellOnce(kElementFile, "inverse",
            "反算的桩号算不出有限的数值：请检查平曲线参数文件" + FileName(kElementFileName) + "的数值是否过大！");
        m_alignmentStatus = kAlignmentOutOfRange;
        return false;
    }
    DistanceAzimuth(walk.centreX, walk.centreY, x, y);
    PointAtStation(walk.station, walk.across, kSquareSkew);
    // The point computed back must be the measured one: X and Y compared with their signs, so that
    // routes in negative coordinates are placed as well.
    return m_alignmentStatus == 0 && std::abs(x - NumericValue(m_pointText.x)) < kInverseCheckTolerance
        && std::abs(y - NumericValue(m_pointText.y)) < kInverseCheckTolerance;
}

const std::vector<ElementRecord>& Mxk::InverseTable()
{
    const std::span<const ElementRecord> elements = m_tables.Elements();
    if (!std::ranges::equal(elements, m_inverseElements)) {
        m_inverseElements.assign(elements.begin(), elements.end());
        m_inverseIndex = ElementIndex(m_inverseElements);
        m_samples = CentreLineSamples(m_inverseElements);
    }
    return m_inverseElements;
}

void Mxk::InverseStation(double x, double y)
{
    InverseTable();
    const InverseWalk walk = WalkToFoot(x, y, m_alignmentRange.first);
    bool placed = ComputeBack(walk, x, y);
    InverseWalk chosen = walk;

    // The walk settles on the first foot of a perpendicular that it meets. On a route that turns
    // back that can be a far one, which the check above accepts all the same. A centre-line sample
    // nearer to the point than the walk's offset (less a margin for the four-decimal centre points
    // and the 1 cm check) proves the foot is not the nearest; so does a point left unplaced. The
    // walk then starts again from the nearest sample, and its result counts when it is placed and
    // nearer. Every point whose first walk found the nearest foot keeps that walk's result.
    const double limit = placed ? std::abs(walk.across) - kNearestFootMargin : std::numeric_limits<double>::infinity();
    const std::optional<CentreLineSamples::Nearest> nearest = m_samples.NearestWithin(x, y, limit);
    if (nearest && nearest->station != walk.start) {
        const InverseWalk again = WalkToFoot(x, y, nearest->station);
        if (ComputeBack(again, x, y) && (!placed || std::abs(again.across) < std::abs(walk.across))) {
            chosen = again;
            placed = true;
        } else {
            ComputeBack(walk, x, y);
        }
    }
    if (placed)
        m_inverseResult = { Round(chosen.station, 3, m_messages), Round(chosen.across, 3, m_messages),
            ElevationAt(chosen.station), true };
    else
        m_inverseResult = InverseResult {};
}

double Mxk::BreakStation(double station, double windowStart, double windowEnd)
{
    const bool leadingZeroLabel = station != 0 && GeneralNumberText(station).starts_with('0');
    const std::span<const BreakRecord> breaks = m_tables.Breaks();
    TellProblem(kBreakFile, m_tables.BreakProblem());
    return ContinuousStation(breaks, station, windowStart, windowEnd, leadingZeroLabel);
}

void Mxk::DistanceAzimuth(double x1, double y1, double x2, double y2)
{
    m_bearingResult = qv::engine::DistanceAzimuth(x1, y1, x2, y2);
}

std::vector<ElementRecord> Mxk::ElementTable()
{
    const std::span<const ElementRecord> elements = m_tables.Elements();
    TellProblem(kElementFile, m_tables.ElementProblem());
    return { elements.begin(), elements.end() };
}

std::vector<ProfilePoint> Mxk::ProfileTable()
{
    const std::span<const ProfilePoint> points = m_tables.Profile();
    TellProblem(kProfileFile, m_tables.ProfileProblem());
    return { points.begin(), points.end() };
}

void Mxk::TellOnce(std::size_t file, const std::string& key, const std::string& text)
{
    const FileStamp stamp = m_tables.Stamps()[file];
    const auto [told, first] = m_told.try_emplace(key, stamp);
    if (!first && told->second == stamp)
        return;
    told->second = stamp;
    m_messages.Message(kFileFaultTitle, text);
}

void Mxk::TellProblem(std::size_t file, const std::string& problem)
{
    if (!problem.empty())
        TellOnce(file, problem, problem);
}

} // namespace qv::engine
