/*
 * Converts between LandXML and the program's alignment records. Reading parses the bytes with
 * pugixml, checks the root element, reads the units and picks one alignment. From that alignment
 * it turns the CoordGeom into line elements, the first ProfAlign into grade-change points and the
 * StaEquations into breaks. Every problem is thrown as a Stop whose text becomes Reading::error,
 * and the names that were skipped collect in leftOut. ElementReader scales all lengths to metres,
 * and each converted element is checked by recomputing its end point with the engine. Writing goes
 * the other way, always in metres and decimal degrees, and derives arc centres, tangent
 * intersections and parabolic curve lengths.
 */
#include "project/landxml.h"

#include "engine/text.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

namespace qv::project::landxml {
namespace {

constexpr double kFoot = 0.3048;
// The US survey foot is exactly 1200/3937 metres, slightly longer than the international foot
// above it.
constexpr double kUsSurveyFoot = 1200.0 / 3937.0;

// A point of the file in metres: X north, Y east (LandXML writes "northing easting").
struct Point {
    double x = 0;
    double y = 0;
};

// Stops a conversion with the message for the user.
struct Stop {
    std::string text;
};

std::string Number(double v)
{
    char buffer[40];
    // Seventeen significant digits are enough for any double to read back as the same value, so
    // written files lose no precision.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string Fixed(double v, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// The whole text as a finite number ("1.5", "-2e3"); nothing otherwise.
std::optional<double> ParseNumber(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // std::from_chars does not accept a leading '+', so it is removed here; a '-' is left for
    // from_chars to read.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text such as "12m", an empty string, or "inf" and "nan" (which from_chars accepts)
    // all give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Positions of the document: the line of a node, counted in the bytes as read.
class Source {
public:
    explicit Source(std::string_view bytes) : m_bytes(bytes) { }
    int LineOf(const pugi::xml_node& node) const
    {
        const std::ptrdiff_t offset = node.offset_debug();
        // pugixml reports a negative offset when it has no position for the node, and the line is
        // then given as 0.
        if (offset < 0)
            return 0;
        // The offset is clamped so that a position past the end of the buffer counts newlines only
        // up to the end.
        const auto end
            = m_bytes.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(m_bytes.size()));
        return 1 + static_cast<int>(std::count(m_bytes.begin(), end, '\n'));
    }

private:
    std::string_view m_bytes;
};

// Reads the numbers of one element in the file's units and names what is wrong.
class ElementReader {
public:
    // metresPerUnit multiplies every value read through Length, OptionalPoint and
    // StationElevation. Only RequiredNumber returns the raw number, which is used for directions.
    // For example, in a foot file a length of "100" becomes 30.48.
    ElementReader(const Source& source, double metresPerUnit) : m_source(source), m_scale(metresPerUnit) { }

    // "<name> (第L行)" for messages.
    std::string Where(const pugi::xml_node& node) const
    {
        return std::string(node.name()) + "（文件第" + std::to_string(m_source.LineOf(node)) + "行）";
    }

    double Length(const pugi::xml_node& node, const char* attribute) const
    {
        return m_scale * RequiredNumber(node, attribute);
    }

    double RequiredNumber(const pugi::xml_node& node, const char* attribute) const
    {
        const pugi::xml_attribute value = node.attribute(attribute);
        // A missing attribute and an attribute that is not a number stop the conversion with
        // different messages.
        if (!value)
            throw Stop { Where(node) + "缺少属性" + attribute + "。" };
        const std::optional<double> number = ParseNumber(value.value());
        if (!number)
            throw Stop { Where(node) + "的属性" + attribute + "“" + value.value() + "”不是数字。" };
        return *number;
    }

    std::optional<double> OptionalLength(const pugi::xml_node& node, const char* attribute) const
    {
        // A missing attribute gives nothing, but an attribute that is present and not a number
        // still throws through Length.
        if (!node.attribute(attribute))
            return std::nullopt;
        return Length(node, attribute);
    }

    // A child point such as <Start>northing easting</Start>.
    std::optional<Point> OptionalPoint(const pugi::xml_node& element, const char* child) const
    {
        const pugi::xml_node node = element.child(child);
        if (!node)
            return std::nullopt;
        std::istringstream fields(node.child_value());
        std::string northing;
        std::string easting;
        // Only the first two whitespace-separated fields are read, and a third field such as an
        // elevation is ignored. A single field leaves easting empty, and the conversion stops.
        fields >> northing >> easting;
        const std::optional<double> x = ParseNumber(northing);
        const std::optional<double> y = ParseNumber(easting);
        if (!x || !y)
            throw Stop { Where(node) + "的坐标“" + std::string(node.child_value())
                + "”不是两个数字（北坐标 东坐标）。" };
        return Point { m_scale * *x, m_scale * *y };
    }

    /// `name` names the element in the message when the point is missing.
    Point RequiredPoint(const pugi::xml_node& element, const char* child, const std::string& name) const
    {
        const std::optional<Point> point = OptionalPoint(element, child);
        if (!point)
            throw Stop { name + "缺少" + child + "。" };
        return *point;
    }

    // "station elevation" of a profile node.
    std::pair<double, double> StationElevation(const pugi::xml_node& node) const
    {
        std::istringstream fields(node.child_value());
        std::string station;
        std::string elevation;
        fields >> station >> elevation;
        const std::optional<double> s = ParseNumber(station);
        const std::optional<double> h = ParseNumber(elevation);
        if (!s || !h)
            throw Stop { Where(node) + "的“" + std::string(node.child_value()) + "”不是两个数字（桩号 高程）。" };
        return { m_scale * *s, m_scale * *h };
    }

private:
    const Source& m_source;
    double m_scale;
};

double AzimuthDegrees(const Point& from, const Point& to)
{
    // Passing east over north to atan2 measures clockwise from north, as azimuths are. For
    // example, a point due west gives -90°, which becomes 270°.
    double degrees = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360;
    // Adding 360 to a tiny negative angle can round to exactly 360, which this line folds back to
    // 0.
    return degrees >= 360 ? degrees - 360 : degrees;
}

double Distance(const Point& a, const Point& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The sign a radius takes from the turning direction: clockwise turns right (positive).
double TurnSign(const ElementReader& reader, const pugi::xml_node& node)
{
    // A missing rot attribute reads as an empty string, so it also stops the conversion.
    const std::string rot = node.attribute("rot").value();
    if (rot == "cw")
        return 1;
    if (rot == "ccw")
        return -1;
    throw Stop { reader.Where(node) + "的转向rot应为cw或ccw，而不是“" + rot + "”。" };
}

// A spiral end radius: "INF" (or none) is a straight, 0 here.
double SpiralRadius(const ElementReader& reader, const pugi::xml_node& node, const char* attribute)
{
    const pugi::xml_attribute value = node.attribute(attribute);
    if (!value)
        return 0;
    std::string text = value.value();
    // The text is lowercased first, so "INF" and "Infinity" are both recognised.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "inf" || text == "infinity")
        return 0;
    return reader.Length(node, attribute);
}

// A direction attribute in the file's direction unit, as decimal degrees clockwise from north.
double DirectionDegrees(
    const ElementReader& reader, const pugi::xml_node& node, const char* attribute, const std::string& unit)
{
    const double value = reader.RequiredNumber(node, attribute);
    if (unit == "radians")
        return value * 180 / std::numbers::pi;
    // A grad is a four-hundredth of a circle, that is 0.9°. A unit not matched here, including the
    // default, is returned as decimal degrees.
    if (unit == "grads")
        return value * 0.9;
    if (unit == "decimal dd.mm.ss")
        return engine::DmsToRadians(value) * 180 / engine::kPi;
    return value;
}

struct Units {
    double metresPerUnit = 1;
    std::string linearName; // empty for metres
    std::string directionUnit = "decimal degrees";
};

Units ReadUnits(const pugi::xml_node& root)
{
    Units units;
    const pugi::xml_node node = root.child("Units");
    const pugi::xml_node imperial = node.child("Imperial");
    const pugi::xml_node metric = node.child("Metric");
    // Imperial is chosen when both are present. Without Units, or without either child, the result
    // keeps metres and decimal degrees.
    const pugi::xml_node chosen = imperial ? imperial : metric;
    if (!chosen)
        return units;
    const std::string linear = chosen.attribute("linearUnit").value();
    if (linear == "foot") {
        units.metresPerUnit = kFoot;
        units.linearName = linear;
    } else if (linear == "USSurveyFoot") {
        units.metresPerUnit = kUsSurveyFoot;
        units.linearName = linear;
    } else if (!linear.empty() && linear != "meter") {
        throw Stop { "文件的长度单位“" + linear + "”无法换算（只支持meter、foot、USSurveyFoot）。" };
    }
    if (chosen.attribute("directionUnit"))
        units.directionUnit = chosen.attribute("directionUnit").value();
    return units;
}

void NoteLeftOut(std::vector<std::string>& leftOut, const std::string& name)
{
    // Names keep the order in which they were first seen, and each name is stored once.
    if (std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end())
        leftOut.push_back(name);
}

std::string PointText(const Point& p)
{
    return "X=" + Fixed(p.x, 4) + "，Y=" + Fixed(p.y, 4);
}

// Converts the CoordGeom of an alignment into line elements and checks each end point.
std::vector<engine::ElementRecord> ConvertGeometry(
    const pugi::xml_node& geometry, const ElementReader& reader, const Units& units, double startStation)
{
    std::vector<engine::ElementRecord> elements;
    // Stations run on from staStart: each element starts where the previous one ended and adds its
    // own length. The start X and Y, however, come from the file's own Start point.
    double station = startStation;
    int number = 0;
    for (const pugi::xml_node& node : geometry.children()) {
        if (node.type() != pugi::node_element)
            continue;
        const std::string kind = node.name();
        // Any other child element stops the conversion rather than being skipped.
        if (kind != "Line" && kind != "Curve" && kind != "Spiral")
            throw Stop { reader.Where(node) + "：线元类型" + kind + "无法转换为线元，只支持Line、Curve和Spiral。" };
        ++number;
        const std::string name = "第" + std::to_string(number) + "个线元" + reader.Where(node);
        const Point start = reader.RequiredPoint(node, "Start", name);
        const Point end = reader.RequiredPoint(node, "End", name);
        engine::ElementRecord element;
        element.startX = start.x;
        element.startY = start.y;
        double azimuth = 0;
        double length = 0;
        if (kind == "Line") {
            // A given length attribute is used in preference to the distance between Start and
            // End.
            length = reader.OptionalLength(node, "length").value_or(Distance(start, end));
            azimuth = AzimuthDegrees(start, end);
        } else if (kind == "Curve") {
            const double sign = TurnSign(reader, node);
            const std::optional<Point> centre = reader.OptionalPoint(node, "Center");
            if (!centre)
                throw Stop { name + "缺少Center。" };
            // A radius attribute is used in preference to the distance from the centre to Start.
            const double radius = reader.OptionalLength(node, "radius").value_or(Distance(*centre, start));
            if (!(radius > 0))
                throw Stop { name + "的半径必须大于0。" };
            const std::optional<double> given = reader.OptionalLength(node, "length");
            // Both angles are measured from the centre with atan2(east, north), so they grow
            // clockwise as azimuths do. Their difference lies within ±2π before the sign is
            // applied.
            double sweep = std::atan2(end.y - centre->y, end.x - centre->x)
                - std::atan2(start.y - centre->y, start.x - centre->x);
            sweep *= sign; // azimuths grow clockwise: a right turn sweeps them upward, a left one downward
            // For example, a right turn from 350° to 10° around the centre gives a raw difference
            // of -340°, which becomes 20°. Equal start and end angles give a sweep of 0, and the
            // element then fails the length check unless a length is given.
            while (sweep < 0)
                sweep += 2 * std::numbers::pi;
            length = given.value_or(radius * sweep);
            // The tangent is square to the radius: to its left for a right turn, to its right for a left one.
            azimuth = AzimuthDegrees(*centre, start) + sign * 90;
            element.startRadius = element.endRadius = sign * radius;
        } else {
            const std::string type = node.attribute("spiType").value();
            if (!type.empty() && type != "clothoid")
                throw Stop { name + "的缓和曲线类型为“" + type + "”，只支持clothoid（回旋线）。" };
            const double sign = TurnSign(reader, node);
            length = reader.Length(node, "length");
            // Both radii carry the turning sign, while a straight end stays 0 whatever the sign.
            element.startRadius = sign * SpiralRadius(reader, node, "radiusStart");
            element.endRadius = sign * SpiralRadius(reader, node, "radiusEnd");
            // The tangent at the start points towards the spiral's PI, so the azimuth from Start
            // to PI is the start azimuth; dirStart is used only when there is no PI.
            if (const std::optional<Point> pi = reader.OptionalPoint(node, "PI"))
                azimuth = AzimuthDegrees(start, *pi);
            else if (node.attribute("dirStart"))
                azimuth = DirectionDegrees(reader, node, "dirStart", units.directionUnit);
            else
                throw Stop { name + "既没有PI也没有dirStart，无法确定起点方位角。" };
        }
        // Writing the test as !(length > 0) also rejects a NaN length.
        if (!(length > 0))
            throw Stop { name + "的长度必须大于0。" };
        // One full turn is folded either way before the azimuth is stored.
        if (azimuth >= 360)
            azimuth -= 360;
        if (azimuth < 0)
            azimuth += 360;
        // The azimuth is stored as D.MMSS and converted back with DmsToRadians for the check
        // below, so the check uses the same rounded value the record keeps.
        element.startAzimuth = DegreesToDmmss(azimuth);
        element.startStation = station;
        element.endStation = station + length;
        station = element.endStation;
        const engine::ElementGeometry computed = engine::ComputeElementPoint(
            element.endStation, 0, engine::kHalfPi, element, engine::DmsToRadians(element.startAzimuth));
        const Point reached { computed.x, computed.y };
        // The engine's end point must fall within kEndTolerance of the file's End. An element
        // whose data disagree with its own End point is refused instead of stored.
        if (Distance(reached, end) > kEndTolerance)
            throw Stop { name + "的终点与文件不符：计算得 " + PointText(reached) + "，文件为 " + PointText(end)
                + "，相差" + Fixed(Distance(reached, end), 4) + "米。" };
        elements.push_back(element);
    }
    return elements;
}

// Converts a ProfAlign into grade-change points; parabolic curves become radii from the grades.
std::vector<engine::ProfilePoint> ConvertProfile(const pugi::xml_node& profile, const ElementReader& reader)
{
    struct Vertex {
        double station;
        double elevation;
        double curveLength = 0;
        double circleRadius = 0;
    };
    std::vector<Vertex> vertices;
    for (const pugi::xml_node& node : profile.children()) {
        if (node.type() != pugi::node_element)
            continue;
        const std::string kind = node.name();
        if (kind != "PVI" && kind != "ParaCurve" && kind != "CircCurve")
            throw Stop { reader.Where(node) + "：竖曲线类型" + kind + "无法转换，只支持PVI、ParaCurve和CircCurve。" };
        const auto [station, elevation] = reader.StationElevation(node);
        Vertex vertex { station, elevation };
        if (kind == "ParaCurve")
            vertex.curveLength = reader.Length(node, "length");
        else if (kind == "CircCurve")
            vertex.circleRadius = reader.Length(node, "radius");
        // Stations must strictly increase, which also keeps the grade divisors below nonzero.
        if (!vertices.empty() && !(station > vertices.back().station))
            throw Stop { reader.Where(node) + "的桩号必须大于前一个变坡点的桩号。" };
        vertices.push_back(vertex);
    }
    std::vector<engine::ProfilePoint> points;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        double radius = v.circleRadius;
        // Grades come from the neighbouring vertices. For example, a curve length of 90 with
        // grades of 0.02 in and -0.01 out changes the grade by 0.03, giving a radius of 3000.
        if (v.curveLength > 0 && i > 0 && i + 1 < vertices.size()) {
            const Vertex& before = vertices[i - 1];
            const Vertex& after = vertices[i + 1];
            const double gradeIn = (v.elevation - before.elevation) / (v.station - before.station);
            const double gradeOut = (after.elevation - v.elevation) / (after.station - v.station);
            const double change = std::abs(gradeOut - gradeIn);
            // With no change in grade there is no curve, and the radius is 0.
            radius = change > 0 ? v.curveLength / change : 0;
        }
        // The first and last vertices get radius 0 even when the file gives them a curve.
        if (i == 0 || i + 1 == vertices.size())
            radius = 0; // the ends of a profile lie on tangents
        points.push_back({ v.station, v.elevation, radius });
    }
    return points;
}

std::vector<engine::BreakRecord> ConvertEquations(const pugi::xml_node& alignment, const ElementReader& reader)
{
    std::vector<engine::BreakRecord> breaks;
    for (const pugi::xml_node& node : alignment.children("StaEquation"))
        breaks.push_back({ reader.Length(node, "staBack"), reader.Length(node, "staAhead") });
    return breaks;
}

Alignment ConvertAlignment(
    const pugi::xml_node& node, const ElementReader& reader, const Units& units, std::vector<std::string>& leftOut)
{
    Alignment alignment;
    alignment.name = node.attribute("name").value();
    // A missing staStart starts the stations at 0, and a given one is scaled to metres.
    const double startStation = node.attribute("staStart") ? reader.Length(node, "staStart") : 0;
    bool profileTaken = false;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string kind = child.name();
        if (kind == "CoordGeom") {
            // A second CoordGeom is refused only when the first one produced elements.
            if (!alignment.elements.empty())
                throw Stop { reader.Where(child) + "：一个线形只能有一个CoordGeom。" };
            alignment.elements = ConvertGeometry(child, reader, units, startStation);
        } else if (kind == "Profile") {
            for (const pugi::xml_node& part : child.children()) {
                if (part.type() != pugi::node_element)
                    continue;
                // Only the first ProfAlign becomes the profile. Later ones, and any other Profile
                // children, are noted in leftOut.
                if (std::string(part.name()) == "ProfAlign" && !profileTaken) {
                    alignment.profile = ConvertProfile(part, reader);
                    profileTaken = true;
                } else {
                    NoteLeftOut(leftOut, part.name());
                }
            }
        } else if (kind == "StaEquation") {
            continue; // read below, in file order
        } else {
            NoteLeftOut(leftOut, kind);
        }
    }
    // All StaEquation children are gathered here in file order, wherever they stood among the
    // other children.
    alignment.breaks = ConvertEquations(node, reader);
    // An alignment without usable elements stops the whole reading, even when it has a profile.
    if (alignment.elements.empty())
        throw Stop { "线形“" + alignment.name + "”" + reader.Where(node) + "没有可导入的线元（CoordGeom）。" };
    return alignment;
}

std::vector<pugi::xml_node> AlignmentNodes(const pugi::xml_node& root)
{
    std::vector<pugi::xml_node> nodes;
    // Alignment nodes from every Alignments group are collected in file order.
    for (const pugi::xml_node& group : root.children("Alignments"))
        for (const pugi::xml_node& node : group.children("Alignment"))
            nodes.push_back(node);
    return nodes;
}

// Parses `bytes` and gives the LandXML root, or stops with the reason.
pugi::xml_node Root(pugi::xml_document& document, std::string_view bytes)
{
    const pugi::xml_parse_result parsed
        = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        // parsed.offset marks where parsing failed. It is clamped to the buffer and converted to a
        // line number the same way as in Source::LineOf.
        const std::string_view before
            = bytes.substr(0, std::min<std::size_t>(static_cast<std::size_t>(parsed.offset), bytes.size()));
        const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
        throw Stop { "文件不是有效的XML（第" + std::to_string(line) + "行：" + parsed.description() + "）。" };
    }
    const pugi::xml_node root = document.document_element();
    // A well-formed XML file with any other root element is refused.
    if (std::string(root.name()) != "LandXML")
        throw Stop { "文件不是LandXML文件（根元素为" + std::string(root.name()) + "，应为LandXML）。" };
    return root;
}

// Elements of the root that carry no alignment data and are read or safely ignored.
bool IsMetadata(const std::string& name)
{
    return name == "Units" || name == "Project" || name == "Application" || name == "CoordinateSystem"
        || name == "Alignments";
}

} // namespace

