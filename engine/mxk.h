#pragma once
// The alignment engine: the point at a station and offset, the vertical profile, the cross-section,
// the inverse station and chainage breaks of the current project. Every operation reads the
// project's parameter files (a file changed by a screen or by hand counts from the next call on)
// and publishes its results in the records and status words below, which the caller reads right
// after the call. A record is replaced as a whole by the call that fills it; a call that stops
// early leaves the records it did not reach as they were.
//
// The application creates one Mxk and hands it to every screen; tests create their own.

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/alignment.h"
#include "engine/centre_line_samples.h"
#include "engine/parameter_tables.h"
#include "engine/profile.h"
#include "engine/text.h"
#include "engine/user_port.h"

namespace qv::engine {

/// First and last station (m) of the alignment or of the profile.
struct StationRange {
    double first = 0;
    double last = 0;

    bool operator==(const StationRange&) const = default;
};

/// Status word values (0 after a computed result).
inline constexpr short kAlignmentOutOfRange = 1; ///< `alignmentStatus()`: station outside the range, or no element
inline constexpr short kProfileOutOfRange = 2; ///< `profileStatus()`: station outside, or fewer than 2 points
inline constexpr short kSectionTableShort = 3; ///< `sectionStatus()`: a width or slope table with fewer than 2 records

/// Texts that stand where a number would.
inline constexpr std::string_view kAlignmentOutOfRangeText = "平曲线超限！";
inline constexpr std::string_view kProfileOutOfRangeText = "竖曲线超限！";
/// Prefix of the edge elevation that `CrossSectionAt` gives for an offset beyond the outer edge.
inline constexpr std::string_view kEdgeElevationPrefix = "边高";
/// The message (title "提示") of a project without line elements.
inline constexpr std::string_view kNoElementMessage = "错误提示：请检查您的平曲线参数，坐标计算至少需要一条线元参数！";
/// Title of the messages about parameter files that cannot be read or computed with.
inline constexpr std::string_view kFileFaultTitle = "错误提示";

/// Offset magnitude that asks `CrossSectionAt` only for `SectionResult`: −100.001 for the left
/// half, +100.001 for the right.
inline constexpr double kSectionOnlyOffset = 100.001;

/// The point on the centre line (m).
struct CentrePoint {
    double x = 0;
    double y = 0;
};

/// The offset point and the tangent azimuth.
struct PointResult {
    double x = 0; ///< X of the offset point (m, north)
    double y = 0; ///< Y of the offset point (m, east)
    double azimuthRad = 0; ///< tangent azimuth in radians, after the whole-degree snap
    double azimuthDegrees = 0; ///< the same in decimal degrees, in [0, 360]
    double azimuthDms = 0; ///< the same as a D.MMSS number
    std::string azimuthText; ///< the same as angle text, e.g. 045°30′15.00″
};

/// The offset point as shown: X and Y with four decimals and the azimuth text; all three
/// "平曲线超限！" when the station is out of range.
struct PointText {
    std::string x;
    std::string y;
    std::string azimuth;
};

/// Where a measured point lies on the route. Not placed: all three fields "0".
struct InverseResult {
    std::string station = "0"; ///< station with three decimals, plain number text without prefix
    std::string offset = "0"; ///< offset with three decimals, negative left, positive right
    std::string elevation = "0"; ///< design elevation text of the station (may be "竖曲线超限！")
    bool placed = false; ///< false when the fields are the "0" of a point that could not be placed
};

/// The half cross-section at a station (elevations and widths in metres, slopes in percent).
struct SectionResult {
    double centreElevation = 0; ///< h
    double width1 = 0;
    double width2 = 0;
    double width3 = 0;
    double slope1 = 0;
    double slope2 = 0;
    double slope3 = 0;
    double edge1 = 0; ///< elevation at the outer edge of band 1: h + 0.01·w1·s1
    double edge2 = 0; ///< of band 2: e1 + 0.01·w2·s2
    double edge3 = 0; ///< of band 3: e2 + 0.01·w3·s3
    double totalWidth = 0; ///< w1 + w2 + w3

