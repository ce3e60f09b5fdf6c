/*
 * Reads and writes GBK text files through POSIX calls. ReadBytes accepts only regular files and
 * bounds every read by kMaxTextFileBytes; DecodeLines splits the decoded text at any line end.
 * Every write encodes all lines to GBK with CR LF before the disk is touched. Appends go through
 * AppendToFiles, which cuts back every file it touched when one fails, and whole-file saves go
 * through SaveThrough, which fills a temporary beside the target and renames it over the target.
 */
#include "files/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/gbk.h"

namespace qv::files {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string SystemReason(int error)
{
    return std::strerror(error);
}

// Closes a descriptor on every path.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) { }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Moving takes the descriptor and leaves -1 behind, so the moved-from Fd closes nothing.
    Fd(Fd&& other) noexcept : m_fd(other.release()) { }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Hands ownership to the caller, for the places where the result of close must be checked.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Loops because write may accept fewer bytes than asked; EINTR retries, and any other error
// returns false with errno left for the caller.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Encodes every line (each followed by CR LF) before anything touches the disk.
WriteResult EncodeLines(const std::vector<std::string>& lines, std::string& out)
{
    WriteResult result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        GbkEncoding encoded = Utf8ToGbk(lines[i]);
        if (!encoded.ok) {
            result.status = FileStatus::Unencodable;
            result.badCharacter = encoded.badCharacter;
            // badLine is the index in `lines`, counted from 0; `out` may already hold earlier
            // lines, and callers return without using it.
            result.badLine = i;
            return result;
        }
        out += encoded.bytes;
        out += kLineEnd;
    }
    return result;
}

// Pairs a status with the text for errno; callers pass errno straight from the call that failed.
WriteResult Failure(FileStatus status, int error)
{
    WriteResult result;
    result.status = status;
    result.detail = SystemReason(error);
    result.systemError = error;
    return result;
}

// Saves through a fresh temporary file beside the target that `write` fills (see SaveAtomically).
WriteResult SaveThrough(
    const std::filesystem::path& target, const std::function<WriteResult(const std::filesystem::path&)>& write)
{
    std::error_code ec;
    // A folder at the target is refused before any temporary exists.
    if (std::filesystem::is_directory(target, ec))
        return Failure(FileStatus::CannotOpen, EISDIR);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // The hidden name .<target>.tmp-XXXXXX sits in the target's folder; mkstemp replaces the X's
    // and creates the file with mode 0600.
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int created = ::mkstemp(pattern.data());
    if (created < 0)
        return Failure(FileStatus::CannotOpen, errno);
    ::close(created);
    const std::filesystem::path temporary = pattern;
    const auto removingTemporary = [&](WriteResult result) {
        std::filesystem::remove(temporary, ec);
        return result;
    };
    if (WriteResult written = write(temporary); !written.ok())
        return removingTemporary(std::move(written));

    // The writer may have replaced the file at the temporary path: open what is there now.
    Fd fd(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return removingTemporary(Failure(FileStatus::WriteFailed, errno));
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat old { };
    // fchmod goes through the descriptor of the file now at the temporary path, so the mode lands
    // on what will be renamed.
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd.get(), old.st_mode & 07777);
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd.get(), 0666 & ~mask);
    }
    // The contents are synced before the rename makes them the target; the chain stops at the
    // first failing call, whose errno is reported.
    if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0)
        return removingTemporary(Failure(FileStatus::WriteFailed, errno));
    return {};
}

} // namespace

