/*
 * Converts a Document to and from DXF text. Writing builds the whole file in memory:
 * DocumentWriter gives out handles above the document's handle seed, then writes the HEADER,
 * TABLES, BLOCKS, ENTITIES and OBJECTS sections through StringWriter, which formats each group and
 * turns UTF-8 text into GBK bytes with \U+XXXX and caret escapes. WriteDxfFile then stores that
 * text through a temporary file. Reading loads the whole file, and ScanRaw checks that it ends in
 * "0 EOF" and collects the code page, the dimension styles and the hatch flags. DocumentReader
 * then builds the Document from dxflib's callbacks, and Finish applies what needs every table to
 * be read first.
 */
#include "drawing/dxf.h"

#include "files/gbk.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <system_error>

namespace qv::drawing {

namespace {

// Written as $DWGCODEPAGE. On reading, this name (in either case) or a missing code page makes
// DocumentReader decode text as GBK.
constexpr std::string_view kCodePage = "ANSI_936";
/// Registered application name of the values the DXF format has no group code for.
constexpr std::string_view kAppName = "QUORVANE";
// Group 370 gets this value for a layer whose lineweight is empty. addLayer turns every negative
// width back into an empty lineweight, so such a layer reads back the same.
constexpr int kLineweightDefault = -3; ///< DXF lineweight: the application's default
// The document keeps angles in radians and DXF files hold degrees. The writer multiplies by this
// constant and the reader divides by it, e.g. π/2 is written as 90.
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// Header variables written from the document's own state or with a fixed group code.
constexpr std::string_view kVariableLineweightDisplay = "LWDISPLAY";

// True for empty text as well. EncodeText and Decode use it to skip GBK conversion when every byte
// is below 0x80.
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
    // 4. A continuation byte or any other lead gives 0, and so does a sequence cut off by the end
    // of the text; either way exactly one byte is consumed.
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte; for a two-byte sequence 0x7F >> 2 = 0x1F.
    // For example, C3 A9 gives 0xC3 & 0x1F = 3, and the loop then gives (3 << 6) | 0x29 = 0xE9.
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        // On a bad continuation byte only the lead byte is consumed, so the next call starts again
        // at the byte that follows it.
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

// Encodes one code point as one to four UTF-8 bytes, the inverse of NextCodePoint. DecodeEscapes
// uses it to emit the characters that escapes stand for.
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
    // Writes at least four uppercase hex digits, e.g. 0xABCD becomes "\U+ABCD". DecodeEscapes
    // reads exactly four digits, which is why EncodeText splits code points above 0xFFFF into
    // surrogate pairs.
    std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(unit));
    out += buffer;
}

/// Control characters cannot stand in a group value: they are written as a caret and the
/// character 64 places on (CR as ^M), a caret itself as "^ ".
std::string EscapeControls(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Examples: "a^b" becomes "a^ b", a tab (9) becomes "^I" and CR (13) becomes "^M". Bytes
        // from 0x80 up are left alone, so UTF-8 sequences pass through unchanged.
        if (c == '^') {
            out += "^ ";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '^';
            out += char(c + 64);
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeControls(std::string_view text)
{
    // Text without a caret needs no work and is returned as a copy.
    if (text.find('^') == std::string_view::npos)
        return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A caret is only an escape when a space or a character from '@' to '_' follows it, so
        // "^J" gives LF (10) and "^a" stays as it is. A caret at the very end is kept too.
        if (text[i] == '^' && i + 1 < text.size() && (text[i + 1] == ' ' || (text[i + 1] >= '@' && text[i + 1] <= '_'))) {
            out += text[i + 1] == ' ' ? '^' : char(text[i + 1] - 64);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// UTF-8 to the file's GBK; a character GBK lacks becomes \U+XXXX (two escapes beyond the BMP).
std::string EncodeText(std::string_view text)
{
    // Controls are escaped before GBK conversion, so the escape characters are ASCII and cannot
    // make the conversion fail.
    const std::string escaped = EscapeControls(text);
    const std::string_view utf8 = escaped;
    // ASCII bytes are already valid GBK, so text that is all ASCII after escaping goes out
    // unchanged.
    if (IsAscii(utf8))
        return escaped;
    // The whole string is tried first. Only when some character has no GBK form does the slower
    // walk below convert it one code point at a time.
    files::GbkEncoding whole = files::Utf8ToGbk(utf8);
    if (whole.ok)
        return whole.bytes;
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(utf8, i);
        // The UTF-8 bytes of this one code point run from `start` to the advanced `i`, so each
        // character is converted on its own.
        files::GbkEncoding one = files::Utf8ToGbk(utf8.substr(start, i - start));
        if (one.ok) {
            out += one.bytes;
        } else if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendEscape(out, 0xD800 + (v >> 10));
            AppendEscape(out, 0xDC00 + (v & 0x3FF));
        } else {
            // This also covers malformed bytes, which NextCodePoint reports as U+FFFD, so they are
            // written as "\U+FFFD".
            AppendEscape(out, cp);
        }
    }
    return out;
}

/// Replaces \U+XXXX escapes (hex in either case, surrogate pairs joined) by the characters.
std::string DecodeEscapes(std::string_view text)
{
    // Text with no escape marker in either case is returned as a copy.
    if (text.find("\\U+") == std::string_view::npos && text.find("\\u+") == std::string_view::npos)
        return std::string(text);
    const auto hexAt = [&](std::size_t i, char32_t& value) {
        // An escape needs exactly seven characters: a backslash, U or u, a plus sign and four hex
        // digits. Anything shorter at the end of the text is copied literally.
        if (i + 7 > text.size() || text[i] != '\\' || (text[i + 1] != 'U' && text[i + 1] != 'u') || text[i + 2] != '+')
            return false;
        unsigned v = 0;
        auto [end, ec] = std::from_chars(text.data() + i + 3, text.data() + i + 7, v, 16);
        // All four characters must be hex digits; otherwise the backslash is copied as an ordinary
        // character and the scan goes on at the next byte.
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
        // A high surrogate directly followed by a low-surrogate escape is joined into one code
        // point. For example, D840 then DC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000, the
        // inverse of EncodeText.
        if (unit >= 0xD800 && unit < 0xDC00 && hexAt(i, low) && low >= 0xDC00 && low < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 7;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

// Uppercase hex without leading zeros: 0x2F becomes "2F" and 0 becomes "0". The 0 is used as the
// owner (330) of tables and of the root dictionary.
std::string HexHandle(Handle handle)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(handle));
    return buffer;
}

/// Group codes and values into a string, through dxflib's writer interface.
class StringWriter final : public DL_Writer {
public:
    // The version passed to DL_Writer matches the "AC1015" that Header writes as $ACADVER.
    StringWriter()
        : DL_Writer(DL_Codes::AC1015)
    {
    }

    void dxfReal(int gc, double value) const override
    {
        // Without this step, to_chars would write negative zero as "-0" and a NaN as "nan".
        if (value == 0 || !std::isfinite(value))
            value = 0; // no "-0", no "nan" in the file
        char buffer[400];
        // Fixed notation with no precision gives the shortest digits that read back as the same
        // double, e.g. 2.5 gives "2.5" and 1e-7 gives "0.0000001". The 400-byte buffer leaves room
        // for the longest fixed double, and snprintf is used only if to_chars still fails.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        if (ec != std::errc())
            end = buffer + std::snprintf(buffer, sizeof buffer, "%.17g", value);
        Code(gc);
        m_out.append(buffer, end);
        m_out += '\n';
    }
    void dxfInt(int gc, int value) const override
    {
        Code(gc);
        m_out += std::to_string(value);
        m_out += '\n';
    }
    // The int is reinterpreted as unsigned before it is turned into hex, so a negative value does
    // not get a minus sign.
    void dxfHex(int gc, int value) const override { dxfString(gc, HexHandle(static_cast<unsigned>(value))); }
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value)); }
    void dxfString(int gc, const std::string& value) const override
    {
        Code(gc);
        m_out += value;
        m_out += '\n';
    }

    // Names, typefaces and text typed by the user go through Text and so through EncodeText. Fixed
    // ASCII keywords are written with dxfString directly.
    void Text(int gc, std::string_view utf8) const { dxfString(gc, EncodeText(utf8)); }
    void HandleValue(int gc, Handle handle) const { dxfString(gc, HexHandle(handle)); }
    // Writes x, y and z under the codes gc, gc + 10 and gc + 20, e.g. 10/20/30 or 11/21/31. Point2
    // writes only the first two.
    void Point(int gc, double x, double y, double z) const
    {
        dxfReal(gc, x);
        dxfReal(gc + 10, y);
        dxfReal(gc + 20, z);
    }
    void Point2(int gc, double x, double y) const
    {
        dxfReal(gc, x);
        dxfReal(gc + 10, y);
    }
    const std::string& Result() const { return m_out; }

private:
    // The code is right-aligned in three places, so 0 is written as "  0" and 1001 as "1001".
    // GroupCursor::Next strips the leading blanks again.
    void Code(int gc) const
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%3d\n", gc);
        m_out += buffer;
    }
    // It is mutable because DL_Writer declares its output methods const while they still have to
    // append here.
    mutable std::string m_out;
};

