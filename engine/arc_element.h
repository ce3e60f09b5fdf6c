#pragma once
// A circular arc as a line element: the stand-alone arc tool and the intersection corners trace
// their arcs with `ElementPoint` on such an element.

#include "engine/alignment.h"

namespace qv::engine {

/// The circular element that starts at (startX, startY) (m) heading `startAzimuthRad` and runs
/// `lengthM` metres with the signed radius `radiusM` (negative turning left): stations 0 to
/// `lengthM`, both radii `radiusM`, the start azimuth as the D.MMSS number of ConvertAngle mode 4.
ElementRecord ArcElement(double startX, double startY, double startAzimuthRad, double radiusM, double lengthM);

} // namespace qv::engine
