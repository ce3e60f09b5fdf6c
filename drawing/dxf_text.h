#pragma once
// Inside the drawing layer: the text of DXF group values. Chinese is stored in GBK, marked by the
// code page below; characters GBK lacks are written as \U+XXXX; control characters, which cannot
// stand in a group value, as caret escapes (CR as ^M, a caret itself as "^ "). A value longer than
// DXF strings have classically been is cut after its last whole character that fits.

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::drawing {

/// The $DWGCODEPAGE of GBK text.
inline constexpr std::string_view kGbkCodePage = "ANSI_936";

/// The longest group value written (bytes, line end not counted).
inline constexpr std::size_t kMaxValueBytes = 255;

/// UTF-8 to a group value: controls escaped, GBK, a character GBK lacks as \U+XXXX (two escapes
/// beyond the BMP); at most kMaxValueBytes, cut between characters.
std::string EncodeText(std::string_view utf8);

/// A group value to UTF-8: from GBK when `gbk` (else taken as it is), then the \U+XXXX escapes
/// (hex in either case, surrogate pairs joined) and the caret escapes undone.
std::string DecodeText(std::string_view bytes, bool gbk);

} // namespace qv::drawing