double Degrees(double radians) { return radians * kDegreesPerRadian; }
double Radians(double degrees) { return degrees / kDegreesPerRadian; }

/// DXF horizontal (72) and vertical (73) justification of an alignment code.
std::pair<int, int> Justification(TextAlignment alignment)
{
    // Left to Fit use the same numbers as the DXF horizontal justification and have no vertical
    // justification, e.g. Middle (4) gives {4, 0}.
    const int code = static_cast<int>(alignment);
    if (code <= static_cast<int>(TextAlignment::Fit))
        return { code, 0 };
    // TopLeft … BottomRight: three rows (top 3, middle 2, bottom 1) of left, centre, right.
    const int row = (code - static_cast<int>(TextAlignment::TopLeft)) / 3;
    // Worked examples: TopCenter (7) is offset 1, which gives row 0 and column 1, so {1, 3}.
    // BottomRight (14) is offset 8, which gives row 2 and column 2, so {2, 1}.
    const int column = (code - static_cast<int>(TextAlignment::TopLeft)) % 3;
    return { column, 3 - row };
}

// The inverse of Justification. When vertical is 0 or out of range, horizontal is clamped to 0..5,
// so (7, 0) gives Fit. Otherwise (1, 3) gives 6 + 0 + 1 = TopCenter, and (2, 1) gives 6 + 6 + 2 =
// BottomRight; a horizontal above 2 falls into the Right column.
TextAlignment AlignmentOf(int horizontal, int vertical)
{
    if (vertical <= 0 || vertical > 3)
        return static_cast<TextAlignment>(std::clamp(horizontal, 0, 5));
    const int column = std::clamp(horizontal, 0, 2);
    return static_cast<TextAlignment>(static_cast<int>(TextAlignment::TopLeft) + (3 - vertical) * 3 + column);
}

/// Writes a whole document. Handles of the tables, block entities and objects are given out after
/// the document's own, so $HANDSEED is known before the header is written.
class DocumentWriter {
public:
    // Handles start at the document's seed, so the ones given out here cannot clash with the
    // handles of layers, styles, blocks or entities. The extents are computed once and shared by
    // the header and the VPORT table.
    explicit DocumentWriter(const Document& document)
        : m_doc(document)
        , m_next(document.HandleSeed())
        , m_extents(ModelSpaceExtents(document))
    {
    }

    std::string Write()
    {
        // Must run first: Header writes $HANDSEED as m_next, and that value is final only after
        // every extra handle has been given out. Tables, Blocks and Objects also read the handles
        // stored here.
        AllocateHandles();
        Header();
        Tables();
        Blocks();
        EntitiesSection();
        Objects();
        w.dxfString(0, "EOF");
        return w.Result();
    }

private:
    Handle New() { return m_next++; }

    // The count is 9 table handles, 1 viewport, 3 linetypes, 2 appids, 1 paper space, 2 per block
    // (including model and paper space) and 2 dictionaries. With a seed of 0x40 and one block this
    // is 16 + 6 + 2 = 24 handles, so $HANDSEED becomes 0x58.
    void AllocateHandles()
    {
        m_tables.vport = New();
        m_tables.ltype = New();
        m_tables.layer = New();
        m_tables.style = New();
        m_tables.view = New();
        m_tables.ucs = New();
        m_tables.appid = New();
        m_tables.dimstyle = New();
        m_tables.blockRecord = New();
        m_vportActive = New();
        for (Handle& h : m_ltypes)
            h = New();
        for (Handle& h : m_appids)
            h = New();
        m_paperSpace = New();
        // Each block record gets a pair of handles for its BLOCK and ENDBLK entities. The model
        // space is keyed by the document's own model-space handle, and the paper space by the
        // handle just given out for it.
        m_blockEntity[m_doc.ModelSpace().GetHandle()] = { New(), New() };
        m_blockEntity[m_paperSpace] = { New(), New() };
        for (const auto& block : m_doc.Blocks())
            m_blockEntity[block->GetHandle()] = { New(), New() };
        m_rootDictionary = New();
        m_groupDictionary = New();
    }

    void Variable(std::string_view name) const { w.dxfString(9, "$" + std::string(name)); }

