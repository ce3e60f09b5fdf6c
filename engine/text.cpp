/*
 * Formats and reads the engine's numbers, station texts and angles, and holds small numeric and
 * key helpers. FixedText is the common writer for fixed decimals: it takes 15 significant digits
 * from snprintf through ToDecimal15 and rounds that decimal form half away from zero. Station,
 * angle and pattern texts all go through it, while RoundText and RoundHalfEven round half to even
 * with nearbyint. Angle conversion moves between D.MMSS numbers, decimal degrees, radians and
 * DDD°MM′SS.SS″ texts. Functions that reject a parameter send one message to the given UserPort
 * and return nullopt or 0.
 */
#include "engine/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/number_reading.h"

namespace qv::engine {
namespace {

constexpr std::string_view kRoundPlacesMessage = "保留位数及格式参数只能是0，1，2，3，4，5，6！";
constexpr std::string_view kAngleModeMessage
    = "输出参数只能是0，1，2，3，4，5！0代表D.MS角转换°′″，1代表D.MS角转换弧度制，2代表角度转换D.MS格式，"
      "3代表角度转换°′″格式，4代表弧度转换D.MS格式，5代表°′″转换D.MS格式，6代表弧度转换°′″格式";
constexpr std::string_view kPolarSelectorMessage = "选择参数I只能是1或2，1代表X坐标，2代表Y坐标！";

// Minutes read as Int(100·f) land a hair under a whole number for about half of all whole-minute
// inputs in binary (0.29 → 28.999…); this tolerance reads them as the minutes the user typed.
constexpr double kMinuteTolerance = 1e-9;
// Decimal degrees this close below the next whole degree are taken as that degree.
constexpr double kWholeDegreeSnap = 1.38e-6;

// Indexed by the number of places, so only 0..6 are valid. RoundText checks this before
// RoundedText uses it.
constexpr std::array<double, 7> kPowersOfTen = { 1, 10, 100, 1e3, 1e4, 1e5, 1e6 };

std::string NonFiniteText(double v)
{
    if (std::isnan(v))
        return "NaN";
    return v < 0 ? "-Inf" : "Inf";
}

// |v| as 15 significant decimal digits and the decimal exponent of the first one:
// |v| = d0.d1…d14 × 10^exponent (correctly rounded by the C library).
struct Decimal15 {
    std::uint64_t digits = 0; // d0…d14 as an integer
    int exponent = 0;
};

// "%.14e" prints one digit, a point, 14 digits and the exponent. The loop gathers the 15 digits
// and skips the point. For example, 2.0005 prints as "2.00050000000000e+00", giving digits
// 200050000000000 and exponent 0. Even the largest double needs only about 21 of the 40 bytes.
Decimal15 ToDecimal15(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(v));
    Decimal15 d;
    for (const char* p = text; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    d.exponent = std::atoi(std::strchr(text, 'e') + 1);
    return d;
}

// FixedText calls this with n ≤ 15, and 10¹⁵ fits easily in 64 bits.
std::uint64_t PowerOfTen(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Writes a count of 10^-decimals units (digit string, no sign) with at least `minIntegerDigits`
// integer digits and exactly `decimals` decimals.
std::string PlacePoint(std::string digits, int minIntegerDigits, int decimals)
{
    // Pads with leading zeros to the minimum width, then inserts the point. For example, units "0"
    // with 3 integer digits and 3 decimals become "000000", then "000.000".
    const std::size_t width = static_cast<std::size_t>(minIntegerDigits + decimals);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    return digits;
}

bool AllZeros(std::string_view digits)
{
    // An empty string also counts as all zeros.
    return digits.find_first_not_of('0') == std::string_view::npos;
}

// The whole-number text of an integer-valued double of any size.
std::string IntegerDigits(double wholeValue)
{
    // "%.0f" writes at most 309 digits even for the largest double, so 400 bytes are enough. The
    // sign is dropped, and callers add it themselves.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", std::fabs(wholeValue));
    return text;
}

// RoundText for places known to be 0..6.
std::string RoundedText(double v, int places)
{
    // Under the default rounding mode, nearbyint breaks ties to even: 2.5 gives 2 and 3.5 gives 4.
    const double units = std::nearbyint(v * kPowersOfTen[static_cast<std::size_t>(places)]);
    if (!std::isfinite(units))
        return NonFiniteText(units);
    std::string digits = PlacePoint(IntegerDigits(units), 1, places);
    // −0.0 is not below zero, so −0.001 at 2 places, which rounds to −0, is written as "0.00".
    return units < 0 ? "-" + digits : digits;
}

// Degrees, minutes and seconds as the angle text DDD°MM′SS.SS″.
std::string AngleText(double degrees, double minutes, double seconds)
{
    return FixedText(degrees, 3, 0) + "°" + FixedText(minutes, 2, 0) + "′" + FixedText(seconds, 2, 2) + "″";
}

// Whole minutes of the D.MMSS fraction f, read with the tolerance above.
double DmsMinutes(double fraction)
{
    // For 0.29, 100·f is 28.999999999999996. Adding 10⁻⁹ gives 29.000000001, which floors to 29.
    return Int(100 * fraction + kMinuteTolerance);
}

} // namespace

double Int(double v)
{
    // Floors rather than truncates: −1.2 gives −2.
    return std::floor(v);
}

double RoundHalfEven(double v, int places)
{
    // places must be 0..6. The result is a double, so it is only as exact as the nearest binary
    // value.
    const double scale = kPowersOfTen[static_cast<std::size_t>(places)];
    return std::nearbyint(v * scale) / scale;
}

double NumericValue(std::string_view text)
{
    return files::LeadingNumber(text);
}

bool IsNumberText(std::string_view text)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Spaces and tabs at either end are trimmed first. A text that is all blanks has no number.
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, last - first + 1);
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    std::size_t digits = 0;
    bool point = false;
    // Digits and at most one point are consumed. The digit count makes "." or "-" alone fail.
    for (; i < text.size() && (isDigit(text[i]) || (text[i] == '.' && !point)); ++i) {
        point = point || text[i] == '.';
        digits += isDigit(text[i]) ? 1 : 0;
    }
    if (digits == 0)
        return false;
    // An exponent needs at least one digit after its optional sign, so "1e" fails.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    // The number must use up the whole text, so "12a" and "1+2" fail.
    return i == text.size();
}

