/*
 * Converts between the UTF-8 text of the document and the bytes of DXF group values. Encoding
 * escapes control characters with carets first, then converts to GBK in one pass, falling back to
 * one character at a time so that each character GBK lacks becomes a \U+XXXX escape. EncodeText
 * then cuts the result to kMaxValueBytes between characters. Decoding undoes the layers in reverse
 * order: GBK to UTF-8, then the \U+ escapes, then the carets.
 */
#include "drawing/dxf_text.h"

#include "files/gbk.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace qv::drawing {

namespace {

// Pure ASCII is the same in GBK and UTF-8, so both directions skip the conversion when this holds;
// an empty string counts as ASCII.
bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// Decodes one UTF-8 code point at `i` and advances; a malformed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is
    // 4; a continuation byte or any other lead gives 0.
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A bad lead, or a sequence cut off by the end of the string, consumes one byte only, so the
    // next call starts at the following byte.
    if (length == 0 || i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead, e.g. 0x7F >> 2 = 0x1F for a 2-byte lead; C3 A9 gives
    // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        // Only the 10xxxxxx pattern of each continuation byte is checked; on a mismatch one byte
        // is consumed, as above.
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void AppendEscape(std::string& out, char32_t unit)
{
    char buffer[16];
    // Always four hex digits here, because callers pass BMP code points or surrogate halves, the
    // form DecodeEscapes reads back.
    std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(unit));
    out += buffer;
}

/// Control characters cannot stand in a group value: they are written as a caret and the
/// character 64 places on (CR as ^M), a caret itself as "^ ".
std::string EscapeControls(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // The caret is escaped too, so that a literal caret followed by a letter is not read back
        // as a control character.
        if (c == '^') {
            out += "^ ";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '^';
            // E.g. CR (0x0D) + 64 = 0x4D gives ^M, and TAB gives ^I.
            out += char(c + 64);
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeControls(std::string_view text)
{
    if (text.find('^') == std::string_view::npos)
        return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Accepts '@' to '_' (0x40 to 0x5F), exactly what EscapeControls produces for 0x00 to
        // 0x1F; a caret before anything else, or at the end, is kept as it is.
        if (text[i] == '^' && i + 1 < text.size()
            && (text[i + 1] == ' ' || (text[i + 1] >= '@' && text[i + 1] <= '_'))) {
            out += text[i + 1] == ' ' ? '^' : char(text[i + 1] - 64);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// Replaces \U+XXXX escapes (hex in either case, surrogate pairs joined) by the characters.
std::string DecodeEscapes(std::string_view text)
{
    if (text.find("\\U+") == std::string_view::npos && text.find("\\u+") == std::string_view::npos)
        return std::string(text);
    const auto hexAt = [&](std::size_t i, char32_t& value) {
        // An escape is exactly seven bytes: backslash, U or u, plus, then four hex digits;
        // anything shorter stays as text.
        if (i + 7 > text.size() || text[i] != '\\' || (text[i + 1] != 'U' && text[i + 1] != 'u') || text[i + 2] != '+')
            return false;
        unsigned v = 0;
        auto [end, ec] = std::from_chars(text.data() + i + 3, text.data() + i + 7, v, 16);
        if (ec != std::errc() || end != text.data() + i + 7)
            return false;
        value = v;
        return true;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t unit = 0;
        if (!hexAt(i, unit)) {
            out += text[i++];
            continue;
        }
        i += 7;
        char32_t low = 0;
        // A high surrogate is joined only with a directly following low one: D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired half is written as it stands.
        if (unit >= 0xD800 && unit < 0xDC00 && hexAt(i, low) && low >= 0xDC00 && low < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 7;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

/// UTF-8 to the file's GBK; a character GBK lacks becomes \U+XXXX (two escapes beyond the BMP).
std::string EncodeWhole(std::string_view text)
{
    // Carets come first, so that the caret bytes pass through the GBK conversion as ASCII.
    const std::string escaped = EscapeControls(text);
    const std::string_view utf8 = escaped;
    if (IsAscii(utf8))
        return escaped;
    files::GbkEncoding whole = files::Utf8ToGbk(utf8);
    if (whole.ok)
        return whole.bytes;
    std::string out;
    // Works one character at a time, so a missing character costs one escape rather than the whole
    // value; U+1F600 becomes \U+D83D\U+DE00.
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(utf8, i);
        files::GbkEncoding one = files::Utf8ToGbk(utf8.substr(start, i - start));
        if (one.ok) {
            out += one.bytes;
        } else if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendEscape(out, 0xD800 + (v >> 10));
            AppendEscape(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendEscape(out, cp);
        }
    }
    return out;
}

} // namespace

std::string EncodeText(std::string_view text)
{
    std::string encoded = EncodeWhole(text);
    // A short value keeps the one-pass result; only a longer value is rebuilt.
    if (encoded.size() <= kMaxValueBytes)
        return encoded;
    // Character by character, so that no GBK pair, escape or caret pair is cut in two.
    encoded.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        NextCodePoint(text, i);
        const std::string one = EncodeWhole(text.substr(start, i - start));
        // Stops at the first character that would not fit, so at most kMaxValueBytes bytes remain;
        // e.g. 300 ASCII letters keep their first 255.
        if (encoded.size() + one.size() > kMaxValueBytes)
            break;
        encoded += one;
    }
    return encoded;
}

std::string DecodeText(std::string_view bytes, bool gbk)
{
    // Only non-ASCII bytes from a GBK file need the conversion; everything else is already UTF-8.
    const std::string text = gbk && !IsAscii(bytes) ? files::GbkToUtf8(bytes).utf8 : std::string(bytes);
    return UnescapeControls(DecodeEscapes(text));
}

} // namespace qv::drawing
