/*
 * Forward turns the D.MMSS azimuth to radians, adds distance·cos to X and distance·sin to Y and
 * rounds both to 4 decimals; inverse appends "m" to the engine's rounded distance.
 */
#include "route/coordinates.h"

#include "engine/text.h"

#include <cmath>

namespace qv::route {

ForwardTexts CoordinateForward(double x1, double y1, double distanceM, double azimuthDmmss)
{
    const double a = engine::DmsToRadians(azimuthDmmss);
    return { engine::RoundTo(x1 + distanceM * std::cos(a), 4), engine::RoundTo(y1 + distanceM * std::sin(a), 4) };
}

InverseTexts CoordinateInverse(double x1, double y1, double x2, double y2)
{
    const engine::BearingResult bearing = engine::DistanceAzimuth(x1, y1, x2, y2);
    return { engine::RoundTo(bearing.distance, 4) + "m", bearing.azimuthText };
}

} // namespace qv::route
