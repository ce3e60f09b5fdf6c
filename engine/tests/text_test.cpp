/*
 * Tests for the engine's text and number helpers: station texts written and read back, half-even
 * and half-away-from-zero rounding, the general 15-digit form, the number-text checks, angle
 * conversions between D.MMSS, degrees, radians and °′″ texts, distance and azimuth, and the small
 * numeric and key filters. Rejected parameters are checked through a RecordingUserPort, which
 * holds each message as a title and text pair. Every other call gets a NullUserPort.
 */
#include "engine/text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace qv::engine {
namespace {

// Unwraps a text result. value() and std::get throw when the result is empty or holds a number,
// and gtest reports that as a test failure.
std::string Text(const std::optional<AngleValue>& v)
{
    return std::get<std::string>(v.value());
}
// Unwraps a numeric result, the counterpart of Text.
double Number(const std::optional<AngleValue>& v)
{
    return std::get<double>(v.value());
}

TEST(StationText, SignedWithDecimalsOnlyForFractions)
{
    struct Case {
        double station;
        const char* text;
    };
    // Three decimals appear only when the station has a fraction. A minus sign goes before the
    // prefix, and the metres are padded to three digits.
    const Case cases[] = {
        { 12345.678, "K12+345.678" },
        { 12345, "K12+345" },
        { 0, "K0+000" },
        { 7.5, "K0+007.500" },
        { -12.5, "-K0+012.500" },
        { -0.5, "-K0+000.500" },
        { 1000, "K1+000" },
        { 0.0004, "K0+000.000" },
        // The metres round up past 999 and are written as they come.
        { 999.9996, "K0+1000.000" },
        { 1999.9999, "K1+1000.000" },
        // 1234.5675 is a hair below its decimal tie in binary; half away from zero on the decimal value.
        { 1234.5675, "K1+234.568" },
        { 123456789.25, "K123456+789.250" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StationText(c.station, "K"), c.text) << c.station;
    // The text overload reads the leading number, so the trailing 米 is ignored and only the prefix
    // changes.
    EXPECT_EQ(StationText(std::string_view("12345.678米"), "DK"), "DK12+345.678");
    EXPECT_EQ(StationText(std::string_view(""), "K"), "K0+000");
}

TEST(StationText, FixedIsTheAbsoluteValueWithThreeDecimals)
{
    EXPECT_EQ(StationTextFixed(12345, "K"), "K12+345.000");
    // The fixed form drops the sign and always writes three decimals.
    EXPECT_EQ(StationTextFixed(-12.5, "K"), "K0+012.500");
    EXPECT_EQ(StationTextFixed(-0.5, "K"), "K0+000.500");
    EXPECT_EQ(StationTextFixed(999.9996, "ZK"), "ZK0+1000.000");
}

// A station text read back: km·1000 + metres with the sign of the text, so metres written as 1000
// (rounded up) count once, and every text that reads as its digits keeps that value.
TEST(StationText, ReadBackAsKilometresAndMetres)
{
    struct Case {
        const char* text;
        double station;
    };
    const Case cases[] = {
        { "K1+1000.000", 2000 },
        { "K0+1000.000", 1000 },
        { "-K0+050.000", -50 },
        { "-K1+200", -1200 },
        { "K12+345.678", 12345.678 },
        { "DK0+007.500", 7.5 },
        { "1345.5", 1345.5 },
        { "-20", -20 },
        { "", 0 },
        { "K", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StationValue(c.text), c.station) << c.text;
    // Written with three decimals and read back, each station lands within half of the last
    // written decimal.
    for (const double station : { 0.0, 12345.678, -12.5, 999.9996, 1999.9996, -1999.9996 })
        EXPECT_NEAR(StationValue(StationText(station, "K")), station, 0.0005) << station;
}

TEST(RoundText, HalfToEvenWithExactlyThePlaces)
{
    struct Case {
        double v;
        int places;
        const char* text;
    };
    // nearbyint breaks ties toward the even neighbour. 0.125·100 = 12.5 exactly gives 12, and
    // 0.375·100 = 37.5 gives 38. −0.001·100 rounds to −0, which is written without a minus sign.
    const Case cases[] = {
        { 2.5, 0, "2" }, { 3.5, 0, "4" }, { -2.5, 0, "-2" }, { -1.5, 0, "-2" }, { 1.23456, 4, "1.2346" },
        { 7, 3, "7.000" }, { 0.125, 2, "0.12" }, { 0.375, 2, "0.38" }, { -0.001, 2, "0.00" },
        { 123.456, 6, "123.456000" }, { 0.5, 1, "0.5" }, { 1000000.5, 0, "1000000" }, { -0.25, 1, "-0.2" },
        { 1.005, 2, "1.00" }, // 1.005·100 is 100.49999… in binary
    };
    NullUserPort sink;
    for (const Case& c : cases)
        EXPECT_EQ(RoundText(c.v, c.places, sink), c.text) << c.v << " " << c.places;
}

TEST(RoundText, PlacesOutsideZeroToSixGiveEmptyAndOneMessage)
{
    // Both neighbours of the valid range 0..6 are refused.
    for (const int places : { -1, 7 }) {
        RecordingUserPort sink;
        EXPECT_EQ(RoundText(1.5, places, sink), std::nullopt);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].first, "提示");
        EXPECT_EQ(sink.messages[0].second, "保留位数及格式参数只能是0，1，2，3，4，5，6！");
    }
}

TEST(NumberText, PatternsRoundHalfAwayFromZero)
{
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    };
    // These patterns round the 15-digit decimal form of the value half away from zero. 2.0005 is a
    // hair below its tie in binary, but it is written as 2.00050000000000, so it rounds up to
    // 2.001. A carry widens the integer part past the pattern: 999.9996 becomes 1000.000.
    const Case cases[] = {
        { 2.0005, "0.000", "2.001" },
        { -2.0005, "0.000", "-2.001" },
        { 45.3015, "000.000000", "045.301500" },
        { 5.5, "00.0", "05.5" },
        { 0.5, "000", "001" },
        { 2.5, "0", "3" },
        { -2.5, "0", "-3" },
        { -0.0004, "0.000", "0.000" },
        { 999.9996, "000.000", "1000.000" },
        { 12.345, "00.00", "12.35" },
        { 3456789.12345, "0.0000", "3456789.1235" },
        { 1e20, "0.00", "100000000000000000000.00" },
        { 0.000049, "0.0000", "0.0000" },
        { 0.00005, "0.0000", "0.0001" },
        { 59.995, "00.00", "60.00" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatternText(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
    // Three integer digits and two decimals: 5.5 becomes 005.50.
    EXPECT_EQ(FixedText(5.5, 3, 2), "005.50");
}

TEST(NumberText, GeneralFormHasFifteenDigitsAndNoTrailingZeros)
{
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        { 0, "0" },
        { -0.0, "0" },
        { -2, "-2" },
        { 1.5, "1.5" },
        { 0.1 + 0.2, "0.3" },
        { 100, "100" },
        { 1e20, "100000000000000000000" },
        { 1.5e-7, "0.00000015" },
        { 123456789012345.6, "123456789012346" },
        { 1.0 / 3, "0.333333333333333" },
        { 3456789.123, "3456789.123" },
        { -45.3015, "-45.3015" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeneralNumberText(c.v), c.text) << c.v;
}

TEST(NumberText, RoundedGeneralFormNeverShowsMinusZeroOrAnExponent)
{
    // −0.00001·10⁴ rounds to −0, and the zero is written as "0".
    EXPECT_EQ(RoundedNumberText(-0.00001, 4), "0");
    EXPECT_EQ(RoundedNumberText(0.000001, 6), "0.000001");
    EXPECT_EQ(RoundedNumberText(-3000.0000004, 6), "-3000");
    EXPECT_EQ(RoundedNumberText(1234.56785, 4), "1234.5678");
    // RoundTo keeps the requested places: 0.0000, where RoundedNumberText writes 0.
    EXPECT_EQ(RoundTo(-0.00001, 4), "0.0000");
}

TEST(NumberText, WholeTextIsOneNumber)
{
    // A sign, a point with digits on either side and an exponent are all accepted, and spaces
    // around the number are ignored.
    for (const char* number : { "12", "-0.5", "+.5", "5.", " 3 ", "1e3", "2.5E-2" })
        EXPECT_TRUE(IsNumberText(number)) << number;
    // Each of these fails one rule: no digit, a second point, something left over after the
    // number, or an exponent with no digits.
    for (const char* other : { "", " ", "1.2.3", "-", ".", "12a", "1e", "1+2", "--1" })
        EXPECT_FALSE(IsNumberText(other)) << other;
}

TEST(NumberText, ReadingTakesTheLeadingNumber)
{
    EXPECT_EQ(NumericValue("12.5m"), 12.5);
    EXPECT_EQ(NumericValue(""), 0);
    EXPECT_EQ(NumericValue("abc"), 0);
    // Int floors, so −1.2 becomes −2, not −1.
    EXPECT_EQ(Int(-1.2), -2);
    EXPECT_EQ(Int(1.8), 1);
}

TEST(ConvertAngle, ModesAsDocumented)
{
    NullUserPort sink;
    // Mode 1 reads 90 as D.MMSS 90°00′00″ and returns π/2 in radians.
    EXPECT_EQ(Number(ConvertAngle(90, 1, sink)), 1.570796326794895);
    EXPECT_DOUBLE_EQ(Number(ConvertAngle(12.3015, 1, sink)), (12 + 30.0 / 60 + 15.0 / 3600) * kPi / 180);
    // Mode 2 converts decimal degrees to D.MMSS. 0.508333333·60 = 30.49999998 gives 30 minutes and
    // 29.9999988 seconds, which round to 30.00, so the result is 12.303.
    EXPECT_DOUBLE_EQ(Number(ConvertAngle(12.508333333, 2, sink)), 12.303);
    EXPECT_EQ(Text(ConvertAngle(12.508333333, 3, sink)), "012°30′30.00″");
    EXPECT_EQ(Text(ConvertAngle(0, 0, sink)), "000°00′00.00″");
    EXPECT_EQ(Text(ConvertAngle(12.301525, 0, sink)), "012°30′15.25″");
    // 359.99999° is 59 minutes and 60·0.9994 = 59.964 seconds, written as 59.96.
    EXPECT_EQ(Text(ConvertAngle(359.99999, 3, sink)), "359°59′59.96″");
    EXPECT_EQ(Text(ConvertAngle(5.5, 3, sink)), "005°30′00.00″");
    EXPECT_DOUBLE_EQ(Number(ConvertAngle(kPi / 4, 4, sink)), 45);
    EXPECT_EQ(Text(ConvertAngle(kHalfPi, 6, sink)), "090°00′00.00″");
    // Mode 5 keeps only the digits, signs and points of the text, then divides by 10000:
    // 1234512.34 becomes 123.451234.
    EXPECT_EQ(Text(ConvertAngle(std::string_view("123°45′12.34″"), 5, sink)), "123.451234");
    EXPECT_EQ(Text(ConvertAngle(std::string_view(""), 5, sink)), "0.000000");
    // "-12°30′" reduces to −1230, which is −0.123000.
    EXPECT_EQ(Text(ConvertAngle(std::string_view("-12°30′"), 5, sink)), "-0.123000");
    EXPECT_EQ(Text(ConvertAngle(1234512.34, 5, sink)), "123.451234");
    // Outside mode 5, the text overload reads the leading number, so "12.3015" is taken as D.MMSS
    // 12°30′15″.
    EXPECT_EQ(Text(ConvertAngle(std::string_view("12.3015"), 0, sink)), "012°30′15.00″");
}

TEST(ConvertAngle, OtherModesGiveEmptyAndOneMessage)
{
    // Both neighbours of the valid modes are refused.
    for (const int mode : { -1, 7 }) {
        RecordingUserPort sink;
        EXPECT_EQ(ConvertAngle(1.0, mode, sink), std::nullopt);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].first, "提示");
        EXPECT_EQ(sink.messages[0].second,
            "输出参数只能是0，1，2，3，4，5！0代表D.MS角转换°′″，1代表D.MS角转换弧度制，2代表角度转换D.MS格式，"
            "3代表角度转换°′″格式，4代表弧度转换D.MS格式，5代表°′″转换D.MS格式，6代表弧度转换°′″格式");
    }
}

// In binary, 100·f lands a hair under the whole minutes for about half of all whole-minute inputs
// (0.29 → 28.999…); every whole minute must read back as itself with 0 seconds.
TEST(ConvertAngle, WholeMinutesReadAsTyped)
{
    EXPECT_EQ(DmsToAngleText(0.29), "000°29′00.00″");
    EXPECT_EQ(DmsToAngleText(45.3), "045°30′00.00″");
    EXPECT_DOUBLE_EQ(DmsToRadians(0.29), 29.0 / 60 * kPi / 180);
    // Sweeps each whole minute for several degrees, so minutes that land just under a whole number
    // in binary are all covered.
    for (const double degrees : { 0.0, 1.0, 45.0, 123.0, 359.0 }) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            const double dmmss = degrees + minutes / 100.0;
            const std::string expected = FixedText(degrees, 3, 0) + "°" + FixedText(minutes, 2, 0) + "′00.00″";
            EXPECT_EQ(DmsToAngleText(dmmss), expected) << dmmss;
            const double radians = (degrees + minutes / 60.0) * kPi / 180;
            EXPECT_NEAR(DmsToRadians(dmmss), radians, 1e-12) << dmmss;
        }
    }
}