    /// The eleven fields in record order.
    std::array<double, 11> Fields() const;
};

/// What `CrossSectionAt` gives: the centre-line elevation as a number, or a text (the elevation at
/// the offset with four decimals, or "边高" and the edge elevation).
using SectionValue = std::variant<double, std::string>;

/// The number a `SectionValue` stands for: the number itself, or the leading numeric value of the
/// text (0 for "边高…").
double SectionNumber(const SectionValue& value);

/// The elevation text at the distance `g` (m, ≥ 0) from the centre line of the half cross-section
/// `r` by its band rules: four decimals inside the bands, "边高" and the outer-edge elevation beyond
/// the outer edge. Any g is a distance here, 100.001 too.
std::string ElevationTextAtOffset(const SectionResult& r, double g);

class Mxk {
public:
    explicit Mxk(UserPort& messages);
    // The element lookups point into the tables this object holds.
    Mxk(const Mxk&) = delete;
    Mxk& operator=(const Mxk&) = delete;

    /// The current project's parameter folder (DataRoot/P/参数文件); empty while no project is chosen
    /// (every table then reads as empty and nothing is created).
    void SetParameterFolder(std::filesystem::path folder);
    const std::filesystem::path& ParameterFolder() const { return m_tables.Folder(); }

    /// The station prefix of station texts (default "K").
    void SetStationPrefix(std::string prefix) { m_prefix = std::move(prefix); }
    const std::string& StationPrefix() const { return m_prefix; }

    /// Point of one element at `station` with `offset` (m) at `skew` (D.MMSS) clockwise from the
    /// tangent; element fields as in `ElementRecord`. Fills `centrePoint()` and `pointResult()`.
    void ElementPoint(double station, double offset, double skew, double startStation, double endStation, double startX,
        double startY, double startAzimuth, double startRadius, double endRadius);
    void ElementPoint(double station, double offset, double skew, const ElementRecord& element);

    /// Point of the project's alignment at `station` with `offset` (m) at `skew` (D.MMSS, 90 square to
    /// the right). Sets `alignmentRange()` and `alignmentStatus()`; fills `centrePoint()`,
    /// `pointResult()` and `pointText()`. A project without elements shows the element message;
    /// one whose element file cannot be read says so instead. A point that does not come out as
    /// finite numbers (parameters too large to compute with) counts as out of range and is told
    /// with its element and station.
    void PointAtStation(double station, double offset, double skew);

    /// Elevation at `station` near one grade-change point (see the free function in profile.h).
    static double CurveElevation(
        double station, double pointStation, double pointElevation, double radius, double gradeIn, double gradeOut);

    /// Design elevation text of the centre line at `station` (four decimals, or "竖曲线超限！").
    /// Sets `profileRange()` and `profileStatus()`. Shows a message only when the profile file cannot
    /// be read or the elevation is not a finite number (then "竖曲线超限！" as well), once for as long
    /// as the parameter files stay unchanged.
    std::string ElevationAt(double station);

    /// Elevation at `offset` (negative: left half, else right) of the cross-section at `station`;
    /// fills `sectionResult()` and sets `sectionStatus()`. |offset| = 100.001 returns the centre
    /// elevation as a number and only fills the record.
    SectionValue CrossSectionAt(double station, double offset);

    /// Whether `CrossSectionAt`(station, offset) would compute the half cross-section of the side of
    /// `offset` (negative: left, else right) rather than give the centre elevation alone. Reads the
    /// side's tables; changes no record or status.
    SectionCover CrossSectionCoverAt(double station, double offset);

