#pragma once
// Plane geometry of the line-element alignment: the point at a station and offset on one element
// (straight, circular arc or spiral), and the choice of the element that holds a station.
// Pure functions of numbers; the Mxk object reads the element table and publishes the records.

#include <span>

#include "engine/text.h"

namespace qv::engine {

/// One line element as stored in 平曲线参数.txt, fields in file order.
/// Stations and coordinates in metres (X north, Y east); azimuth in D.MMSS, clockwise from north;
/// radii in metres, negative turning left, positive right, 0 infinite.
struct ElementRecord {
    double startStation = 0;
    double endStation = 0;
    double startX = 0;
    double startY = 0;
    double startAzimuth = 0;
    double startRadius = 0;
    double endRadius = 0;

    bool operator==(const ElementRecord&) const = default;
};

/// The element that computes a station in a gap of the table: all seven fields 0, a straight from
/// the origin heading north.
inline constexpr ElementRecord kGapElement {};

/// The numbers `ElementPoint` computes, before any text is made of them.
struct ElementGeometry {
    double centreX = 0; ///< point on the centre line (m)
    double centreY = 0;
    double x = 0; ///< offset point (m)
    double y = 0;
    double tangentRad = 0; ///< tangent azimuth at the station, unwrapped and unsnapped (radians)
    double degrees = 0; ///< tangent azimuth in decimal degrees, in [0, 360] after the whole-degree snap
};

/// The number of Simpson panels for a spiral integrated over `length` metres: the length rounded
/// down to tens plus 10, at least 20 and at most 1,000,000.
long SpiralPanels(double length);

/// Point of `element` at `station` with `offset` metres in the direction `skewRad` clockwise from the
/// tangent (skew pi/2: positive offsets to the right). `startAzimuthRad` is the element's start
/// azimuth already converted to radians. A station before the element start is taken the same
/// distance forward. An element of zero length keeps its start curvature (it has no curvature rate),
/// so it never yields non-numbers.
ElementGeometry ComputeElementPoint(
    double station, double offset, double skewRad, const ElementRecord& element, double startAzimuthRad);

/// The element that holds `station`: the first in table order with start <= station <= end, or
/// nullptr when none does (a gap in the table).
const ElementRecord* FindElement(std::span<const ElementRecord> elements, double station);

/// The radius at one end of a spiral of parameter `parameterA` and `length` metres whose other end
/// has the signed `radius`: |R|·A²/(A² − |R|·length) with the sign of R. 0 (a straight) when A is
/// 0, when the result exceeds `limit` metres in size, or when A² = |R|·length.
double SpiralRadiusFromParameter(double parameterA, double radius, double length, double limit);

/// Tangent azimuth in degrees brought into [0, 360) by whole turns, then the whole-degree snap.
double AzimuthDegrees(double tangentRad);

} // namespace qv::engine