// Seconds rounding up to 60.00 stay 60.00: texts and D.MMSS numbers the files already hold use it.
TEST(ConvertAngle, SecondsRoundingToSixtyAreKept)
{
    EXPECT_EQ(DmsToAngleText(12.305999999), "012°30′60.00″");
    EXPECT_EQ(DegreesToAngleText(10.1), "010°05′60.00″");
    EXPECT_DOUBLE_EQ(DegreesToDms(10.1), 10.056);
}

TEST(DistanceAzimuth, QuadrantsAxesAndSnap)
{
    struct Case {
        double x2, y2;
        double distance, rad, deg;
        const char* text;
    };
    // Each point is seen from the origin. The azimuth is measured from +x toward +y and lies in
    // [0°, 360°). Whole degrees in D.MMSS equal the degrees themselves.
    const Case cases[] = {
        { 0, 10, 10, kHalfPi, 90, "090°00′00.00″" },
        { -10, 0, 10, kPi, 180, "180°00′00.00″" },
        { 0, -5, 5, kThreeHalfPi, 270, "270°00′00.00″" },
        { 3, 0, 3, 0, 0, "000°00′00.00″" },
        { 0, 0, 0, 0, 0, "000°00′00.00″" },
        { 10, -10, std::sqrt(200.0), kTwoPi - std::atan(1.0), 315, "315°00′00.00″" },
        { -10, -10, std::sqrt(200.0), kPi + std::atan(1.0), 225, "225°00′00.00″" },
        { -10, 10, std::sqrt(200.0), kPi - std::atan(1.0), 135, "135°00′00.00″" },
    };
    for (const Case& c : cases) {
        const BearingResult b = DistanceAzimuth(0, 0, c.x2, c.y2);
        EXPECT_DOUBLE_EQ(b.distance, c.distance) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(b.azimuthRad, c.rad) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(b.azimuthDeg, c.deg) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(b.azimuthDms, c.deg) << c.x2 << "," << c.y2;
        EXPECT_EQ(b.azimuthText, c.text) << c.x2 << "," << c.y2;
    }
    // A bearing of 44.9999995° is snapped to 45 (the radians are kept as computed).
    const double rad = 44.9999995 * kPi / 180;
    const BearingResult b = DistanceAzimuth(100, 200, 100 + 50 * std::cos(rad), 200 + 50 * std::sin(rad));
    EXPECT_EQ(b.azimuthDeg, 45);
    EXPECT_EQ(b.azimuthText, "045°00′00.00″");
    EXPECT_NEAR(b.azimuthRad, rad, 1e-12);
    // The fraction 0.99999 plus the snap tolerance is still below 1, so the value is kept.
    EXPECT_EQ(SnapWholeDegree(44.99999), 44.99999);
    // Int(−0.0000001) is −1 and the fraction 0.9999999 reaches the tolerance, so the result is −1
    // + 1 = 0.
    EXPECT_EQ(SnapWholeDegree(-0.0000001), 0);
}