    void Header()
    {
        w.section("HEADER");
        Variable("ACADVER");
        w.dxfString(1, "AC1015");
        Variable("DWGCODEPAGE");
        w.dxfString(3, std::string(kCodePage));
        Variable("HANDSEED");
        w.HandleValue(5, m_next);
        Variable("INSBASE");
        w.Point(10, 0, 0, 0);
        if (m_extents) {
            Variable("EXTMIN");
            w.Point(10, m_extents->min.x, m_extents->min.y, m_extents->min.z);
            Variable("EXTMAX");
            w.Point(10, m_extents->max.x, m_extents->max.y, m_extents->max.z);
        }
        Variable("CLAYER");
        w.Text(8, m_doc.ActiveLayer());
        Variable("TEXTSTYLE");
        w.Text(7, m_doc.ActiveTextStyle());
        Variable("DIMSTYLE");
        w.Text(2, m_doc.ActiveDimStyle());
        // These names were written above from the document's own state. A stored variable of the
        // same name is skipped so it never appears twice; for example, a stored CLAYER gives way
        // to ActiveLayer().
        for (const auto& [name, value] : m_doc.Variables()) {
            if (name == "ACADVER" || name == "DWGCODEPAGE" || name == "HANDSEED" || name == "INSBASE"
                || name == "CLAYER" || name == "TEXTSTYLE" || name == "DIMSTYLE")
                continue;
            Variable(name);
            // LWDISPLAY goes out as the boolean group 290, and a non-int value is written as 0.
            // Other values are chosen by type: int as 70, double as 40, string as 1. The
            // setVariable* overrides accept exactly these codes back.
            if (name == kVariableLineweightDisplay)
                w.dxfInt(290, std::holds_alternative<int>(value) ? std::get<int>(value) : 0);
            else if (const int* i = std::get_if<int>(&value))
                w.dxfInt(70, *i);
            else if (const double* d = std::get_if<double>(&value))
                w.dxfReal(40, *d);
            else
                w.Text(1, std::get<std::string>(value));
        }
        w.sectionEnd();
    }

    // Tables have no owner, so 330 is 0. Group 70 holds the number of records that follow.
    void TableBegin(std::string_view name, Handle handle, int count) const
    {
        w.dxfString(0, "TABLE");
        w.dxfString(2, std::string(name));
        w.HandleValue(5, handle);
        w.HandleValue(330, 0);
        w.dxfString(100, "AcDbSymbolTable");
        w.dxfInt(70, count);
    }

    // Each record points back to its table through 330. DIMSTYLE records pass 105 as the handle
    // code instead of 5.
    void Record(std::string_view type, Handle handle, Handle table, std::string_view subclass, int handleCode = 5) const
    {
        w.dxfString(0, std::string(type));
        w.HandleValue(handleCode, handle);
        w.HandleValue(330, table);
        w.dxfString(100, "AcDbSymbolTableRecord");
        w.dxfString(100, std::string(subclass));
    }

    void Tables()
    {
        w.section("TABLES");

        // One "*Active" viewport whose lower-left corner (10) is 0,0 and upper-right corner (11)
        // is 1,1.
        TableBegin("VPORT", m_tables.vport, 1);
        Record("VPORT", m_vportActive, m_tables.vport, "AcDbViewportTableRecord");
        w.dxfString(2, "*Active");
        w.dxfInt(70, 0);
        w.Point2(10, 0, 0);
        w.Point2(11, 1, 1);
        // The initial view shows the whole drawing.
        double centreX = 0;
        double centreY = 0;
        double height = kEmptyViewHeight;
        if (m_extents) {
            centreX = (m_extents->min.x + m_extents->max.x) / 2;
            centreY = (m_extents->min.y + m_extents->max.y) / 2;
            const double width = m_extents->max.x - m_extents->min.x;
            // The view height is enough for both the height and the width at the 1.5 aspect, plus
            // 5 %. For extents of x 0..30 and y 0..10 the width gives 30 / 1.5 = 20, which beats
            // 10, so the height is 21 and the centre is (15, 5).
            height = std::max(m_extents->max.y - m_extents->min.y, width / kViewAspect) * kViewMargin;
            // This catches a height of zero, e.g. every entity at one point, and also a NaN. Both
            // fall back to a 100 m view.
            if (!(height > 0))
                height = kEmptyViewHeight;
        }
        w.Point2(12, centreX, centreY);
        w.dxfReal(40, height);
        w.dxfReal(41, kViewAspect);
        w.tableEnd();

        // Exactly three linetypes are written. The name and description arrays below must keep the
        // same length as m_ltypes.
        TableBegin("LTYPE", m_tables.ltype, int(m_ltypes.size()));
        const char* ltypeNames[] = { "ByBlock", "ByLayer", "Continuous" };
        const char* ltypeDescriptions[] = { "", "", "Solid line" };
        for (std::size_t i = 0; i < m_ltypes.size(); ++i) {
            Record("LTYPE", m_ltypes[i], m_tables.ltype, "AcDbLinetypeTableRecord");
            w.dxfString(2, ltypeNames[i]);
            w.dxfInt(70, 0);
            w.dxfString(3, ltypeDescriptions[i]);
            w.dxfInt(72, 65);
            w.dxfInt(73, 0);
            w.dxfReal(40, 0);
        }
        w.tableEnd();

        TableBegin("LAYER", m_tables.layer, int(m_doc.Layers().size()));
        for (const auto& layer : m_doc.Layers()) {
            Record("LAYER", layer->handle, m_tables.layer, "AcDbLayerTableRecord");
            w.Text(2, layer->name);
            w.dxfInt(70, 0);
            w.dxfInt(62, layer->color);
            w.dxfString(6, "Continuous");
            // An empty lineweight is written as -3, the application's default.
            w.dxfInt(370, layer->lineweight.value_or(kLineweightDefault));
        }
        w.tableEnd();

        TableBegin("STYLE", m_tables.style, int(m_doc.TextStyles().size()));
        for (const auto& style : m_doc.TextStyles()) {
            Record("STYLE", style->handle, m_tables.style, "AcDbTextStyleTableRecord");
            w.Text(2, style->name);
            w.dxfInt(70, 0);
            w.dxfReal(40, style->height);
            w.dxfReal(41, style->widthFactor);
            w.dxfReal(50, 0);
            w.dxfInt(71, 0);
            w.dxfReal(42, 2.5);
            w.Text(3, style->typeface);
            w.dxfString(4, "");
            // The font as the object model sets it: typeface and packed flags
            // (pitch and family, character set << 8, italic bit 24, bold bit 25).
            const long flags = long(style->pitchAndFamily & 0xFF) | (long(style->charset & 0xFF) << 8)
                | (style->italic ? 0x1000000L : 0) | (style->bold ? 0x2000000L : 0);
            // The ACAD XData carries the typeface (1000) and the packed flags (1071) as decimal
            // text. For example, pitchAndFamily 2, charset 1 and bold give 2 | 256 | 0x2000000 =
            // 33554690. addXDataString and addXDataInt read them back.
            w.dxfString(1001, "ACAD");
            w.Text(1000, style->typeface);
            w.dxfString(1071, std::to_string(flags));
        }
        w.tableEnd();

        TableBegin("VIEW", m_tables.view, 0);
        w.tableEnd();
        TableBegin("UCS", m_tables.ucs, 0);
        w.tableEnd();

        // Lists both applications that the XData groups refer to. appNames must keep the same
        // length as m_appids.
        TableBegin("APPID", m_tables.appid, int(m_appids.size()));
        const std::string_view appNames[] = { "ACAD", kAppName };
        for (std::size_t i = 0; i < m_appids.size(); ++i) {
            Record("APPID", m_appids[i], m_tables.appid, "AcDbRegAppTableRecord");
            w.dxfString(2, std::string(appNames[i]));
            w.dxfInt(70, 0);
        }
        w.tableEnd();

        TableBegin("DIMSTYLE", m_tables.dimstyle, int(m_doc.DimStyles().size()));
        w.dxfString(100, "AcDbDimStyleTable");
        w.dxfInt(71, 0);
        // Looked up once. Every dimension style then refers to this text style by handle through
        // 340, and the group is left out when no style named "Standard" exists.
        const TextStyle* standard = m_doc.FindTextStyle("Standard");
        for (const auto& style : m_doc.DimStyles()) {
            // The arrowhead types go after our own 1001 group as two 1070 values, in the order
            // arrowhead 1 then arrowhead 2. DimStyleRecord relies on that order when reading them
            // back.
            Record("DIMSTYLE", style->handle, m_tables.dimstyle, "AcDbDimStyleTableRecord", 105);
            w.Text(2, style->name);
            w.dxfInt(70, 0);
            w.dxfReal(41, style->arrowSize);
            w.dxfInt(77, style->verticalTextPosition);
            w.dxfReal(140, style->textHeight);
            w.dxfInt(176, style->dimensionLineColor);
            if (standard)
                w.HandleValue(340, standard->handle);
            // Arrowhead types have no plain group code: they travel as our application's data.
            w.dxfString(1001, std::string(kAppName));
            w.dxfInt(1070, style->arrowhead1Type);
            w.dxfInt(1070, style->arrowhead2Type);
        }
        w.tableEnd();

        // The "+ 2" counts the model-space and paper-space records written ahead of the block
        // definitions.
        TableBegin("BLOCK_RECORD", m_tables.blockRecord, int(m_doc.Blocks().size()) + 2);
        BlockRecord(m_doc.ModelSpace().GetHandle(), "*Model_Space");
        BlockRecord(m_paperSpace, "*Paper_Space");
        for (const auto& block : m_doc.Blocks())
            BlockRecord(block->GetHandle(), block->Name());
        w.tableEnd();

        w.sectionEnd();
    }

