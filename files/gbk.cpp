/*
 * Converts text between UTF-8 and GBK through iconv and tells UTF-8 bytes from GBK ones. Converter
 * owns one iconv descriptor, and its Run feeds input through a fixed buffer, leaving the position
 * where iconv stopped. Utf8ToGbk stops at that position and names the offending character.
 * GbkToUtf8 instead replaces one byte there with U+FFFD and resumes. LooksLikeUtf8 is a separate
 * strict UTF-8 check that does not use iconv.
 */
#include "files/gbk.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace qv::files {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// One iconv conversion descriptor, closed on every path.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) { }
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of in[pos..] as it can into out; returns iconv's errno (0 when all done).
    int Run(std::string_view in, std::size_t& pos, std::string& out)
    {
        char buffer[4096];
        while (pos < in.size()) {
            char* src = const_cast<char*>(in.data() + pos);
            std::size_t srcLeft = in.size() - pos;
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            pos = in.size() - srcLeft;
            // The buffer is appended to out after every call, so E2BIG (buffer full) only means
            // another round. Any other error ends the loop with pos on the first byte iconv could
            // not take, even after a partial conversion.
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 sequence starting with `lead` (1 for a byte that cannot start one).
std::size_t Utf8Length(unsigned char lead)
{
    // Only the lead byte is judged: 0xE4 gives 3, a continuation byte 0x80–0xBF or 0xC0/0xC1 gives
    // 1, and 0xF5 and above give 1.
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

std::string HexByte(unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

} // namespace

GbkEncoding Utf8ToGbk(std::string_view utf8)
{
    GbkEncoding result;
    Converter converter("GBK", "UTF-8");
    if (!converter.valid()) {
        // Without a converter nothing is encoded; ok stays false and the placeholder stands as the
        // bad character.
        result.badCharacter = "(GBK)";
        return result;
    }
    std::size_t pos = 0;
    const int error = converter.Run(utf8, pos, result.bytes);
    if (error == 0) {
        result.ok = true;
        return result;
    }
    // EILSEQ: a character GBK lacks or bytes that are not UTF-8; EINVAL: a cut-off sequence.
    result.badOffset = pos;
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const std::size_t length = Utf8Length(lead);
    // The bad character is quoted as text only when the lead and all its continuation bytes form a
    // complete sequence. A lone 0xE4 at the end gives "\xE4" instead, so no broken UTF-8 reaches
    // the user's message.
    bool wellFormed = length > 1 && pos + length <= utf8.size();
    for (std::size_t i = 1; wellFormed && i < length; ++i)
        wellFormed = (static_cast<unsigned char>(utf8[pos + i]) & 0xC0) == 0x80;
    result.badCharacter = wellFormed ? std::string(utf8.substr(pos, length)) : HexByte(lead);
    return result;
}

GbkDecoding GbkToUtf8(std::string_view gbk)
{
    GbkDecoding result;
    // Reserves 1.5 times the input, since a two-byte GBK Chinese character becomes three UTF-8
    // bytes.
    result.utf8.reserve(gbk.size() + gbk.size() / 2);
    Converter converter("UTF-8", "GBK");
    if (!converter.valid()) {
        result.invalidBytes = gbk.size();
        return result;
    }
    std::size_t start = 0;
    while (start < gbk.size()) {
        // NUL is not text: convert up to it, then show it as U+FFFD.
        std::size_t end = gbk.find('\0', start);
        if (end == std::string_view::npos)
            end = gbk.size();
        const std::string_view piece = gbk.substr(start, end - start);
        std::size_t pos = 0;
        // Each failure costs exactly one byte: it is replaced, counted and skipped, and conversion
        // resumes right after it, so the loop always advances.
        while (converter.Run(piece, pos, result.utf8) != 0) {
            result.utf8 += kReplacement;
            ++result.invalidBytes;
            ++pos;
        }
        if (end < gbk.size()) {
            result.utf8 += kReplacement;
            ++result.invalidBytes;
        }
        start = end + 1;
    }
    return result;
}

std::string UnencodableMessage(std::string_view badCharacter)
{
    return "字符“" + std::string(badCharacter) + "”不能保存到文本文件中，请改用其他字符！";
}

bool LooksLikeUtf8(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return true;
    // Set by any valid multi-byte sequence; all-ASCII input therefore returns false, as it reads
    // the same in GBK.
    bool multiByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length; overlong forms, surrogates and values past U+10FFFF are refused.
        std::size_t length = 0;
        // The second byte's bounds shut out overlong forms (E0 needs A0–BF, F0 needs 90–BF),
        // surrogates (ED needs 80–9F) and code points past U+10FFFF (F4 needs 80–8F); later bytes
        // need 80–BF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
                return false;
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
}

} // namespace qv::files
