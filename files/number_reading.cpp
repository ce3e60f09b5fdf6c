#include "files/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace qv::files {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The power of ten of the first significant digit of an unsigned decimal number with an optional
// exponent (its sign tells a number too large from one too small; the exponent is held at ±10^6).
long DecimalOrder(std::string_view number)
{
    long order = 0;
    bool significant = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
        if (number[i] == '.') {
            afterPoint = true;
        } else if (!significant && number[i] != '0') {
            significant = true;
            order = afterPoint ? order - 1 : 0;
        } else if (significant && !afterPoint) {
            ++order;
        } else if (!significant && afterPoint) {
            --order;
        }
    }
    long exponent = 0;
    bool negative = false;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        for (; i < number.size() && IsDigit(number[i]); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000L);
    }
    return order + (negative ? -exponent : exponent);
}

} // namespace

double LeadingNumber(std::string_view text)
{
    return ReadLeadingNumber(text).value;
}

LeadingNumberReading ReadLeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t begin = i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return {};
    // An exponent continues the number only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + begin, text.data() + i, value);
    if (error == std::errc::result_out_of_range) {
        // Underflow reads as 0 like any tiny value; overflow cannot be held and reads 0 too.
        return { 0.0, DecimalOrder(text.substr(begin, i - begin)) > 0 };
    }
    if (error != std::errc() || !std::isfinite(value))
        return {};
    return { negative ? -value : value, false };
}

} // namespace qv::files
