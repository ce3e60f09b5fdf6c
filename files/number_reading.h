#pragma once
// Locale-free reading of numbers typed by users or written in data files.

#include <string_view>

namespace qv::files {

/// The numeric value of the leading part of `text`: blanks (space, tab) before it are skipped, then
/// an optional sign, digits with at most one "." and an optional exponent (e/E, sign, digits) are
/// read; reading stops at the first character that cannot continue the number. Empty text, text
/// that does not start with a number ("abc", ".", "-"), and magnitudes a double cannot hold read 0.
/// Examples: "12.5abc" → 12.5, " -.5" → -0.5, "1e3" → 1000, "1e" → 1, "1 200" → 1.
double LeadingNumber(std::string_view text);

/// `LeadingNumber` and whether the leading number was too large for a double (it then reads 0).
struct LeadingNumberReading {
    double value = 0;
    bool tooLarge = false;
};
LeadingNumberReading ReadLeadingNumber(std::string_view text);

} // namespace qv::files
