#pragma once
// The work of the coordinate screen 正反 without its window: point B from point A, a distance and
// an azimuth (坐标正算), and the distance and azimuth from A to B (坐标反算), as the result boxes
// show them.

#include <string>

namespace qv::route {

/// Point B's boxes: X2 and Y2 rounded half-even to 4 decimals.
struct ForwardTexts {
    std::string x;
    std::string y;
};

/// B = A + distance in the azimuth `azimuthDmmss` (D.MMSS, clockwise from north).
ForwardTexts CoordinateForward(double x1, double y1, double distanceM, double azimuthDmmss);

/// The distance with 4 decimals followed by "m" and the azimuth text, e.g. 100.0000m and 270°00′00.00″.
struct InverseTexts {
    std::string distance;
    std::string azimuth;
};

/// Distance and azimuth from A (x1, y1) to B (x2, y2); A = B gives 0.0000m and azimuth 0.
InverseTexts CoordinateInverse(double x1, double y1, double x2, double y2);

} // namespace qv::route
