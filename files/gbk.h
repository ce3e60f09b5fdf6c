#pragma once
// GBK <-> UTF-8 through iconv, the one codec of the data files.
//
// Files on disk are GBK (the code page the data files have always used); everything inside the
// program is UTF-8. Encoding is strict: a character GBK lacks (², ㎥, emoji …) is reported, never
// replaced. Decoding never fails: bytes that are not GBK are shown as U+FFFD and counted.

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::files {

/// The outcome of `Utf8ToGbk`.
struct GbkEncoding {
    bool ok = false;
    std::string bytes; ///< the GBK bytes (complete only when ok)
    /// When !ok: the character that cannot be saved, as UTF-8 (or "\xNN" for a byte that is not
    /// UTF-8), and its byte offset in the input.
    std::string badCharacter;
    std::size_t badOffset = 0;
};

/// Encodes UTF-8 text as GBK; stops at the first character GBK cannot hold.
GbkEncoding Utf8ToGbk(std::string_view utf8);

/// The outcome of `GbkToUtf8`.
struct GbkDecoding {
    std::string utf8;
    /// Bytes that were not GBK (invalid or cut-off sequences, NUL): each became U+FFFD.
    std::size_t invalidBytes = 0;
};

/// Decodes GBK bytes to UTF-8. Never fails; see `GbkDecoding::invalidBytes`.
GbkDecoding GbkToUtf8(std::string_view gbk);

/// Whether `bytes` are UTF-8 text rather than GBK: they begin with the UTF-8 byte-order mark, or
/// they hold at least one multi-byte UTF-8 sequence and nothing that is not UTF-8 (Chinese GBK
/// text almost never passes as UTF-8). Plain ASCII is both and gives false.
bool LooksLikeUtf8(std::string_view bytes);

/// The message a user sees when `badCharacter` cannot be saved in a GBK file.
std::string UnencodableMessage(std::string_view badCharacter);

} // namespace qv::files