double DegreesToDmmss(double degrees)
{
    // For example, 30.5125° has 30 degrees, 30.75 minutes and 45 seconds, giving 30.3045. A
    // negative input keeps its sign on the whole result.
    const double sign = degrees < 0 ? -1 : 1;
    double rest = std::abs(degrees);
    double d = std::floor(rest);
    double minutes = (rest - d) * 60;
    double m = std::floor(minutes);
    double s = (minutes - m) * 60;
    // Seconds kept to a millionth: what is below it is below any survey's reach and only noise.
    s = std::round(s * 1e6) / 1e6;
    // Rounding can produce exactly 60 seconds. The carry moves it into minutes and then into
    // degrees, so neither field ever shows 60.
    if (s >= 60) {
        s -= 60;
        m += 1;
    }
    if (m >= 60) {
        m -= 60;
        d += 1;
    }
    return sign * (d + m / 100 + s / 10000);
}

std::vector<std::string> AlignmentNames(std::string_view bytes)
{
    std::vector<std::string> names;
    pugi::xml_document document;
    // Any Stop, whether from invalid XML or a non-LandXML root, gives an empty list. An unnamed
    // alignment contributes an empty string.
    try {
        for (const pugi::xml_node& node : AlignmentNodes(Root(document, bytes)))
            names.push_back(node.attribute("name").value());
    } catch (const Stop&) {
        names.clear();
    }
    return names;
}

