#include "earthwork/structure_geometry.h"

#include "engine/text.h"

#include <cmath>
#include <initializer_list>

namespace qv::earthwork {

namespace {

using engine::kHalfPi;
using engine::kPi;

// Below this |sin| a divisor is taken for 0: the angle is 0 or 180 degrees up to the decimal pi.
constexpr double kSineFloor = 1e-9;

bool AnySineZero(std::initializer_list<double> angles)
{
    for (const double angle : angles) {
        if (std::abs(std::sin(angle)) < kSineFloor)
            return true;
    }
    return false;
}

// The reach along the end line from an axis end to a wing-wall point: the barrel's half-width
// along that line plus the wing wall's splay, c·sin θ / sin(end angle ± θ).
double WingReach(double halfWidth, double wingLength, double theta, double endAngle)
{
    return halfWidth + wingLength * std::sin(theta) / std::sin(endAngle);
}

} // namespace

PlanePoint Moved(PlanePoint p, double k, double azimuthRad)
{
    return { p.x + k * std::cos(azimuthRad), p.y + k * std::sin(azimuthRad) };
}

std::optional<AngleFault> DivisorFault(StructureMode mode, const StructureAngles& angles)
{
    const double t = angles.theta;
    switch (mode) {
    case StructureMode::Skew:
        if (AnySineZero({ angles.alpha }))
            return AngleFault::Angle;
        break;
    case StructureMode::Square:
        break;
    case StructureMode::DoubleSkew:
        if (AnySineZero({ angles.beta, angles.gamma, angles.delta, angles.epsilon }))
            return AngleFault::Angle;
        if (AnySineZero({ angles.delta + t, angles.delta - t, angles.epsilon + t, angles.epsilon - t }))
            return AngleFault::AngleAndTurn;
        return std::nullopt;
    }
    if (AnySineZero({ angles.alpha + t, angles.alpha - t }))
        return AngleFault::AngleAndTurn;
    return std::nullopt;
}

StructurePoints StructureCorners(PlanePoint centre, double tangentRad, StructureMode mode,
    const StructureAngles& angles, const StructureLengths& lengths)
{
    const double phi = tangentRad;
    const double u = phi + angles.alpha; // the axis, pointing to the right end
    const double l = lengths.width / 2;
    const double t = angles.theta;
    const double a = lengths.left;
    const double b = lengths.right;
    const double c = lengths.leftWing;
    const double d = lengths.rightWing;

    StructurePoints p;
    p.leftMiddle = Moved(centre, a, u + kPi);
    p.rightMiddle = Moved(centre, b, u);
    const PlanePoint w2 = Moved(centre, a + c, u + kPi);
    const PlanePoint w5 = Moved(centre, b + d, u);
    p.wings[1] = w2;
    p.wings[4] = w5;
    const PlanePoint L = p.leftMiddle;
    const PlanePoint R = p.rightMiddle;

    if (mode == StructureMode::DoubleSkew) {
        const double beta = angles.beta;
        const double gamma = angles.gamma;
        const double delta = angles.delta;
        const double epsilon = angles.epsilon;
        p.leftFront = Moved(L, l / std::sin(beta), u - beta);
        p.leftBack = Moved(L, l / std::sin(beta), u - beta + kPi);
        p.rightFront = Moved(R, l / std::sin(gamma), u - gamma);
        p.rightBack = Moved(R, l / std::sin(gamma), u - gamma + kPi);
        const double leftHalf = l / std::sin(delta);
        const double rightHalf = l / std::sin(epsilon);
        p.wings[0] = Moved(w2, WingReach(leftHalf, c, t, delta + t), u - delta);
        p.wings[2] = Moved(w2, WingReach(leftHalf, c, t, delta - t), u - delta + kPi);
        p.wings[3] = Moved(w5, WingReach(rightHalf, d, t, epsilon - t), u - epsilon);
        p.wings[5] = Moved(w5, WingReach(rightHalf, d, t, epsilon + t), u - epsilon + kPi);
        return p;
    }

    // The wing walls run along the road from W2 and W5. The skew cut reaches the barrel's side
    // l / sin α along the road; the square cut keeps l itself there although its corners lie
    // square to the axis.
    const double q = mode == StructureMode::Skew ? l / std::sin(angles.alpha) : l;
    if (mode == StructureMode::Skew) {
        p.leftFront = Moved(L, q, phi);
        p.leftBack = Moved(L, q, phi + kPi);
        p.rightFront = Moved(R, q, phi);
        p.rightBack = Moved(R, q, phi + kPi);
    } else {
        p.leftFront = Moved(L, l, u - kHalfPi);
        p.leftBack = Moved(L, l, u + kHalfPi);
        p.rightFront = Moved(R, l, u - kHalfPi);
        p.rightBack = Moved(R, l, u + kHalfPi);
    }
    // The front of the left end and the back of the right end meet the axis at α + θ, the other
    // two at α − θ.
    p.wings[0] = Moved(w2, WingReach(q, c, t, angles.alpha + t), phi);
    p.wings[2] = Moved(w2, WingReach(q, c, t, angles.alpha - t), phi + kPi);
    p.wings[3] = Moved(w5, WingReach(q, d, t, angles.alpha - t), phi);
    p.wings[5] = Moved(w5, WingReach(q, d, t, angles.alpha + t), phi + kPi);
    return p;
}

BarrelCorners StandaloneBarrel(PlanePoint centre, double tangentRad, double alphaRad, double left, double right,
    double front, double back, bool squareEnds)
{
    const double t = tangentRad;
    const double u = t + alphaRad;
    const PlanePoint L = Moved(centre, left, u + kPi);
    const PlanePoint R = Moved(centre, right, u);
    if (squareEnds)
        return { Moved(L, front, u - kHalfPi), Moved(L, back, u + kHalfPi), Moved(R, front, u - kHalfPi),
            Moved(R, back, u + kHalfPi) };
    // Widths square to the axis become lengths along the road: divided by sin α.
    const double s = std::sin(alphaRad);
    return { Moved(L, front / s, t), Moved(L, back / s, t + kPi), Moved(R, front / s, t), Moved(R, back / s, t + kPi) };
}

bool StandaloneDivisorFault(double alphaRad, bool squareEnds)
{
    return !squareEnds && AnySineZero({ alphaRad });
}

std::string_view AngleFaultText(AngleFault fault)
{
    return fault == AngleFault::Angle ? kAngleRangeText : kTurnSumText;
}

} // namespace qv::earthwork