std::string GeneralNumberText(double v)
{
    if (!std::isfinite(v))
        return NonFiniteText(v);
    // This also catches −0.0, so no minus zero is written.
    if (v == 0)
        return "0";
    // For 1.5e-7, the digits are 150000000000000 with exponent −7. Stripped of trailing zeros they
    // are "15", so the text is "0." followed by six zeros and "15".
    const Decimal15 d = ToDecimal15(v);
    std::string digits = std::to_string(d.digits);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int last = static_cast<int>(digits.size()) - 1; // exponent of the last digit is exponent - last
    std::string text;
    // The three branches handle different values. Whole values get trailing zeros (1e20 is "1"
    // plus 20 zeros). Values below 1 get leading zeros. Any other value has its point placed after
    // exponent+1 digits.
    if (d.exponent >= last) {
        text = digits + std::string(static_cast<std::size_t>(d.exponent - last), '0');
    } else if (d.exponent < 0) {
        text = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
    } else {
        text = digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "."
            + digits.substr(static_cast<std::size_t>(d.exponent + 1));
    }
    return v < 0 ? "-" + text : text;
}

std::string RoundedNumberText(double v, int places)
{
    // Rounding can give −0, and GeneralNumberText writes that as "0". It never writes an exponent.
    return GeneralNumberText(RoundHalfEven(v, places));
}

