#pragma once
// The five elements of a circular arc as used for arch frames — radius R, central angle α, chord
// length L, rise h and arc length l — with the segment and sector areas: two given, the rest follow.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv::tools {

/// Which two elements are given (the options Option1 to Option5 in this order).
enum class ChordHeightMode {
    RadiusAngle = 1, ///< R and α (D.MMSS) → L, h, l
    RadiusArc, ///< R and l → L, h, α
    RadiusChord, ///< R and L → l, h, α
    ChordRise, ///< L and h → R, l, α
    ArcChord, ///< l and L → R, h, α
};

/// The captions of one mode: the option and the labels A1 to A5 of the boxes B1 to B5.
struct ChordHeightCaptions {
    std::string_view option;
    std::array<std::string_view, 5> labels;
};
const ChordHeightCaptions& CaptionsOf(ChordHeightMode mode);

/// The texts of the boxes B3 to B7 (three derived elements, segment area, sector area); an output
/// that does not come out as a finite number is nullopt and its box keeps what it showed.
/// Lengths and areas have 4 decimals, angles are angle texts.
using ChordHeightOutputs = std::array<std::optional<std::string>, 5>;

/// The outputs for the inputs B1 and B2 (an empty box reads 0). In the modes given a radius or
/// lengths, a first input of 0 counts as 1e-7 (in mode 4 the rise too), so nothing divides by 0.
/// A rise of more than half the chord gives the major arc; a chord longer than its arc has no arc
/// and is taken as the straight limit θ = 0.
ChordHeightOutputs ComputeChordHeight(ChordHeightMode mode, double first, double second);

} // namespace qv::tools
