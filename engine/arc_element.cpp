/*
 * Builds a constant-radius element record from a start point, an azimuth in radians, a signed
 * radius and a length.
 */
#include "engine/arc_element.h"

#include "engine/text.h"

namespace qv::engine {

ElementRecord ArcElement(double startX, double startY, double startAzimuthRad, double radiusM, double lengthM)
{
    return ElementRecord { 0, lengthM, startX, startY, RadiansToDms(startAzimuthRad), radiusM, radiusM };
}

} // namespace qv::engine