    void BlockRecord(Handle handle, std::string_view name) const
    {
        Record("BLOCK_RECORD", handle, m_tables.blockRecord, "AcDbBlockTableRecord");
        w.Text(2, name);
    }

    // BLOCK and ENDBLK entities take the handles paired in m_blockEntity. at() throws for a record
    // handle that AllocateHandles did not register.
    void BlockBegin(Handle record, std::string_view name, const Vertex& origin) const
    {
        w.dxfString(0, "BLOCK");
        w.HandleValue(5, m_blockEntity.at(record).first);
        w.HandleValue(330, record);
        w.dxfString(100, "AcDbEntity");
        w.dxfString(8, "0");
        w.dxfString(100, "AcDbBlockBegin");
        w.Text(2, name);
        w.dxfInt(70, 0);
        w.Point(10, origin.x, origin.y, origin.z);
        w.Text(3, name);
        w.dxfString(1, "");
    }

    void BlockEnd(Handle record) const
    {
        w.dxfString(0, "ENDBLK");
        w.HandleValue(5, m_blockEntity.at(record).second);
        w.HandleValue(330, record);
        w.dxfString(100, "AcDbEntity");
        w.dxfString(8, "0");
        w.dxfString(100, "AcDbBlockEnd");
    }

    // Model and paper space are written as empty definitions. Model-space entities go to the
    // ENTITIES section instead, and the document has nothing in paper space.
    void Blocks()
    {
        w.section("BLOCKS");
        BlockBegin(m_doc.ModelSpace().GetHandle(), "*Model_Space", {});
        BlockEnd(m_doc.ModelSpace().GetHandle());
        BlockBegin(m_paperSpace, "*Paper_Space", {});
        BlockEnd(m_paperSpace);
        for (const auto& block : m_doc.Blocks()) {
            BlockBegin(block->GetHandle(), block->Name(), block->Origin());
            for (const Entity& entity : block->Entities())
                EntityRecord(entity);
            BlockEnd(block->GetHandle());
        }
        w.sectionEnd();
    }

    void EntitiesSection()
    {
        w.section("ENTITIES");
        for (const Entity& entity : m_doc.ModelSpace().Entities())
            EntityRecord(entity);
        w.sectionEnd();
    }

    // A root dictionary that holds only an empty ACAD_GROUP dictionary, with each one pointing to
    // the other by handle.
    void Objects()
    {
        w.section("OBJECTS");
        w.dxfString(0, "DICTIONARY");
        w.HandleValue(5, m_rootDictionary);
        w.HandleValue(330, 0);
        w.dxfString(100, "AcDbDictionary");
        w.dxfInt(281, 1);
        w.dxfString(3, "ACAD_GROUP");
        w.HandleValue(350, m_groupDictionary);
        w.dxfString(0, "DICTIONARY");
        w.HandleValue(5, m_groupDictionary);
        w.HandleValue(330, m_rootDictionary);
        w.dxfString(100, "AcDbDictionary");
        w.dxfInt(281, 1);
        w.sectionEnd();
    }

    // The owner is the entity's stored block handle. An empty layer is written as "0", and group
    // 62 is left out for the by-layer colour.
    void EntityHead(const Entity& entity, std::string_view type) const
    {
        w.dxfString(0, std::string(type));
        w.HandleValue(5, entity.handle);
        w.HandleValue(330, entity.owner);
        w.dxfString(100, "AcDbEntity");
        w.Text(8, entity.layer.empty() ? std::string("0") : entity.layer);
        if (entity.color != kColorByLayer)
            w.dxfInt(62, entity.color);
    }

    void EntityRecord(const Entity& entity) const
    {
        // std::visit calls the Shape overload for the alternative the entity holds. Every Shape
        // alternative needs an overload here, or this line does not compile.
        std::visit([&](const auto& shape) { Shape(entity, shape); }, entity.shape);
    }

    void Shape(const Entity& e, const drawing::Point& s) const
    {
        EntityHead(e, "POINT");
        w.dxfString(100, "AcDbPoint");
        w.Point(10, s.position.x, s.position.y, s.position.z);
    }

    void Shape(const Entity& e, const Line& s) const
    {
        EntityHead(e, "LINE");
        w.dxfString(100, "AcDbLine");
        w.Point(10, s.start.x, s.start.y, s.start.z);
        w.Point(11, s.end.x, s.end.y, s.end.z);
    }