Reading Read(std::string_view bytes, std::string_view alignmentName)
{
    Reading reading;
    pugi::xml_document document;
    const Source source(bytes);
    try {
        const pugi::xml_node root = Root(document, bytes);
        const Units units = ReadUnits(root);
        // Fields are filled as the steps go. If a later step stops, convertedUnit and
        // alignmentNames stay filled while the alignment is cleared.
        reading.convertedUnit = units.linearName;
        const ElementReader reader(source, units.metresPerUnit);
        const std::vector<pugi::xml_node> nodes = AlignmentNodes(root);
        for (const pugi::xml_node& node : nodes)
            reading.alignmentNames.push_back(node.attribute("name").value());
        if (nodes.empty())
            throw Stop { "文件中没有线形（Alignments/Alignment）。" };
        // An empty alignmentName picks the first alignment in file order.
        pugi::xml_node chosen = nodes.front();
        if (!alignmentName.empty()) {
            const auto found = std::find_if(nodes.begin(), nodes.end(),
                [&](const pugi::xml_node& node) { return alignmentName == node.attribute("name").value(); });
            if (found == nodes.end())
                throw Stop { "文件中没有名为“" + std::string(alignmentName) + "”的线形。" };
            chosen = *found;
        }
        // Unknown top-level elements, such as surfaces or point groups, are not converted and are
        // only named in leftOut.
        for (const pugi::xml_node& child : root.children()) {
            if (child.type() == pugi::node_element && !IsMetadata(child.name()))
                NoteLeftOut(reading.leftOut, child.name());
        }
        // Alignments other than the chosen one are not converted, and they are noted once under
        // the name "Alignment".
        if (nodes.size() > 1)
            NoteLeftOut(reading.leftOut, "Alignment");
        reading.alignment = ConvertAlignment(chosen, reader, units, reading.leftOut);
    } catch (const Stop& stop) {
        reading.error = stop.text;
        reading.alignment = {};
    }
    return reading;
}

