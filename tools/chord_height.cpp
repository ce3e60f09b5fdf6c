/*
 * Solves a circular segment from two of its measures in five modes. Each mode first turns its
 * inputs into a radius and central angle, then derives the remaining measures with shared
 * formulas. Non-finite values come out as nullopt; lengths and areas are rounded to 4 decimals and
 * angles given as angle text. The first three outputs follow the last three captions of the mode,
 * the last two are segment and sector areas.
 */
#include "tools/chord_height.h"

#include "engine/text.h"

#include <cmath>

namespace qv::tools {

namespace {

using engine::ArcSine;

/// Stands in for a zero radius or length before dividing by it.
constexpr double kTinyInput = 1e-7;
constexpr int kDecimals = 4;

const std::array<ChordHeightCaptions, 5> kCaptions { {
    { "Rα→Lhl", { "圆半径R:", "圆心角α:", "弦长L:", "弦高h:", "弧长l:" } },
    { "Rl→Lhα", { "圆半径R:", "弧长l:", "弦长L:", "弦高h:", "圆心角α:" } },
    { "RL→lhα", { "圆半径R:", "弦长L:", "弧长l:", "弦高h:", "圆心角α:" } },
    { "Lh→Rlα", { "弦长L:", "弦高h:", "圆半径R:", "弧长l:", "圆心角α:" } },
    { "lL→Rhα", { "弧长l:", "弦长L:", "圆半径R:", "弦高h:", "圆心角α:" } },
} };

// A zero radius or length becomes 1e-7, so dividing by it stays finite.
double NonZero(double v)
{
    return v == 0 ? kTinyInput : v;
}

std::optional<std::string> Length(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return engine::RoundTo(v, kDecimals);
}

std::optional<std::string> Angle(double radians)
{
    if (!std::isfinite(radians))
        return std::nullopt;
    return engine::RadiansToAngleText(radians);
}

// For R 10 and θ = π/3 these give a chord of 10, a rise of 1.3397, a sector of 52.3599 and a
// segment of 9.0586.
double Chord(double r, double theta)
{
    return 2 * r * std::sin(theta / 2);
}
double Rise(double r, double theta)
{
    return r - r * std::cos(theta / 2);
}
double Sector(double r, double theta)
{
    return theta * r * r / 2;
}
// The sector less the triangle from the centre to the chord's ends.
double Segment(double r, double theta)
{
    return theta * r * r / 2 - r * r * std::sin(theta) / 2;
}

} // namespace

const ChordHeightCaptions& CaptionsOf(ChordHeightMode mode)
{
    // Indexed by the mode's value minus one, so the first mode must be 1, in the order of the
    // table above.
    return kCaptions[static_cast<std::size_t>(mode) - 1];
}

ChordHeightOutputs ComputeChordHeight(ChordHeightMode mode, double first, double second)
{
    switch (mode) {
    case ChordHeightMode::RadiusAngle: {
        const double r = first;
        const double theta = engine::DmsToRadians(second);
        return { Length(Chord(r, theta)), Length(Rise(r, theta)), Length(r * theta), Length(Segment(r, theta)),
            Length(Sector(r, theta)) };
    }
    case ChordHeightMode::RadiusArc: {
        const double r = NonZero(first);
        const double theta = second / r;
        return { Length(Chord(r, theta)), Length(Rise(r, theta)), Angle(theta), Length(Segment(r, theta)),
            Length(Sector(r, theta)) };
    }
    case ChordHeightMode::RadiusChord: {
        const double r = NonZero(first);
        const double theta = 2 * ArcSine(second / (2 * r));
        return { Length(r * theta), Length(Rise(r, theta)), Angle(theta), Length(Segment(r, theta)),
            Length(Sector(r, theta)) };
    }
    case ChordHeightMode::ChordRise: {
        const double chord = NonZero(first);
        const double rise = NonZero(second);
        // From the intersecting chords: chord 10 and rise 1 give r = 104 / 8 = 13.
        const double r = (chord * chord + 4 * rise * rise) / (8 * rise);
        const double half = ArcSine(chord / (2 * r));
        // A rise above half the chord lies on the major arc: the centre is between chord and crown.
        const double theta = rise > chord / 2 ? engine::kTwoPi - 2 * half : 2 * half;
        const double sector = Sector(r, theta);
        // The triangle has the chord as base and r − rise as height; on the major arc that height
        // is negative, so the triangle is added.
        return { Length(r), Length(r * theta), Angle(theta), Length(sector - chord * (r - rise) / 2), Length(sector) };
    }
    case ChordHeightMode::ArcChord: {
        const double arc = NonZero(first);
        const double chord = second;
        // L/l = sin(θ/2)/(θ/2) with the sine's series cut after its third term. A chord longer than
        // the arc has no arc: it is taken as the straight limit θ = 0, as a chord equal to it.
        double theta = 0;
        if (chord <= arc) {
            // Solving the cut series as a quadratic in u = (θ/2)² gives u = (20l − s) / 2l.
            const double s = std::sqrt(std::abs(400 * arc * arc - 480 * arc * (arc - chord)));
            theta = 2 * std::sqrt(std::abs((20 * arc - s) / (2 * arc)));
        }
        // When θ is 0, r is infinite and the lengths and areas come out as nullopt, leaving only
        // the angle.
        const double r = arc / theta;
        return { Length(r), Length(Rise(r, theta)), Angle(theta), Length(Segment(r, theta)), Length(Sector(r, theta)) };
    }
    }
    // Reached only for a value outside the five modes: all outputs empty.
    return {};
}

} // namespace qv::tools