    void Shape(const Entity& e, const Circle& s) const
    {
        EntityHead(e, "CIRCLE");
        w.dxfString(100, "AcDbCircle");
        w.Point(10, s.centre.x, s.centre.y, s.centre.z);
        w.dxfReal(40, s.radius);
    }

    void Shape(const Entity& e, const Arc& s) const
    {
        EntityHead(e, "ARC");
        w.dxfString(100, "AcDbCircle");
        w.Point(10, s.centre.x, s.centre.y, s.centre.z);
        w.dxfReal(40, s.radius);
        w.dxfString(100, "AcDbArc");
        // Arc angles are stored in radians and written in degrees; addArc turns them back.
        w.dxfReal(50, Degrees(s.startAngle));
        w.dxfReal(51, Degrees(s.endAngle));
    }

    void Shape(const Entity& e, const Polyline& s) const
    {
        EntityHead(e, "LWPOLYLINE");
        w.dxfString(100, "AcDbPolyline");
        // Group 90 is the vertex count and 70 is 1 for a closed polyline. The constant width (43)
        // is always 0, and each vertex follows as a 10/20 pair.
        w.dxfInt(90, int(s.vertices.size()));
        w.dxfInt(70, s.closed ? 1 : 0);
        w.dxfReal(43, 0);
        for (const auto& v : s.vertices)
            w.Point2(10, v.x, v.y);
    }

    void Shape(const Entity& e, const drawing::Text& s) const
    {
        EntityHead(e, "TEXT");
        w.dxfString(100, "AcDbText");
        // For justified text the insertion point follows from the alignment point; readers
        // that ignore the justification still find the text at its alignment point.
        const Vertex& p = s.alignment == TextAlignment::Left ? s.position : s.alignmentPoint;
        // Left text is written at its insertion point. Justified text is written at its alignment
        // point, which addText then reads as its position.
        w.Point(10, p.x, p.y, p.z);
        w.dxfReal(40, s.height);
        w.Text(1, s.text);
        w.dxfReal(50, Degrees(s.rotation));
        // The width factor is left out when it is 1. addText treats a missing or non-positive
        // factor as 1.
        if (s.widthFactor != 1)
            w.dxfReal(41, s.widthFactor);
        w.Text(7, s.style.empty() ? std::string("Standard") : s.style);
        const auto [horizontal, vertical] = Justification(s.alignment);
        // The horizontal and vertical groups are written only when non-zero, e.g. TopCenter gives
        // 72 = 1 and 73 = 3. The alignment point (11) is written for every alignment except Left.
        if (horizontal != 0)
            w.dxfInt(72, horizontal);
        if (s.alignment != TextAlignment::Left)
            w.Point(11, s.alignmentPoint.x, s.alignmentPoint.y, s.alignmentPoint.z);
        // DXF puts the vertical justification after a second AcDbText subclass marker, so 73 must
        // come after it.
        w.dxfString(100, "AcDbText");
        if (vertical != 0)
            w.dxfInt(73, vertical);
    }

    void Shape(const Entity& e, const BlockReference& s) const
    {
        EntityHead(e, "INSERT");
        w.dxfString(100, "AcDbBlockReference");
        w.Text(2, s.name);
        w.Point(10, s.position.x, s.position.y, s.position.z);
        w.dxfReal(41, s.scaleX);
        w.dxfReal(42, s.scaleY);
        w.dxfReal(43, s.scaleZ);
        w.dxfReal(50, Degrees(s.rotation));
    }

    void Shape(const Entity& e, const Hatch& s) const
    {
        // The pattern must match "SOLID" exactly to set the solid-fill flag (70) and to leave out
        // the pattern definition groups.
        const bool solid = s.pattern == "SOLID";
        EntityHead(e, "HATCH");
        w.dxfString(100, "AcDbHatch");
        // An elevation point at the origin and a +z extrusion (210): the hatch lies in the xy
        // plane.
        w.Point(10, 0, 0, 0);
        w.Point(210, 0, 0, 1);
        w.Text(2, s.pattern);
        w.dxfInt(70, solid ? 1 : 0);
        w.dxfInt(71, s.associative ? 1 : 0);
        w.dxfInt(91, int(s.loops.size()));
        for (const HatchLoop& loop : s.loops) {
            // Group 92 is 1 for an outer loop and 0 otherwise, and 93 is the edge count. Each edge
            // then starts with its type in 72: 1 for a line, 2 for an arc.
            w.dxfInt(92, loop.outer ? 1 : 0);
            w.dxfInt(93, int(loop.edges.size()));
            for (const HatchEdge& edge : loop.edges) {
                if (const auto* line = std::get_if<HatchLineEdge>(&edge)) {
                    w.dxfInt(72, 1);
                    w.Point2(10, line->start.x, line->start.y);
                    w.Point2(11, line->end.x, line->end.y);
                } else {
                    const auto& arc = std::get<HatchArcEdge>(edge);
                    w.dxfInt(72, 2);
                    w.Point2(10, arc.centre.x, arc.centre.y);
                    w.dxfReal(40, arc.radius);
                    w.dxfReal(50, Degrees(arc.startAngle));
                    w.dxfReal(51, Degrees(arc.endAngle));
                    w.dxfInt(73, arc.counterclockwise ? 1 : 0);
                }
            }
            // Each loop lists zero source boundary objects (97), whatever the associative flag
            // says.
            w.dxfInt(97, 0);
        }
        w.dxfInt(75, 0);
        // The object model counts pattern types from 0 (predefined); DXF from 1.
        w.dxfInt(76, s.patternType + 1);
        // A pattern that is not SOLID is written with angle 0, scale 1, not doubled, and no
        // pattern lines.
        if (!solid) {
            w.dxfReal(52, 0);
            w.dxfReal(41, 1);
            w.dxfInt(77, 0);
            w.dxfInt(78, 0);
        }
        // No seed points (98) are written.
        w.dxfInt(98, 0);
    }

    static constexpr double kEmptyViewHeight = 100; ///< metres
    static constexpr double kViewAspect = 1.5; ///< width / height of the initial view
    // The empty space added around the extents: 1.05 means 5 %.
    static constexpr double kViewMargin = 1.05;

    const Document& m_doc;
    // The next handle to give out, starting from the document's seed. After AllocateHandles it is
    // the value written as $HANDSEED.
    Handle m_next;
    std::optional<Extents> m_extents;
    StringWriter w;
    struct {
        // The handles of the nine symbol tables, given out in this order by AllocateHandles.
        Handle vport, ltype, layer, style, view, ucs, appid, dimstyle, blockRecord;
    } m_tables {};
    Handle m_vportActive = 0;
    std::array<Handle, 3> m_ltypes {};
    std::array<Handle, 2> m_appids {};
    Handle m_paperSpace = 0;
    std::map<Handle, std::pair<Handle, Handle>> m_blockEntity; ///< block record → BLOCK, ENDBLK
    Handle m_rootDictionary = 0;
    Handle m_groupDictionary = 0;
};

} // namespace