namespace {

std::string PointText(double x, double y)
{
    return Number(x) + " " + Number(y);
}

// The intersection of the line through `a` with azimuth `azA` (radians) and the line through `b`
// with azimuth `azB`; nothing when they are parallel.
std::optional<Point> Intersection(const Point& a, double azA, const Point& b, double azB)
{
    // Directions are (cos, sin) in north/east axes, matching azimuths in radians. The code solves
    // a + t·dA = b + s·dB for t by Cramer's rule. The denominator is the sine of the angle between
    // the two lines, so nearly parallel lines give nothing.
    const double dxA = std::cos(azA);
    const double dyA = std::sin(azA);
    const double dxB = std::cos(azB);
    const double dyB = std::sin(azB);
    const double denominator = dxA * dyB - dyA * dxB;
    if (std::abs(denominator) < 1e-9)
        return std::nullopt;
    const double t = ((b.x - a.x) * dyB - (b.y - a.y) * dxB) / denominator;
    return Point { a.x + t * dxA, a.y + t * dyA };
}

void AppendPoint(pugi::xml_node& element, const char* name, const Point& p)
{
    element.append_child(name).text().set(PointText(p.x, p.y).c_str());
}

void WriteElement(pugi::xml_node& geometry, const engine::ElementRecord& e)
{
    const double startAzimuth = engine::DmsToRadians(e.startAzimuth);
    // The end point and end tangent are computed by the engine at the end station, the same call
    // ConvertGeometry uses to check elements it reads.
    const engine::ElementGeometry end = engine::ComputeElementPoint(e.endStation, 0, engine::kHalfPi, e, startAzimuth);
    const Point start { e.startX, e.startY };
    const Point last { end.x, end.y };
    const double length = std::abs(e.endStation - e.startStation);
    // The PI is where the start tangent and the end tangent cross, and it is shared by the arc and
    // spiral branches below.
    const std::optional<Point> pi = Intersection(start, startAzimuth, last, end.tangentRad);
    if (e.startRadius == 0 && e.endRadius == 0) {
        pugi::xml_node line = geometry.append_child("Line");
        line.append_attribute("length").set_value(Number(length).c_str());
        AppendPoint(line, "Start", start);
        AppendPoint(line, "End", last);
        return;
    }
    // The turn direction is taken from the first nonzero radius, with a positive radius meaning a
    // right turn. This matches how TurnSign reads rot back.
    const bool right = (e.startRadius != 0 ? e.startRadius : e.endRadius) > 0;
    // Equal nonzero radii make an arc. Different radii, one of which may be 0, make a spiral.
    if (e.startRadius == e.endRadius) {
        const double radius = std::abs(e.startRadius);
        // For example, when heading north on a right turn, the centre lies due east of the start
        // at the radius distance.
        const double toCentre = startAzimuth + (right ? engine::kHalfPi : -engine::kHalfPi);
        pugi::xml_node curve = geometry.append_child("Curve");
        curve.append_attribute("rot").set_value(right ? "cw" : "ccw");
        curve.append_attribute("crvType").set_value("arc");
        curve.append_attribute("radius").set_value(Number(radius).c_str());
        curve.append_attribute("length").set_value(Number(length).c_str());
        AppendPoint(curve, "Start", start);
        AppendPoint(curve, "Center", { start.x + radius * std::cos(toCentre), start.y + radius * std::sin(toCentre) });
        AppendPoint(curve, "End", last);
        // The PI is written only for arcs that turn less than half a circle, where both tangents
        // meet ahead. At exactly a half turn the tangents are parallel.
        if (pi && length / radius < std::numbers::pi - 1e-6)
            AppendPoint(curve, "PI", *pi);
        return;
    }
    pugi::xml_node spiral = geometry.append_child("Spiral");
    spiral.append_attribute("length").set_value(Number(length).c_str());
    // A radius of 0 is written as "INF", which SpiralRadius reads back as 0. Only magnitudes are
    // written, because the turn direction is carried by rot.
    spiral.append_attribute("radiusStart")
        .set_value(e.startRadius == 0 ? "INF" : Number(std::abs(e.startRadius)).c_str());
    spiral.append_attribute("radiusEnd").set_value(e.endRadius == 0 ? "INF" : Number(std::abs(e.endRadius)).c_str());
    spiral.append_attribute("rot").set_value(right ? "cw" : "ccw");
    spiral.append_attribute("spiType").set_value("clothoid");
    const double startDegrees = startAzimuth * 180 / engine::kPi;
    // dirStart is in decimal degrees, as the directionUnit declared in Units above states.
    spiral.append_attribute("dirStart").set_value(Number(startDegrees).c_str());
    AppendPoint(spiral, "Start", start);
    if (pi)
        AppendPoint(spiral, "PI", *pi);
    AppendPoint(spiral, "End", last);
}

} // namespace