BytesResult ReadBytes(const std::filesystem::path& path)
{
    BytesResult result;
    // Non-blocking so that a FIFO or device at the path cannot hang the open; refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        result.status = errno == ENOENT ? FileStatus::Missing : FileStatus::CannotOpen;
        result.detail = SystemReason(errno);
        return result;
    }
    struct stat info { };
    // If fstat fails, info stays zeroed, S_ISDIR is false, and the second detail text is used.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = FileStatus::CannotOpen;
        result.detail = S_ISDIR(info.st_mode) ? "这是一个文件夹" : "这不是普通文件";
        return result;
    }
    // st_size is only a first guess; the loop checks the limit again against what is actually
    // read.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxTextFileBytes) {
        result.status = FileStatus::TooLarge;
        return result;
    }
    // Sized to st_size so an unchanged file fills in one pass; the next read returns 0 and ends
    // the loop.
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (true) {
        if (done == result.bytes.size()) {
            // The file may have grown since fstat: read on in steps, within the limit.
            if (result.bytes.size() >= kMaxTextFileBytes + 1)
                break;
            // Growth stops at one byte past the limit, enough to detect a file that grew past
            // kMaxTextFileBytes; reading limit+1 bytes makes the result TooLarge below.
            result.bytes.resize(std::min<std::size_t>(result.bytes.size() + 65536, kMaxTextFileBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.status = FileStatus::CannotOpen;
            result.detail = SystemReason(errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    result.bytes.resize(done);
    if (done > kMaxTextFileBytes) {
        result.status = FileStatus::TooLarge;
        result.bytes.clear();
    }
    return result;
}

LinesResult ReadLines(const std::filesystem::path& path)
{
    LinesResult result;
    BytesResult raw = ReadBytes(path);
    if (raw.status != FileStatus::Ok) {
        result.status = raw.status;
        result.detail = raw.detail;
        return result;
    }
    return DecodeLines(raw.bytes);
}

LinesResult DecodeLines(std::string_view bytes)
{
    LinesResult result;
    GbkDecoding decoded = GbkToUtf8(bytes);
    result.invalidBytes = decoded.invalidBytes;
    // The UTF-8 check runs on the raw bytes alongside the GBK decoding.
    result.utf8 = LooksLikeUtf8(bytes);
    const std::string& text = decoded.utf8;
    std::size_t start = 0;
    // A final line end starts no further line, and empty input gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            result.lines.emplace_back(text.substr(start));
            break;
        }
        result.lines.emplace_back(text.substr(start, end - start));
        // CR LF is one end, and a lone CR or LF is also one end, so "a\r\r\nb" gives a, an empty
        // line and b.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return result;
}

WriteResult AppendToFiles(const std::vector<FileLines>& appends)
{
    // Every file's bytes are encoded before any file is opened, so Unencodable text fails the call
    // with no file touched.
    std::vector<std::string> bytes(appends.size());
    for (std::size_t i = 0; i < appends.size(); ++i) {
        if (WriteResult encoded = EncodeLines(appends[i].lines, bytes[i]); !encoded.ok()) {
            encoded.file = appends[i].path;
            return encoded;
        }
    }
    // The files written so far and their lengths before: a failure cuts each back.
    struct Appended {
        Fd fd;
        off_t before;
    };
    // appended[k] belongs to the k-th append with lines, in order; the close loop below relies on
    // that pairing.
    std::deque<Appended> appended;
    const auto failing = [&](WriteResult failure, const std::filesystem::path& file) {
        for (Appended& a : appended)
            (void)::ftruncate(a.fd.get(), a.before);
        failure.file = file;
        return failure;
    };
    for (std::size_t i = 0; i < appends.size(); ++i) {
        if (appends[i].lines.empty())
            continue;
        const std::filesystem::path& path = appends[i].path;
        // O_APPEND puts every write at the current end of the file, and a new file gets 0666 less
        // the umask.
        Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666));
        if (fd.get() < 0)
            return failing(Failure(FileStatus::CannotOpen, errno), path);
        struct stat info { };
        if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            return failing(Failure(FileStatus::CannotOpen, S_ISDIR(info.st_mode) ? EISDIR : EINVAL), path);
        // When a file ends without a line end, CR LF goes before the new lines so the first one
        // does not join the old last line; before still holds the old size.
        if (info.st_size > 0) {
            char last = 0;
            if (::pread(fd.get(), &last, 1, info.st_size - 1) == 1 && last != '\n' && last != '\r')
                bytes[i].insert(0, kLineEnd);
        }
        // Recorded before writing so that a partial write is cut back too.
        appended.push_back({ std::move(fd), info.st_size });
        if (!WriteAll(appended.back().fd.get(), bytes[i]))
            return failing(Failure(FileStatus::WriteFailed, errno), path);
    }
    // Closing is a second pass because close can still report a lost write, and by then every file
    // has been written.
    for (std::size_t i = 0, k = 0; i < appends.size(); ++i) {
        if (appends[i].lines.empty())
            continue;
        Appended& a = appended[k++];
        if (::close(a.fd.release()) != 0) {
            const int error = errno;
            // A late write error: the descriptors are gone, so the files are cut back by path.
            for (std::size_t j = 0, m = 0; j < appends.size(); ++j) {
                if (!appends[j].lines.empty())
                    (void)::truncate(appends[j].path.c_str(), appended[m++].before);
            }
            WriteResult failure = Failure(FileStatus::WriteFailed, error);
            failure.file = appends[i].path;
            return failure;
        }
    }
    return {};
}

WriteResult AppendLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    return AppendToFiles({ { path, lines } });
}

WriteResult AppendLine(const std::filesystem::path& path, std::string_view line)
{
    return AppendLines(path, { std::string(line) });
}

WriteResult RewriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    WriteResult encoded = EncodeLines(lines, bytes);
    if (!encoded.ok())
        return encoded;
    // Lines are encoded before the temporary is made, so Unencodable text leaves the target and
    // its folder untouched.
    return SaveAtomically(path, bytes);
}

WriteResult SaveAtomically(const std::filesystem::path& target, const FileWriter& write)
{
    return SaveThrough(target, [&](const std::filesystem::path& temporary) {
        WriteResult result;
        // The caller's writer only reports success or failure, so this failure carries no errno.
        if (!write(temporary))
            result.status = FileStatus::WriteFailed;
        return result;
    });
}

WriteResult SaveAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    return SaveThrough(target, [bytes](const std::filesystem::path& temporary) {
        // Reopens the mkstemp file by path, truncating it, and writes the bytes; errno comes from
        // whichever step failed.
        Fd fd(::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (fd.get() < 0 || !WriteAll(fd.get(), bytes) || ::close(fd.release()) != 0)
            return Failure(FileStatus::WriteFailed, errno);
        return WriteResult {};
    });
}

std::string ReadFailureText(const std::filesystem::path& path, FileStatus status, std::string_view detail)
{
    std::string reason;
    switch (status) {
    case FileStatus::Missing:
        reason = "文件不存在";
        break;
    case FileStatus::TooLarge:
        reason = "文件太大";
        break;
    case FileStatus::NotGbk:
        reason = "文件是UTF-8编码的文本，不是GBK文本，请用文本编辑器另存为GBK（ANSI）编码";
        break;
    // Other statuses use the system reason passed in as detail.
    default:
        reason = detail;
        break;
    }
    return ReadFailureText(path, reason);
}

std::string ReadFailureText(const std::filesystem::path& path, std::string_view reason)
{
    const auto name = path.u8string();
    std::string text = "无法读取文件：" + std::string(name.begin(), name.end());
    if (!reason.empty())
        text += "（" + std::string(reason) + "）";
    return text;
}

} // namespace qv::files