    /// Station, offset and design elevation of the measured point (X, Y) (m), walking the alignment
    /// from the first station of `alignmentRange()` until a step is at most 0.1 mm or an end is
    /// reached (a walk that returns to a station it has met, or runs 100,000 passes, stops there).
    /// The point is placed when the point computed back lies within 1 cm of it in X and in Y.
    /// On a route that turns back the walk may settle on a far foot of a perpendicular through the
    /// point. When the point lies nearer than that foot's offset (by more than 2 cm) to a sample of
    /// the centre line (taken every 2 m, once per element table), or when it was not placed, the
    /// walk runs again from the nearest sample's station, and that result counts when it is placed
    /// and nearer. A first walk that found the nearest foot gives the result alone.
    /// Fills `inverseResult()`; overwrites the point records and `bearingResult()` (those of the
    /// walk whose result counts, or of the first walk when neither is placed).
    void InverseStation(double x, double y);

    /// The continuous station of the label `station`, by the first break of 断链参数.txt whose
    /// before-station lies in [windowStart, windowEnd).
    double BreakStation(double station, double windowStart, double windowEnd);

    /// Distance and azimuth from (x1, y1) to (x2, y2); fills `bearingResult()`.
    void DistanceAzimuth(double x1, double y1, double x2, double y2);

    /// The project's element and profile tables as the engine reads them (a record reading each).
    std::vector<ElementRecord> ElementTable();
    std::vector<ProfilePoint> ProfileTable();

    // Shared values and records, as the last call left them.
    const StationRange& alignmentRange() const { return m_alignmentRange; }
    const StationRange& profileRange() const { return m_profileRange; }
    short alignmentStatus() const { return m_alignmentStatus; }
    short profileStatus() const { return m_profileStatus; }
    short sectionStatus() const { return m_sectionStatus; }
    const CentrePoint& centrePoint() const { return m_centrePoint; }
    const PointResult& pointResult() const { return m_pointResult; }
    const PointText& pointText() const { return m_pointText; }
    const BearingResult& bearingResult() const { return m_bearingResult; }
    const InverseResult& inverseResult() const { return m_inverseResult; }
    const SectionResult& sectionResult() const { return m_sectionResult; }

private:
    // Where one inverse walk ended: its station, its last pass's offset and centre point.
    struct InverseWalk {
        double start = 0;
        double station = 0;
        double across = 0;
        double centreX = 0;
        double centreY = 0;
    };
    InverseWalk WalkToFoot(double x, double y, double start);
    // The bearing of the walk's last pass and the point of its station and offset; whether that
    // point lies within 1 cm of (x, y) in X and Y.
    bool ComputeBack(const InverseWalk& walk, double x, double y);
    // The element table the inverse walks use: a copy of the project's (the passes outside the
    // range read the table again, which may replace its records), with its lookup and samples.
    const std::vector<ElementRecord>& InverseTable();
    // Shows `text` unless a message of `key` was shown while the parameter file `file` (its place
    // in ParameterTables::Stamps) had the stamps it has now: a fault met at every station of a
    // batch is told once.
    void TellOnce(std::size_t file, const std::string& key, const std::string& text);
    // Tells the problem of the last reading of the parameter file `file`, if any (TellOnce).
    void TellProblem(std::size_t file, const std::string& problem);

    UserPort& m_messages;
    ParameterTables m_tables;
    std::string m_prefix = "K";

    StationRange m_alignmentRange;
    StationRange m_profileRange;
    short m_alignmentStatus = 0;
    short m_profileStatus = 0;
    short m_sectionStatus = 0;
    CentrePoint m_centrePoint;
    PointResult m_pointResult;
    PointText m_pointText;
    BearingResult m_bearingResult;
    InverseResult m_inverseResult;
    SectionResult m_sectionResult;

    // The element table of the inverse walks, its lookup and its centre-line samples.
    std::vector<ElementRecord> m_inverseElements;
    ElementIndex m_inverseIndex;
    CentreLineSamples m_samples;

    // The faults told, by key, and the stamps of their file when they were.
    std::map<std::string, FileStamp> m_told;
};

} // namespace qv::engine