std::string Write(const Alignment& alignment, const ExportHeader& header)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child("LandXML");
    root.append_attribute("xmlns").set_value("http://www.landxml.org/schema/LandXML-1.2");
    root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
    root.append_attribute("xsi:schemaLocation")
        .set_value(
            "http://www.landxml.org/schema/LandXML-1.2 http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd");
    root.append_attribute("version").set_value("1.2");
    root.append_attribute("date").set_value(header.date.c_str());
    root.append_attribute("time").set_value(header.time.c_str());
    pugi::xml_node metric = root.append_child("Units").append_child("Metric");
    metric.append_attribute("areaUnit").set_value("squareMeter");
    metric.append_attribute("linearUnit").set_value("meter");
    metric.append_attribute("volumeUnit").set_value("cubicMeter");
    metric.append_attribute("temperatureUnit").set_value("celsius");
    metric.append_attribute("pressureUnit").set_value("milliBars");
    metric.append_attribute("angularUnit").set_value("decimal degrees");
    metric.append_attribute("directionUnit").set_value("decimal degrees");
    root.append_child("Project").append_attribute("name").set_value(header.projectName.c_str());
    pugi::xml_node application = root.append_child("Application");
    application.append_attribute("name").set_value("Quorvane");
    application.append_attribute("version").set_value(header.applicationVersion.c_str());

    pugi::xml_node alignments = root.append_child("Alignments");
    alignments.append_attribute("name").set_value(header.projectName.c_str());
    pugi::xml_node node = alignments.append_child("Alignment");
    node.append_attribute("name").set_value(alignment.name.c_str());
    // The alignment length is the sum of the element lengths, without counting gaps or overlaps
    // between their stations.
    double length = 0;
    for (const engine::ElementRecord& e : alignment.elements)
        length += std::abs(e.endStation - e.startStation);
    node.append_attribute("length").set_value(Number(length).c_str());
    // staStart is the first element's start station, or 0 when there are no elements.
    node.append_attribute("staStart")
        .set_value(Number(alignment.elements.empty() ? 0 : alignment.elements.front().startStation).c_str());
    pugi::xml_node geometry = node.append_child("CoordGeom");
    for (const engine::ElementRecord& e : alignment.elements)
        WriteElement(geometry, e);
    // The continuous station of each break: labels run on from the start until the first break,
    // and every break shifts the labels after it by what it jumps.
    double shift = 0;
    for (const engine::BreakRecord& b : alignment.breaks) {
        pugi::xml_node equation = node.append_child("StaEquation");
        equation.append_attribute("staBack").set_value(Number(b.before).c_str());
        equation.append_attribute("staAhead").set_value(Number(b.after).c_str());
        equation.append_attribute("staInternal").set_value(Number(b.before + shift).c_str());
        // For example, breaks (1000 back, 900 ahead) then (2000, 2100) give staInternal values of
        // 1000 and 2100. The shift becomes 100 after the first break and returns to 0 after the
        // second.
        shift += b.before - b.after;
    }
    if (!alignment.profile.empty()) {
        pugi::xml_node profile = node.append_child("Profile");
        profile.append_attribute("name").set_value(alignment.name.c_str());
        pugi::xml_node profAlign = profile.append_child("ProfAlign");
        profAlign.append_attribute("name").set_value(alignment.name.c_str());
        const auto& points = alignment.profile;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const engine::ProfilePoint& p = points[i];
            double curveLength = 0;
            // This reverses ConvertProfile: curve length = radius × grade change, so a radius of
            // 3000 with grades 0.02 and -0.01 gives 90. End vertices and vertices with no grade
            // change are written as PVI.
            if (p.radius > 0 && i > 0 && i + 1 < points.size()) {
                const double gradeIn = (p.elevation - points[i - 1].elevation) / (p.station - points[i - 1].station);
                const double gradeOut = (points[i + 1].elevation - p.elevation) / (points[i + 1].station - p.station);
                curveLength = p.radius * std::abs(gradeOut - gradeIn);
            }
            pugi::xml_node vertex = profAlign.append_child(curveLength > 0 ? "ParaCurve" : "PVI");
            if (curveLength > 0)
                vertex.append_attribute("length").set_value(Number(curveLength).c_str());
            vertex.text().set((Number(p.station) + " " + Number(p.elevation)).c_str());
        }
    }
    std::ostringstream out;
    // The document is indented with two spaces and encoded as UTF-8, matching the declaration
    // written at the top.
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace qv::project::landxml
