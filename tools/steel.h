#pragma once
// Weights of steel sections: round bar and round tube per metre from their sizes, I-beams from the
// table of hot-rolled profiles, and the total of a quantity of bars in tonnes.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv::tools {

/// One I-beam profile and its weight per metre (kg/m) as the table writes it.
struct IBeamProfile {
    std::string_view name;
    std::string_view weightText;
};

inline constexpr std::size_t kIBeamCount = 34;
/// The profiles in list order (工10 first, 工63c last).
const std::array<IBeamProfile, kIBeamCount>& IBeamProfiles();

// Each weight is the text of its result box (`RoundText`, 3 decimals); nullopt while an input box
// is empty, when the result box keeps what it shows.

/// Round bar of diameter `diameterMm` (mm): kg/m.
std::optional<std::string> RoundBarWeight(std::optional<double> diameterMm);
/// Round tube of outer diameter `diameterMm` and wall `wallMm` (mm): kg/m. A wall thicker than the
/// radius gives a negative weight, which is shown as it comes.
std::optional<std::string> TubeWeight(std::optional<double> diameterMm, std::optional<double> wallMm);
/// Total in tonnes of `bundles` × `pieces` bars of `lengthM` metres, the weight per metre read from
/// the text `weightPerMetre` (its leading number; the box holds the rounded weight or what was typed;
/// empty while the box is).
std::optional<std::string> TotalWeight(std::optional<double> bundles, std::optional<double> pieces,
    std::optional<double> lengthM, std::string_view weightPerMetre);

} // namespace qv::tools