// A fresh writer for each call, so every call gives out the same handles for an unchanged
// document.
std::string WriteDxf(const Document& document) { return DocumentWriter(document).Write(); }

void WriteDxfFile(const Document& document, const std::filesystem::path& path)
{
    // The whole text is built before any file is opened, so a failure in the writer leaves the
    // disk as it was.
    const std::string content = WriteDxf(document);
    std::filesystem::path temporary = path;
    // The temporary name is the target name plus ".saving", e.g. "plan.dxf" becomes
    // "plan.dxf.saving".
    temporary += ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw CadError("无法写入文件 " + temporary.string());
        out.write(content.data(), std::streamsize(content.size()));
        // The flush comes before the stream check, so write errors still held in the buffer are
        // caught. The partial temporary file is then removed, and an error from that removal is
        // ignored.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw CadError("无法写入文件 " + temporary.string());
        }
    }
    std::error_code ec;
    // Only a successful rename puts the new file in place of the old one; until then a file at
    // `path` stays as it was. On failure the temporary file is removed and the system error code
    // goes into the message.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw CadError("无法保存文件 " + path.string() + "（错误代码 " + std::to_string(ec.value()) + "）");
    }
}

} // namespace qv::drawing

namespace qv::drawing {

namespace {

/// One group of a DXF file; the value points into the file's text.
struct Group {
    int code = 0;
    // A view into the file text. That text must outlive every Group, including the groups RawScan
    // keeps in dimStyles.
    std::string_view value;
};

/// Walks the groups of an ASCII DXF text; values keep their bytes, trailing CR and blanks removed.
class GroupCursor {
public:
    explicit GroupCursor(std::string_view content)
        : m_rest(content)
    {
    }

    /// The next group; false at the end or at a code line that is not a number.
    bool Next(Group& group)
    {
        std::string_view codeLine;
        // A group is a code line followed by a value line. The group fails if either line is
        // missing.
        if (!Line(codeLine) || !Line(group.value))
            return false;
        // Strips the leading blanks that StringWriter's "%3d" padding adds.
        while (!codeLine.empty() && codeLine.front() == ' ')
            codeLine.remove_prefix(1);
        const auto [end, ec] = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), group.code);
        // The whole code line must be a number. A line such as "12x" ends the walk, and ScanRaw
        // then reports the file as incomplete.
        return ec == std::errc() && end == codeLine.data() + codeLine.size();
    }

private:
    bool Line(std::string_view& line)
    {
        if (m_rest.empty())
            return false;
        // A last line without '\n' is taken whole, and the rest of the text becomes empty.
        const std::size_t end = m_rest.find('\n');
        line = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        // Trailing CR, blanks and tabs are removed, so files with CRLF line ends read the same as
        // LF files. Values also lose any trailing blanks they had.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        return true;
    }

    std::string_view m_rest;
};