TEST(NumericHelpers, PolarArcSineWrapsAndSigns)
{
    RecordingUserPort sink;
    // Selector 1 gives x + d·cos: 1 + 10·1 = 11.
    EXPECT_DOUBLE_EQ(PolarCoordinate(1, 2, 10, 0, 1, sink), 11);
    EXPECT_DOUBLE_EQ(PolarCoordinate(1, 2, 10, kHalfPi, 2, sink), 12);
    EXPECT_TRUE(sink.messages.empty());
    // Any selector other than 1 or 2 returns 0 and sends one message.
    EXPECT_EQ(PolarCoordinate(1, 2, 10, 0, 3, sink), 0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].second, "选择参数I只能是1或2，1代表X坐标，2代表Y坐标！");

    for (const double x : { -1.0, -0.7, -0.5, 0.0, 0.3, 0.5, 0.8, 1.0 })
        EXPECT_NEAR(ArcSine(x), std::asin(x), 1e-14) << x;
    // Arguments outside [−1, 1] return 0 rather than NaN.
    EXPECT_EQ(ArcSine(1.5), 0);
    EXPECT_EQ(ArcSine(-2), 0);

    EXPECT_EQ(WrapDegrees(-10), 350);
    // Only one turn is removed: 725 becomes 365.
    EXPECT_EQ(WrapDegrees(725), 365);
    EXPECT_EQ(WrapDegrees(360), 0);
    EXPECT_EQ(WrapRadians(15), 15 - kTwoPi);
    EXPECT_EQ(WrapRadians(-1), -1 + kTwoPi);
    EXPECT_EQ(WrapRadians(1), 1);
    EXPECT_EQ(MaxOf(1, 2), 2);
    EXPECT_EQ(MinOf(1, 2), 1);
    EXPECT_EQ(SignOf(-3), -1);
    EXPECT_EQ(SignOf(0), 0);
    EXPECT_EQ(SignOf(0.1), 1);
}