std::string FixedText(double v, int minIntegerDigits, int decimals)
{
    if (!std::isfinite(v))
        return NonFiniteText(v);
    minIntegerDigits = std::max(minIntegerDigits, 0);
    // The decimals are limited to 0..30, which bounds the padding.
    decimals = std::clamp(decimals, 0, 30);
    std::string units; // v in units of 10^-decimals, rounded half away from zero
    if (v != 0) {
        const Decimal15 d = ToDecimal15(v);
        // |v| = digits × 10^scale units.
        const int scale = d.exponent - 14 + decimals;
        // With scale = exponent − 14 + decimals, 2.0005 at 3 decimals has scale −11. Then
        // 200050000000000 / 10¹¹ is 2000, the remainder is exactly half, and the result rounds to
        // 2001, written "2.001".
        if (scale >= 0) {
            units = std::to_string(d.digits) + std::string(static_cast<std::size_t>(scale), '0');
        } else if (-scale <= 15) {
            const std::uint64_t divisor = PowerOfTen(-scale);
            std::uint64_t whole = d.digits / divisor;
            // This works on the magnitude, so ties round away from zero for both signs.
            if ((d.digits % divisor) * 2 >= divisor)
                ++whole;
            units = std::to_string(whole);
        }
    }
    if (units.empty())
        units = "0";
    // A minus sign is written only if something nonzero is left: −0.0004 at 3 decimals gives
    // "0.000".
    const bool negative = v < 0 && !AllZeros(units);
    std::string text = PlacePoint(units, minIntegerDigits, decimals);
    return negative ? "-" + text : text;
}

std::string PatternText(double v, std::string_view pattern)
{
    const std::size_t point = pattern.find('.');
    // The characters before the '.' set the minimum integer digits, and those after it set the
    // decimals: "000.000000" means 3 and 6.
    const int integerDigits = static_cast<int>(point == std::string_view::npos ? pattern.size() : point);
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    return FixedText(v, integerDigits, decimals);
}

std::string StationText(double stationM, std::string_view prefix)
{
    const bool negative = stationM < 0;
    const double a = negative ? -stationM : stationM;
    // Three decimals are written only for fractional stations. The metres are not carried into the
    // kilometres, so 999.9996 gives "K0+1000.000".
    const int decimals = a != Int(a) ? 3 : 0;
    const double km = Int(a / 1000);
    std::string text = negative ? "-" : "";
    text += prefix;
    text += GeneralNumberText(km) + "+" + FixedText(a - 1000 * km, 3, decimals);
    return text;
}

std::string StationText(std::string_view stationText, std::string_view prefix)
{
    return StationText(NumericValue(stationText), prefix);
}

std::string StationTextFixed(double stationM, std::string_view prefix)
{
    // The sign is dropped and three decimals are always written.
    const double a = std::fabs(stationM);
    const double km = Int(a / 1000);
    return std::string(prefix) + GeneralNumberText(km) + "+" + FixedText(a - 1000 * km, 3, 3);
}

double StationValue(std::string_view text)
{
    const std::size_t plus = text.find('+');
    // Without a '+', the kept characters are read as one number: "-20" gives −20, and "K" gives
    // "", which reads as 0.
    if (plus == std::string_view::npos)
        return NumericValue(NumericChars(text));
    const std::string kilometres = NumericChars(text.substr(0, plus));
    // Kilometres·1000 + metres, with the sign taken from the text. For "-K0+050.000", the
    // kilometre characters are "-0" and the metres 50, giving −50 even though −0 carries no sign
    // as a number.
    const double a = 1000 * std::fabs(NumericValue(kilometres)) + NumericValue(NumericChars(text.substr(plus + 1)));
    return kilometres.starts_with('-') ? -a : a;
}

std::string RoundTo(double v, int places)
{
    // Any message is swallowed, and places outside 0..6 give an empty string.
    NullUserPort noMessages;
    return RoundText(v, places, noMessages).value_or(std::string());
}

std::optional<std::string> RoundText(double v, int places, UserPort& sink)
{
    if (places < 0 || places > 6) {
        sink.Message(kHintTitle, kRoundPlacesMessage);
        return std::nullopt;
    }
    return RoundedText(v, places);
}

