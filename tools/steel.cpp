/*
 * Computes steel weights as result texts. It gives per-metre weights of round bar and tube from
 * their sizes in mm, the fixed I-beam table, and the tonnage of a quantity from a weight-per-metre
 * text. Any missing input yields nullopt.
 */
#include "tools/steel.h"

#include "engine/text.h"

namespace qv::tools {

namespace {

/// kg/m of a round bar per mm² of its diameter: π/4 · 7.85 t/m³ (steel) · 1e-3.
constexpr double kRoundBarFactor = 0.006165376;
/// kg/m of a tube per mm² of wall × (diameter − wall): π · 7.85e-3.
constexpr double kTubeFactor = 0.024661502;
constexpr double kKilogramsPerTonne = 1000;
constexpr int kDecimals = 3;

// Weights are kept as text, so a box shows them as the table writes them, trailing zeros included
// ("16.890").
constexpr std::array<IBeamProfile, kIBeamCount> kProfiles { {
    { "工10", "11.261" },
    { "工12.6", "13.987" },
    { "工14", "16.890" },
    { "工16", "20.513" },
    { "工18", "24.143" },
    { "工20a", "27.929" },
    { "工20b", "31.069" },
    { "工22a", "33.070" },
    { "工22b", "36.524" },
    { "工25a", "38.105" },
    { "工25b", "42.030" },
    { "工28a", "43.492" },
    { "工28b", "47.888" },
    { "工32a", "52.717" },
    { "工32b", "57.741" },
    { "工32c", "62.765" },
    { "工36a", "60.037" },
    { "工36b", "65.689" },
    { "工36c", "71.341" },
    { "工40a", "67.598" },
    { "工40b", "73.878" },
    { "工40c", "80.158" },
    { "工45a", "80.420" },
    { "工45b", "87.485" },
    { "工45c", "94.550" },
    { "工50a", "93.654" },
    { "工50b", "101.504" },
    { "工50c", "109.354" },
    { "工56a", "106.316" },
    { "工56b", "115.108" },
    { "工56c", "123.900" },
    { "工63a", "121.407" },
    { "工63b", "131.298" },
    { "工63c", "141.189" },
} };

} // namespace

const std::array<IBeamProfile, kIBeamCount>& IBeamProfiles()
{
    return kProfiles;
}

std::optional<std::string> RoundBarWeight(std::optional<double> diameterMm)
{
    if (!diameterMm)
        return std::nullopt;
    // For d = 10 mm: 0.006165376 × 100 = 0.6165376, shown as 0.617.
    return engine::RoundTo(kRoundBarFactor * *diameterMm * *diameterMm, kDecimals);
}

std::optional<std::string> TubeWeight(std::optional<double> diameterMm, std::optional<double> wallMm)
{
    if (!diameterMm || !wallMm)
        return std::nullopt;
    // For D = 100 and t = 5: 0.024661502 × 5 × 95 ≈ 11.714.
    return engine::RoundTo(kTubeFactor * *wallMm * (*diameterMm - *wallMm), kDecimals);
}

std::optional<std::string> TotalWeight(std::optional<double> bundles, std::optional<double> pieces,
    std::optional<double> lengthM, std::string_view weightPerMetre)
{
    // The weight text counts as missing only when it is empty; otherwise NumericValue reads its
    // number.
    if (!bundles || !pieces || !lengthM || weightPerMetre.empty())
        return std::nullopt;
    const double kilograms = *bundles * *pieces * *lengthM * engine::NumericValue(weightPerMetre);
    // 2 bundles × 10 pieces × 6 m × 11.261 kg/m = 1351.32 kg, which is 1.351 t.
    return engine::RoundTo(kilograms / kKilogramsPerTonne, kDecimals);
}

} // namespace qv::tools
