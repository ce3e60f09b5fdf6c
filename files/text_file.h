#pragma once
// The text-file conventions of the data folder: GBK on disk, UTF-8 in the program, every line ended
// by CR LF. Paths are std::filesystem::path built from UTF-8 strings (Chinese names work as is).
// Nothing here throws: every call reports its outcome as a value.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::files {

/// Files larger than this are refused by the readers (status TooLarge): the data files are a few
/// kilobytes, a file this large is not one of them, and reading it would only exhaust memory.
inline constexpr std::uintmax_t kMaxTextFileBytes = 256ull * 1024 * 1024;

enum class FileStatus {
    Ok,
    Missing, ///< the file does not exist (line reading only; it is not created)
    CannotOpen, ///< exists but is not a readable regular file, or cannot be created/written
    TooLarge, ///< larger than kMaxTextFileBytes; nothing read
    Unencodable, ///< a character cannot be written in GBK; nothing written
    WriteFailed, ///< the write itself failed (disk full …); see the call for what is left
    NotGbk, ///< the file is UTF-8 text (a byte-order mark, or UTF-8 sequences only); nothing read
};

/// The outcome of a write. `ok()` only for FileStatus::Ok.
struct WriteResult {
    FileStatus status = FileStatus::Ok;
    std::string badCharacter; ///< Unencodable: the character (UTF-8) GBK cannot hold
    std::size_t badLine = 0; ///< Unencodable: its line, 0-based
    std::string detail; ///< CannotOpen/WriteFailed: the system's reason
    int systemError = 0; ///< CannotOpen/WriteFailed: the system's error number, 0 when a writer gave up
    std::filesystem::path file; ///< AppendToFiles: the file that failed
    bool ok() const { return status == FileStatus::Ok; }
};

/// The lines of a text file, decoded to UTF-8.
struct LinesResult {
    FileStatus status = FileStatus::Ok;
    std::vector<std::string> lines;
    std::size_t invalidBytes = 0; ///< bytes that were not GBK, shown as U+FFFD
    bool utf8 = false; ///< the bytes look like UTF-8 text (see LooksLikeUtf8), decoded as GBK all the same
    std::string detail;
    bool ok() const { return status == FileStatus::Ok; }
};

/// Reads the file's lines, whole, without their line ends. A line ends at CR LF, LF or a lone CR;
/// a line end at the very end of the file does not start another line; empty lines inside the
/// file are kept. A missing file gives Missing and is not created.
LinesResult ReadLines(const std::filesystem::path& path);
/// The same splitting and decoding of bytes already in memory.
LinesResult DecodeLines(std::string_view bytes);

/// Appends each line followed by CR LF. The file is created when missing (its folder is not).
/// When the file's last line has no line end, CR LF is written first so the new line does not
/// join it. All lines are encoded before anything is written: on Unencodable the file is untouched.
/// A write that fails midway (disk full …) is undone: the file is cut back to its previous length,
/// so it never ends in half a record.
WriteResult AppendLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
WriteResult AppendLine(const std::filesystem::path& path, std::string_view line);

/// Lines to append to one file.
struct FileLines {
    std::filesystem::path path;
    std::vector<std::string> lines;
};
/// Appends to several files as one change, each as AppendLines does: either every line reaches
/// its file or none does. Every line is encoded first; when an append fails, that file and the
/// files appended before it are cut back to their previous lengths. `file` of the result names
/// the file that failed.
WriteResult AppendToFiles(const std::vector<FileLines>& appends);

/// Replaces the whole file by `lines` (each ended by CR LF) through `SaveAtomically`. Creates the
/// file when missing (not its folder).
WriteResult RewriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

/// Writes a whole file's content at the path it is given (an empty file that exists); false when
/// it could not.
using FileWriter = std::function<bool(const std::filesystem::path& temporary)>;

/// The one way a whole file is saved: `write` fills a fresh temporary file of a unique name beside
/// `target` (so the rename stays on one file system), which gets the permissions of the file it
/// replaces (a new one the usual 0666 & ~umask), is flushed to disk and renamed over `target`. A
/// failure at any point removes the temporary file and leaves `target` (or its absence) as it was:
/// CannotOpen when the temporary cannot be made or the target is a folder, WriteFailed when the
/// writer gave up (systemError 0) or flushing or renaming failed.
WriteResult SaveAtomically(const std::filesystem::path& target, const FileWriter& write);
/// The same with the file's bytes.
WriteResult SaveAtomically(const std::filesystem::path& target, std::string_view bytes);

/// Reads the raw bytes of a regular file of at most kMaxTextFileBytes (for the readers here).
/// A folder, a FIFO or a device at the path gives CannotOpen without blocking.
struct BytesResult {
    FileStatus status = FileStatus::Ok;
    std::string bytes;
    std::string detail;
};
BytesResult ReadBytes(const std::filesystem::path& path);

/// The message a user sees when `path` could not be read (any status but Ok and Missing; Missing
/// reads as "文件不存在"): the full path and the reason.
std::string ReadFailureText(const std::filesystem::path& path, FileStatus status, std::string_view detail);
/// The same with the reason given.
std::string ReadFailureText(const std::filesystem::path& path, std::string_view reason);

} // namespace qv::files