std::string DmsToAngleText(double dmmss)
{
    // For 12.305999999: d is 12, m is 30, and the seconds are 100·(30.5999999 − 30) = 59.99999,
    // which round to 60.00.
    const double d = Int(dmmss);
    const double f = dmmss - d;
    const double m = DmsMinutes(f);
    // The tolerance can make m exceed 100·f. For 0.29 this leaves a tiny negative number of
    // seconds, which is clamped to 0.
    const double s = std::max(0.0, RoundHalfEven(100 * (100 * f - m), 2));
    return AngleText(d, m, s);
}

double DmsToRadians(double dmmss)
{
    const double d = Int(dmmss);
    const double f = dmmss - d;
    const double m = DmsMinutes(f);
    // The seconds are clamped to 0 for the same reason as in DmsToAngleText.
    const double s = std::max(0.0, 10000 * (f - m / 100));
    const double degrees = d + m / 60 + s / 3600;
    return degrees * kPi / 180;
}

double DegreesToDms(double degrees)
{
    const double d = Int(degrees);
    const double f = degrees - d;
    // For 10.1, f is 0.09999999999999964, so m is 5 and the seconds are about 59.99999. Those
    // round to 60.00, giving 10 + 0.05 + 0.006 = 10.056.
    const double m = Int(60 * f);
    const double s = 60 * (60 * f - m);
    // Seconds rounding up to 60.00 are kept (adding 0.0060), not carried into the minutes.
    return d + m / 100 + RoundHalfEven(s, 2) / 10000;
}

std::string DegreesToAngleText(double degrees)
{
    const double d = Int(degrees);
    const double f = degrees - d;
    const double m = Int(60 * f);
    // Seconds rounding up to 60.00 are written as 60.00; azimuths avoid it by SnapWholeDegree.
    const double s = RoundHalfEven(60 * (60 * f - m), 2);
    return AngleText(d, m, s);
}

double RadiansToDms(double radians)
{
    return DegreesToDms(radians * 180 / kPi);
}

std::string AngleTextToDmsText(std::string_view angleText)
{
    // "123°45′12.34″" keeps "1234512.34", because the bytes of °, ′ and ″ fall outside '-'..'9'.
    // Dividing by 10⁴ and rounding to 6 places gives "123.451234".
    return RoundedText(NumericValue(NumericChars(angleText)) / 10000, 6);
}

std::string RadiansToAngleText(double radians)
{
    return DegreesToAngleText(radians * 180 / kPi);
}

std::optional<AngleValue> ConvertAngle(double value, int mode, UserPort& sink)
{
    // Modes 0 and 1 read D.MMSS, modes 2 and 3 read degrees, modes 4 and 6 read radians, and mode
    // 5 reads an angle text. Texts are returned for 0, 3, 5 and 6, and numbers for the others.
    switch (mode) {
    case 0:
        return DmsToAngleText(value);
    case 1:
        return DmsToRadians(value);
    case 2:
        return DegreesToDms(value);
    case 3:
        return DegreesToAngleText(value);
    case 4:
        return RadiansToDms(value);
    case 5:
        // The number is first written in general form, so 1234512.34 follows the same path as the
        // text "1234512.34".
        return AngleTextToDmsText(GeneralNumberText(value));
    case 6:
        return RadiansToAngleText(value);
    default:
        sink.Message(kHintTitle, kAngleModeMessage);
        return std::nullopt;
    }
}

std::optional<AngleValue> ConvertAngle(std::string_view value, int mode, UserPort& sink)
{
    // Only mode 5 reads the text itself. The other modes take its leading number.
    if (mode == 5)
        return AngleTextToDmsText(value);
    return ConvertAngle(NumericValue(value), mode, sink);
}

double SnapWholeDegree(double degrees)
{
    // For 44.9999995, the fraction plus 1.38e-6 reaches 1, so the result is 45. For 44.99999 it
    // stays below 1, so the value is kept.
    if (degrees - Int(degrees) + kWholeDegreeSnap >= 1)
        return Int(degrees) + 1;
    return degrees;
}

