#include "files/gbk.h"
#include "files/number_reading.h"

#include <gtest/gtest.h>

namespace qv::files {
namespace {

TEST(Gbk, ChineseRoundTripsByteExactly)
{
    const std::string text = "平曲线参数，K12+345.678 〇△";
    const GbkEncoding encoded = Utf8ToGbk(text);
    ASSERT_TRUE(encoded.ok);
    // 平 is C6 BD in GBK.
    EXPECT_EQ(encoded.bytes.substr(0, 2), "\xC6\xBD");
    const GbkDecoding decoded = GbkToUtf8(encoded.bytes);
    EXPECT_EQ(decoded.utf8, text);
    EXPECT_EQ(decoded.invalidBytes, 0u);
}

TEST(Gbk, EncodingStopsAtTheFirstCharacterGbkLacks)
{
    struct Case {
        const char* text;
        const char* bad;
        std::size_t offset;
    };
    const Case cases[] = {
        { "面积m²", "²", 7 }, { "体积㎥", "㎥", 6 }, { "ok😀x", "😀", 2 },
        { "a\xFF"
          "b",
            "\\xFF", 1 }, // not UTF-8 at all
        { "ab\xE5\xB9", "\\xE5", 2 }, // cut-off sequence at the end
    };
    for (const Case& c : cases) {
        const GbkEncoding encoded = Utf8ToGbk(c.text);
        EXPECT_FALSE(encoded.ok) << c.text;
        EXPECT_EQ(encoded.badCharacter, c.bad) << c.text;
        EXPECT_EQ(encoded.badOffset, c.offset) << c.text;
    }
    EXPECT_NE(UnencodableMessage("²").find("²"), std::string::npos);
}

TEST(Gbk, DecodingShowsInvalidBytesAndNulAsReplacement)
{
    // 0xFF is never GBK; 0x81 at the end is a cut-off lead byte; NUL is not text.
    const GbkDecoding decoded = GbkToUtf8(std::string("a\xFF"
                                                      "b\0c\xC6\xBD\x81",
        8));
    EXPECT_EQ(decoded.utf8, "a\uFFFDb\uFFFDc平\uFFFD");
    EXPECT_EQ(decoded.invalidBytes, 3u);
    EXPECT_EQ(GbkToUtf8("").utf8, "");
}

TEST(LeadingNumber, ReadsTheLeadingNumericPart)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        { "", 0 },
        { "abc", 0 },
        { ".", 0 },
        { "-", 0 },
        { "+", 0 },
        { "-.", 0 },
        { "12.5abc", 12.5 },
        { "  -.5", -0.5 },
        { "\t+3", 3 },
        { "5.", 5 },
        { ".25", 0.25 },
        { "1e3", 1000 },
        { "1E-2x", 0.01 },
        { "1e", 1 },
        { "1e+", 1 },
        { "2e-x", 2 },
        { "1 200", 1 },
        { "1,5", 1 },
        { "1.2.3", 1.2 },
        { "--1", 0 },
        { "0x10", 0 },
        { "3456789.123", 3456789.123 },
        { "-45.3015", -45.3015 },
        { "1e999", 0 },
        { "1e-999", 0 },
        { "123456789012345678901234567890", 1.2345678901234568e29 },
        { "１２", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';

    // Only a number too large for a double is told apart from the zero it reads as.
    for (const char* tooLarge : { "1e400", "-1e999", "0.001e312", "12345e305x" })
        EXPECT_TRUE(ReadLeadingNumber(tooLarge).tooLarge) << tooLarge;
    for (const char* fine : { "1e-999", "123e-400", "1e308", "1e", "0e99999", "abc" })
        EXPECT_FALSE(ReadLeadingNumber(fine).tooLarge) << fine;
}

TEST(Gbk, Utf8TextIsToldFromGbk)
{
    struct Case {
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        { "\xEF\xBB\xBF"
          "0,100,1,2,45,0,0\r\n",
            true }, // byte-order mark, ASCII after it
        { "点1,甲,100,200,3\r\n", true }, // UTF-8 without a mark
        { Utf8ToGbk("点1,甲,100,200,3\r\n").bytes, false }, { Utf8ToGbk("平曲线参数").bytes, false },
        { "0,100,1,2,45,0,0\r\n", false }, // plain ASCII is both
        { "a\xC3", false }, // cut off
        { "\xED\xA0\x80", false }, // a surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeUtf8(c.bytes), c.utf8) << c.bytes;
}

} // namespace
} // namespace qv::files