template <class T> T NumberValue(std::string_view text)
{
    T value = 0;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // The parse result is not checked: text that does not start with a number gives 0, and "12abc"
    // gives 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int IntValue(std::string_view text) { return NumberValue<int>(text); }
double RealValue(std::string_view text) { return NumberValue<double>(text); }

/// What dxflib does not hand over: the code page, dimension styles and the hatch flags.
struct RawScan {
    bool complete = false; ///< the groups run to "0 EOF"
    std::string version;
    std::string codePage;
    std::vector<std::vector<Group>> dimStyles;
    struct HatchFlags {
        bool associative = false;
        // Defaults to 1 so that a HATCH without group 76 reads back as patternType 0 once addHatch
        // subtracts 1.
        int patternType = 1;
    };
    std::vector<HatchFlags> hatches; ///< in file order
};

// A pass over all groups of its own, independent of dxflib. ReadDxfFile runs it before dxflib to
// reject incomplete files.
RawScan ScanRaw(std::string_view content)
{
    RawScan scan;
    GroupCursor cursor(content);
    Group g;
    bool more = cursor.Next(g);
    while (more) {
        // Only a "0 EOF" group sets complete. Anything after it is not scanned.
        if (g.code == 0 && g.value == "EOF") {
            scan.complete = true;
            break;
        }
        // The value of these two variables is taken from the next group, whatever its code.
        if (g.code == 9 && (g.value == "$ACADVER" || g.value == "$DWGCODEPAGE")) {
            const bool version = g.value == "$ACADVER";
            if (!(more = cursor.Next(g)))
                break;
            (version ? scan.version : scan.codePage) = std::string(g.value);
            continue;
        }
        // Only code 0 starts a record. The DIMSTYLE table's own "2 DIMSTYLE" group does not match,
        // so only style records are collected. HATCH records inside block definitions count too,
        // in file order.
        if (g.code == 0 && (g.value == "DIMSTYLE" || g.value == "HATCH")) {
            const bool dimStyle = g.value == "DIMSTYLE";
            std::vector<Group> record;
            while ((more = cursor.Next(g)) && g.code != 0)
                record.push_back(g);
            if (dimStyle) {
                scan.dimStyles.push_back(std::move(record));
            } else {
                RawScan::HatchFlags flags;
                for (const Group& r : record) {
                    if (r.code == 71)
                        flags.associative = IntValue(r.value) != 0;
                    else if (r.code == 76)
                        flags.patternType = IntValue(r.value);
                }
                scan.hatches.push_back(flags);
            }
            continue; // g holds the next record's 0 group
        }
        more = cursor.Next(g);
    }
    return scan;
}

/// Builds a document from dxflib's callbacks.
class DocumentReader final : public DL_CreationAdapter {
public:
    DocumentReader(Document& document, const RawScan& scan)
        : m_doc(document)
        , m_scan(scan)
    {
        // Files of version AC1021 and later hold UTF-8 text. Comparing the strings works because
        // every version name has the same form, "AC" plus four digits.
        const bool utf8 = !scan.version.empty() && scan.version >= "AC1021";
        // A missing $DWGCODEPAGE, or ANSI_936 in either case, means GBK. Under any other code page
        // the non-ASCII bytes are kept as they are.
        m_gbk = !utf8 && (scan.codePage.empty() || scan.codePage == "ANSI_936" || scan.codePage == "ansi_936");
    }

    /// Applies what can only be applied once every table is read.
    void Finish()
    {
        // The header is read before the tables, so the current layer and style names are only
        // stored as names until here. A name with no matching table entry leaves the document's
        // defaults, "0" and "Standard".
        for (const std::vector<Group>& record : m_scan.dimStyles)
            DimStyleRecord(record);
        if (const Layer* layer = m_doc.FindLayer(m_currentLayer))
            m_doc.SetActiveLayer(*layer);
        if (const TextStyle* style = m_doc.FindTextStyle(m_currentTextStyle))
            m_doc.SetActiveTextStyle(*style);
        if (const DimStyle* style = m_doc.FindDimStyle(m_currentDimStyle))
            m_doc.SetActiveDimStyle(*style);
    }

    void setVariableString(const std::string& key, const std::string& value, int code) override
    {
        // The three current names are only stored here and are resolved in Finish. Other code-1
        // strings, apart from the version, become header variables without their "$".
        if (key == "$CLAYER")
            m_currentLayer = Decode(value);
        else if (key == "$TEXTSTYLE")
            m_currentTextStyle = Decode(value);
        else if (key == "$DIMSTYLE")
            m_currentDimStyle = Decode(value);
        else if (key == "$LWDISPLAY")
            m_doc.SetVariable(Name(key), IntValue(value)); // a boolean group (290), handed over as text
        else if (code == 1 && key != "$ACADVER")
            m_doc.SetVariable(Name(key), Decode(value));
    }
    // Accepts the same codes Header writes for ints, 70 and 290. Ints under any other code are
    // dropped.
    void setVariableInt(const std::string& key, int value, int code) override
    {
        if (code == 70 || code == 290)
            m_doc.SetVariable(Name(key), value);
    }
    void setVariableDouble(const std::string& key, double value, int code) override
    {
        if (code == 40)
            m_doc.SetVariable(Name(key), value);
    }

    // AddLayer returns the existing layer "0" of a new document, so that layer's values in the
    // file replace the defaults.
    void addLayer(const DL_LayerData& data) override
    {
        Layer& layer = m_doc.AddLayer(Decode(data.name));
        layer.color = std::abs(attributes.getColor()); // an "off" layer has a negative colour
        // A negative width becomes an empty lineweight; -3, which the writer uses for the default,
        // therefore reads back as empty, while 25 reads back as 25.
        const int width = attributes.getWidth();
        layer.lineweight = width >= 0 ? std::optional<int>(width) : std::nullopt;
    }

    // Each new XData application clears the pending typeface and flags, so values from an earlier
    // application group do not carry over.
    void addXDataApp(const std::string& app) override
    {
        m_xdataApp = app;
        m_xdataTypeface.reset();
        m_xdataFlags.reset();
    }
    // Only the ACAD typeface (1000) is kept. addXDataInt keeps only the ACAD flags (1071).
    void addXDataString(int code, const std::string& value) override
    {
        if (m_xdataApp == "ACAD" && code == 1000)
            m_xdataTypeface = Decode(value);
    }
    void addXDataInt(int code, int value) override
    {
        if (m_xdataApp == "ACAD" && code == 1071)
            m_xdataFlags = value;
    }

    // This relies on the XData callbacks of a STYLE record arriving before addTextStyle. The
    // pending values are cleared at the end so the next style does not inherit them. A
    // non-positive width factor becomes 1.
    void addTextStyle(const DL_StyleData& data) override
    {
        TextStyle& style = m_doc.AddTextStyle(Decode(data.name));
        style.typeface = m_xdataTypeface ? *m_xdataTypeface : Decode(data.primaryFontFile);
        style.height = data.fixedTextHeight;
        style.widthFactor = data.widthFactor > 0 ? data.widthFactor : 1;
        if (m_xdataFlags) {
            const long flags = *m_xdataFlags;
            style.pitchAndFamily = int(flags & 0xFF);
            style.charset = int((flags >> 8) & 0xFF);
            style.italic = (flags & 0x1000000L) != 0;
            style.bold = (flags & 0x2000000L) != 0;
        }
        m_xdataApp.clear();
        m_xdataTypeface.reset();
        m_xdataFlags.reset();
    }

    void addBlock(const DL_BlockData& data) override
    {
        const std::string name = Decode(data.name);
        // Block names starting with '*' are special. The model-space definition maps to the
        // document's model space, and every other one is skipped so that its entities are dropped.
        if (name.size() && name[0] == '*') {
            // Model and paper space definitions hold no entities of ours.
            m_block = name == "*Model_Space" || name == "*MODEL_SPACE" ? &m_doc.ModelSpace() : nullptr;
            m_skipBlock = m_block == nullptr;
            return;
        }
        // AddBlock returns an existing block unchanged when a name repeats, so the entities of
        // both definitions end up in one block.
        m_block = &m_doc.AddBlock({ data.bpx, data.bpy, data.bpz }, name);
        m_skipBlock = false;
    }
    void endBlock() override
    {
        // After a block ends, entities go to the model space again.
        m_block = nullptr;
        m_skipBlock = false;
    }

    void addPoint(const DL_PointData& d) override { Add(drawing::Point { { d.x, d.y, d.z } }); }
    void addLine(const DL_LineData& d) override { Add(Line { { d.x1, d.y1, d.z1 }, { d.x2, d.y2, d.z2 } }); }
    void addCircle(const DL_CircleData& d) override { Add(Circle { { d.cx, d.cy, d.cz }, d.radius }); }
    // DXF arc angles are degrees; the document stores radians.
    void addArc(const DL_ArcData& d) override
    {
        Add(Arc { { d.cx, d.cy, d.cz }, d.radius, Radians(d.angle1), Radians(d.angle2) });
    }

    void addPolyline(const DL_PolylineData& d) override
    {
        Polyline polyline;
        polyline.closed = (d.flags & 1) != 0;
        // The vertices follow as addVertex calls. m_polyline stays set until the next entity is
        // added, since Add clears it.
        m_polyline = Add(std::move(polyline));
    }
    void addVertex(const DL_VertexData& d) override
    {
        // A vertex with no current polyline is dropped. Only x and y are kept.
        if (m_polyline)
            if (Polyline* polyline = m_polyline->As<Polyline>())
                polyline->vertices.push_back({ d.x, d.y });
    }

    void addText(const DL_TextData& d) override
    {
        drawing::Text text;
        text.text = Decode(d.text);
        text.position = { d.ipx, d.ipy, d.ipz };
        text.alignment = AlignmentOf(d.hJustification, d.vJustification);
        // Left text has no separate alignment point, so the point takes the insertion point; other
        // alignments read group 11.
        text.alignmentPoint = text.alignment == TextAlignment::Left ? text.position : Vertex { d.apx, d.apy, d.apz };
        text.height = d.height;
        text.rotation = d.angle;
        text.widthFactor = d.xScaleFactor > 0 ? d.xScaleFactor : 1;
        text.style = Decode(d.style);
        Add(std::move(text));
    }

    void addInsert(const DL_InsertData& d) override
    {
        // The insert rotation is read in degrees and stored in radians, matching what the writer
        // converts.
        Add(BlockReference { Decode(d.name), { d.ipx, d.ipy, d.ipz }, d.sx, d.sy, d.sz, Radians(d.angle) });
    }

    // Flags are matched to hatches by their order in the file. m_hatchIndex counts every addHatch,
    // including hatches in skipped blocks, so it stays in step with ScanRaw's list; a hatch with
    // no entry keeps the Hatch defaults. evaluated is set because the file holds a computed fill.
    void addHatch(const DL_HatchData& d) override
    {
        Hatch hatch;
        hatch.pattern = Decode(d.pattern);
        if (m_hatchIndex < m_scan.hatches.size()) {
            hatch.associative = m_scan.hatches[m_hatchIndex].associative;
            // Turns DXF's 1-based type back into the object model's 0-based one, e.g. 76 = 1 gives
            // 0 (predefined). Values below 1 give 0.
            hatch.patternType = std::max(0, m_scan.hatches[m_hatchIndex].patternType - 1);
        }
        ++m_hatchIndex;
        hatch.evaluated = true;
        m_hatch = Add(std::move(hatch));
    }
    void addHatchLoop(const DL_HatchLoopData&) override
    {
        // Each loop is added after the current hatch's last loop, and later edges go into it.
        if (m_hatch)
            if (Hatch* hatch = m_hatch->As<Hatch>())
                hatch->loops.emplace_back();
    }
    void addHatchEdge(const DL_HatchEdgeData& d) override
    {
        // Edges only attach to a current hatch that has a loop. Edge types other than 1 (line) and
        // 2 (arc) are ignored.
        if (!m_hatch)
            return;
        Hatch* hatch = m_hatch->As<Hatch>();
        if (!hatch || hatch->loops.empty())
            return;
        if (d.type == 1)
            hatch->loops.back().edges.push_back(HatchLineEdge { { d.x1, d.y1 }, { d.x2, d.y2 } });
        else if (d.type == 2)
            hatch->loops.back().edges.push_back(HatchArcEdge { { d.cx, d.cy }, d.radius, d.angle1, d.angle2, d.ccw });
    }

private:
    // Strips the leading "$", e.g. "$CLAYER" becomes "CLAYER".
    static std::string Name(const std::string& key) { return key.size() && key[0] == '$' ? key.substr(1) : key; }

    /// File bytes to UTF-8. Names repeat on every entity, so decoded values are kept.
    std::string Decode(std::string_view bytes)
    {
        // The transparent comparator lets the lookup use the string_view without building a
        // string.
        const auto known = m_decoded.find(bytes);
        if (known != m_decoded.end())
            return known->second;
        // The decoding steps run in the reverse order of EncodeText: GBK bytes to UTF-8 first,
        // then \U+ escapes, then caret escapes.
        std::string text = m_gbk && !IsAscii(bytes) ? files::GbkToUtf8(bytes).utf8 : std::string(bytes);
        text = UnescapeControls(DecodeEscapes(text));
        m_decoded.emplace(std::string(bytes), text);
        return text;
    }

    // Clears the current polyline and hatch first, so later vertices, loops or edges cannot attach
    // to an earlier entity. Entities inside a skipped block are dropped and give null.
    Entity* Add(drawing::Shape shape)
    {
        m_polyline = nullptr;
        m_hatch = nullptr;
        if (m_skipBlock)
            return nullptr;
        Block& target = m_block ? *m_block : m_doc.ModelSpace();
        Entity entity;
        entity.layer = Decode(attributes.getLayer());
        const int color = attributes.getColor();
        // A colour outside 0..256 is stored as the by-layer colour.
        entity.color = color >= 0 && color <= kColorByLayer ? color : kColorByLayer;
        entity.shape = std::move(shape);
        // AddEntity gives the copy a new document handle, so handles from the file are not kept.
        return &target.AddEntity(std::move(entity));
    }

    // The last code-2 group gives the name. A record without one is skipped.
    void DimStyleRecord(const std::vector<Group>& record)
    {
        std::string name;
        for (const Group& g : record)
            if (g.code == 2)
                name = Decode(g.value);
        if (name.empty())
            return;
        DimStyle& style = m_doc.AddDimStyle(name);
        bool ours = false;
        int arrowhead = 0;
        for (const Group& g : record) {
            switch (g.code) {
            case 41:
                style.arrowSize = RealValue(g.value);
                break;
            case 77:
                style.verticalTextPosition = IntValue(g.value);
                break;
            case 140:
                style.textHeight = RealValue(g.value);
                break;
            case 176:
                style.dimensionLineColor = IntValue(g.value);
                break;
            case 1001:
                ours = g.value == kAppName;
                break;
            case 1070:
                // Only 1070 groups that follow our own 1001 count: the first sets arrowhead 1, the
                // second arrowhead 2, and later ones are ignored. A 1001 group of another
                // application stops the counting.
                if (ours && arrowhead == 0)
                    style.arrowhead1Type = IntValue(g.value);
                else if (ours && arrowhead == 1)
                    style.arrowhead2Type = IntValue(g.value);
                arrowhead += ours ? 1 : 0;
                break;
            default:
                break;
            }
        }
    }

    Document& m_doc;
    const RawScan& m_scan;
    bool m_gbk = true;
    std::map<std::string, std::string, std::less<>> m_decoded;
    std::string m_currentLayer = "0";
    std::string m_currentTextStyle = "Standard";
    std::string m_currentDimStyle = "Standard";
    std::string m_xdataApp;
    std::optional<std::string> m_xdataTypeface;
    std::optional<long> m_xdataFlags;
    Block* m_block = nullptr;
    bool m_skipBlock = false;
    // Pointers into a block's deque. They stay valid as more entities are added, because a deque
    // keeps references stable when elements are appended at the end.
    Entity* m_polyline = nullptr;
    Entity* m_hatch = nullptr;
    std::size_t m_hatchIndex = 0;
};

} // namespace