BearingResult DistanceAzimuth(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    BearingResult result;
    result.distance = std::sqrt(dx * dx + dy * dy);
    result.azimuthRad = AzimuthOfDifference(dx, dy);
    // Snapping before the D.MMSS and text forms keeps near-whole bearings from showing 60.00
    // seconds. The radians are left unsnapped.
    result.azimuthDeg = SnapWholeDegree(result.azimuthRad * 180 / kPi);
    result.azimuthDms = DegreesToDms(result.azimuthDeg);
    result.azimuthText = DegreesToAngleText(result.azimuthDeg);
    return result;
}

double AzimuthOfDifference(double dx, double dy)
{
    double a = 0;
    // The axis cases come first, and the zero difference is caught before dy/dx would compute 0/0.
    if (dx == 0 && dy > 0)
        a = kHalfPi;
    else if (dx == 0 && dy < 0)
        a = kThreeHalfPi;
    else if (dy == 0 && dx > 0)
        a = 0;
    else if (dy == 0 && dx < 0)
        a = kPi;
    else if (dx == 0 && dy == 0)
        a = 0;
    else {
        // |atan| gives the angle inside the quadrant. It is then mapped so that the azimuth runs
        // from +x toward +y in [0, 2π). For example, dx = −10 and dy = 10 give π − π/4.
        a = std::fabs(std::atan(dy / dx));
        if (dy > 0 && dx < 0)
            a = kPi - a;
        else if (dy < 0 && dx < 0)
            a = kPi + a;
        else if (dy < 0 && dx > 0)
            a = kTwoPi - a;
    }
    return a;
}

double PolarCoordinate(double x, double y, double distance, double angleRad, int selector, UserPort& sink)
{
    if (selector == 1)
        return x + distance * std::cos(angleRad);
    if (selector == 2)
        return y + distance * std::sin(angleRad);
    // Any selector other than 1 or 2 is reported and gives 0.
    sink.Message(kHintTitle, kPolarSelectorMessage);
    return 0;
}

double ArcSine(double x)
{
    // Each branch divides by a value kept away from zero. The middle branch divides by √(1−x²) ≥
    // √0.75, and the outer branches divide by |x| > 0.5, using the complement forms.
    if (x >= -1 && x < -0.5)
        return -std::atan(std::sqrt(1 - x * x) / x) - 2 * std::atan(1.0);
    if (x >= -0.5 && x <= 0.5)
        return std::atan(x / std::sqrt(1 - x * x));
    if (x > 0.5 && x <= 1)
        return 2 * std::atan(1.0) - std::atan(std::sqrt(1 - x * x) / x);
    // Arguments outside [−1, 1], and NaN, give 0.
    return 0;
}

double MaxOf(double a, double b)
{
    return a > b ? a : b;
}
double MinOf(double a, double b)
{
    return a < b ? a : b;
}
int SignOf(double x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

double WrapRadians(double angleRad)
{
    // Only one turn is added or removed, so inputs more than a turn out of range stay out of
    // range: 15 rad gives 15 − 2π.
    if (angleRad >= kTwoPi)
        return angleRad - kTwoPi;
    if (angleRad < 0)
        return angleRad + kTwoPi;
    return angleRad;
}

double WrapDegrees(double angleDeg)
{
    if (angleDeg >= 360)
        return angleDeg - 360;
    if (angleDeg < 0)
        return angleDeg + 360;
    return angleDeg;
}

std::string NumericChars(std::string_view text)
{
    std::string kept;
    for (const char c : text) {
        if (c >= '-' && c <= '9') // "-", ".", "/", "0"–"9": codes 45 to 57
            kept += c;
    }
    return kept;
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const unsigned char c : text)
        count += (c & 0xC0) != 0x80; // every byte but a continuation byte starts a character
    return count;
}

int FilterSignedNumberKey(int keyCode)
{
    // Signs are accepted here, and every other key follows the plain number filter.
    if (keyCode == '+' || keyCode == '-')
        return keyCode;
    return FilterNumberKey(keyCode);
}

int FilterNumberKey(int keyCode)
{
    // The code is returned when accepted and 0 otherwise.
    const bool accepted
        = (keyCode >= '0' && keyCode <= '9') || keyCode == '.' || keyCode == kKeyBackspace || keyCode == kKeyEnter;
    return accepted ? keyCode : 0;
}

} // namespace qv::engine
