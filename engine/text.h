#pragma once
// Station, angle and number texts, the small numeric helpers and the key filters of the numeric
// input boxes. Stateless; nothing here reads files. Angles typed or stored by users are in D.MMSS
// form (12.301525 = 12°30′15.25″); angle texts are DDD°MM′SS.SS″.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/user_port.h"

namespace qv::engine {

// The circle constants as these exact decimals (not a library pi): stored results depend on them.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kHalfPi = 1.570796326794895;
inline constexpr double kThreeHalfPi = 4.712388980384685;
inline constexpr double kTwoPi = 6.28318530717958;

inline constexpr std::string_view kHintTitle = "提示";

/// The floor (towards minus infinity, also for negatives: Int(-1.2) = -2).
double Int(double v);

// ---- Reading and writing plain numbers -------------------------------------------------------

/// The numeric value of the leading part of a text ("." decimal point, locale-free); empty or
/// non-numeric text reads 0; reading stops at the first character that cannot continue a number.
double NumericValue(std::string_view text);

/// True when the whole text, blanks around it aside, is one number: an optional sign, digits with
/// at most one "." (at least one digit) and an optional exponent. "1.2.3", "-", "12a" are not.
bool IsNumberText(std::string_view text);

/// General number form: up to 15 significant digits, no trailing zeros, plain decimal notation
/// (never an exponent), "-" for negatives, "0" for zero. Examples: -2, 1.5, 0.3 (for 0.1 + 0.2).
std::string GeneralNumberText(double v);

/// Plain number text of v rounded half-even to `places` (0..6) decimals: the general form of the
/// rounded value, so 12.34500 gives 12.345 and -0.00001 with 4 places gives 0.
std::string RoundedNumberText(double v, int places);

/// v with at least `minIntegerDigits` integer digits (leading zeros) and exactly `decimals`
/// decimals, rounded half away from zero on v's 15-significant-digit decimal value (so 2.0005
/// gives 2.001 although its binary value lies a hair below). A "-" only when the written value is
/// not zero. FixedText(5.5, 3, 2) = "005.50".
std::string FixedText(double v, int minIntegerDigits, int decimals);

/// FixedText by a pattern of zeros: "0.000", "000.000000", "00.0", "000", "00.00" …
std::string PatternText(double v, std::string_view pattern);

// ---- Station texts ---------------------------------------------------------------------------

/// Signed station text: prefix, whole kilometres, "+", metres with at least three integer digits,
/// three decimals only when the station has a fraction. 12345.678 → K12+345.678, -12.5 →
/// -K0+012.500, 999.9996 → K0+1000.000 (metres rounding up past 999 are written as they come).
std::string StationText(double stationM, std::string_view prefix);
/// The same for a station typed as text (its leading numeric value).
std::string StationText(std::string_view stationText, std::string_view prefix);

/// Station text of the absolute value, always three decimals: -12.5 → K0+012.500.
std::string StationTextFixed(double stationM, std::string_view prefix);

/// The station a station text stands for: kilometres (the digits before "+") times 1000 plus the
/// metres after it, negative when the text begins with "-" (-K0+050.000 → −50, K1+1000.000 →
/// 2000). A text without "+" reads as its plain number; characters other than "-", ".", "/" and
/// digits are skipped on both sides (the prefix, blanks).
double StationValue(std::string_view text);

// ---- Rounding and angles ---------------------------------------------------------------------

/// v rounded to `places` decimals, a tie going to the even digit (half-even on v·10^places), with
/// exactly that many decimals: RoundText(2.5, 0) = "2", RoundText(7, 3) = "7.000". Places outside
/// 0..6 show a message and give nullopt.
std::optional<std::string> RoundText(double v, int places, UserPort& sink);
/// RoundText(v, places) for places the caller knows to lie in 0..6, so no message can arise.
std::string RoundTo(double v, int places);
/// The number RoundText writes: v rounded half-even to `places` (0..6) decimals.
double RoundHalfEven(double v, int places);

/// The result of ConvertAngle: a number (modes 1, 2, 4) or a text (modes 0, 3, 5, 6).
using AngleValue = std::variant<double, std::string>;

/// Angle conversions by mode: 0 D.MMSS → angle text; 1 D.MMSS → radians; 2 decimal degrees →
/// D.MMSS; 3 decimal degrees → angle text; 4 radians → D.MMSS; 5 angle text → D.MMSS text with six
/// decimals; 6 radians → angle text. Another mode shows a message and gives nullopt.
/// The text overload reads the value's leading number in modes other than 5; the number overload
/// takes the number's general form as the text in mode 5.
std::optional<AngleValue> ConvertAngle(double value, int mode, UserPort& sink);
std::optional<AngleValue> ConvertAngle(std::string_view value, int mode, UserPort& sink);

// The modes one by one, for callers that know theirs.
std::string DmsToAngleText(double dmmss); ///< mode 0
double DmsToRadians(double dmmss); ///< mode 1
double DegreesToDms(double degrees); ///< mode 2
std::string DegreesToAngleText(double degrees); ///< mode 3
double RadiansToDms(double radians); ///< mode 4
std::string AngleTextToDmsText(std::string_view angleText); ///< mode 5
std::string RadiansToAngleText(double radians); ///< mode 6

/// Whole-degree snap of computed azimuths: decimal degrees within 1.38e-6° (0.004968″) below the
/// next whole degree become that degree, so a bearing is not shown as 44°59′60.00″.
double SnapWholeDegree(double degrees);

/// Distance and azimuth from point 1 to point 2 (X north, Y east, azimuth clockwise from north).
struct BearingResult {
    double distance = 0; ///< metres
    double azimuthRad = 0; ///< radians, before the whole-degree snap
    double azimuthDeg = 0; ///< decimal degrees, after the snap
    double azimuthDms = 0; ///< D.MMSS
    std::string azimuthText; ///< DDD°MM′SS.SS″
};
BearingResult DistanceAzimuth(double x1, double y1, double x2, double y2);
/// The azimuth (radians, before the snap) of the difference dX = X2 − X1, dY = Y2 − Y1 by the
/// quadrant rule of DistanceAzimuth, for callers that need only the number.
double AzimuthOfDifference(double dx, double dy);

// ---- Numeric helpers ---------------------------------------------------------------------------

/// X + distance·cos(angle) for selector 1, Y + distance·sin(angle) for 2; another selector shows
/// a message and gives 0. Angle in radians.
double PolarCoordinate(double x, double y, double distance, double angleRad, int selector, UserPort& sink);

/// Arcsine in radians through arctangents; 0 outside [-1, 1].
double ArcSine(double x);

double MaxOf(double a, double b); ///< a when a > b, else b
double MinOf(double a, double b); ///< a when a < b, else b
int SignOf(double x); ///< 1, -1 or 0

/// One step towards [0, 2pi) / [0, 360): subtracts or adds a full turn once (15 stays above 2pi).
double WrapRadians(double angleRad);
double WrapDegrees(double angleDeg);

/// The characters "-", ".", "/" and "0"–"9" of the text, in order (empty when none).
std::string NumericChars(std::string_view text);

/// Characters (not bytes) of a UTF-8 text: what a label's length in characters counts.
std::size_t CharacterCount(std::string_view text);

// ---- Key filters of numeric boxes ------------------------------------------------------------

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;

/// Accepts (returns the code) "0"–"9", ".", "+", "-", backspace and Enter; refuses others (0).
int FilterSignedNumberKey(int keyCode);
/// Accepts "0"–"9", ".", backspace and Enter; refuses others (0).
int FilterNumberKey(int keyCode);

} // namespace qv::engine