TEST(NumericHelpers, NumericCharsAndKeyFilters)
{
    EXPECT_EQ(NumericChars("123°45′12.34″"), "1234512.34");
    // Only the bytes from '-' to '9' are kept: '-', '.', '/' and the digits.
    EXPECT_EQ(NumericChars("a-b/c.d9+e,"), "-/.9");
    EXPECT_EQ(NumericChars("平曲线"), "");
    EXPECT_EQ(CharacterCount("K0+500.000"), 10u);
    // Counts characters rather than bytes: 桥 and ° are multi-byte but count one each, giving 6.
    EXPECT_EQ(CharacterCount("桥K1+2°"), 6u);
    EXPECT_EQ(CharacterCount(""), 0u);

    struct Key {
        int code;
        bool signedAccepts;
        bool plainAccepts;
    };
    // The signed filter also takes + and −. Both filters return the code when they accept it and 0
    // otherwise. 0x5E73 is a code above the ASCII range.
    const Key keys[] = {
        { '0', true, true },
        { '9', true, true },
        { '.', true, true },
        { 8, true, true },
        { 13, true, true },
        { '+', true, false },
        { '-', true, false },
        { 'a', false, false },
        { ',', false, false },
        { ' ', false, false },
        { '/', false, false },
        { 0x5E73, false, false },
    };
    for (const Key& k : keys) {
        EXPECT_EQ(FilterSignedNumberKey(k.code), k.signedAccepts ? k.code : 0) << k.code;
        EXPECT_EQ(FilterNumberKey(k.code), k.plainAccepts ? k.code : 0) << k.code;
    }
}

} // namespace
} // namespace qv::engine