std::unique_ptr<Document> ReadDxfFile(const std::filesystem::path& path, std::shared_ptr<CallLog> log)
{
    // Opened in binary, so the bytes reach GroupCursor and dxflib unchanged, CR included.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw CadError("无法打开文件 " + path.string());
    std::ostringstream buffer;
    buffer << file.rdbuf();
    const std::string content = buffer.str();
    // Run first so that a truncated file is rejected before dxflib sees it. `content` must outlive
    // `scan`, whose groups point into it.
    const RawScan scan = ScanRaw(content);
    if (!scan.complete)
        throw CadError("不是完整的图形文件 " + path.string());

    // Reading records nothing: the calls that built the file were made before it was saved.
    auto document = std::make_unique<Document>();
    // The document starts with a log of its own, so anything recorded while it is built never
    // reaches the application's log.
    DocumentReader reader(*document, scan);
    std::istringstream stream(content);
    DL_Dxf dxf;
    if (!dxf.in(stream, &reader))
        throw CadError("无法读取文件 " + path.string());
    // Called only after dxflib has read every table, since Finish looks up layers and styles by
    // name.
    reader.Finish();
    document->SetPath(path);
    // Later calls go to `log`, or to a new empty log when `log` is null.
    document->SetLog(log ? std::move(log) : std::make_shared<CallLog>());
    return document;
}

} // namespace qv::drawing
