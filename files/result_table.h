#pragma once
// Result tables of the calculation screens: comma-separated text in GBK, every field followed by
// ",", lines ended by CR LF, row numbers written as " 3 ".

#include "files/text_file.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qv::files {

/// The message when no result name k up to the limit is free.
inline constexpr const char* kNoFreeNameText = "计算结果文件夹中没有可用的结果文件名，请整理计算结果文件夹！";

/// The fields joined into one line, each followed by "," (the last one too).
std::string TableLine(const std::vector<std::string>& fields);
std::string TableLine(std::initializer_list<std::string_view> fields);

/// A row number as result tables write it: one space, the digits, one space (" 3 ").
std::string RowNumber(std::int64_t number);

/// Appends lines to a result table, a few hundred at a time so that a long batch does not reopen
/// the file for every row. Every line written before a failure stays in the file. A line with a
/// character GBK cannot hold is left out and counted; the others are written.
class TableWriter {
public:
    explicit TableWriter(std::filesystem::path path) : m_path(std::move(path)) { }
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;
    /// Flushes what is still buffered.
    ~TableWriter() { Flush(); }

    /// Queues `line`; writes the queue once it is long enough, and the first line at once so the
    /// file exists from the start. False once a write has failed (see ErrorText).
    bool Write(std::string line);
    /// Writes everything queued. False when a write failed.
    bool Flush();
    /// Empty while every write succeeded, else the message for the user.
    const std::string& ErrorText() const { return m_error; }
    const std::filesystem::path& Path() const { return m_path; }
    /// Lines left out because GBK cannot hold one of their characters, and the message saying how
    /// many, with the character of the first (empty when none was left out).
    std::int64_t SkippedLines() const { return m_skipped; }
    std::string SkippedText() const;

private:
    bool WriteOneByOne(const std::vector<std::string>& lines);

    static constexpr std::size_t kLinesPerWrite = 256;

    std::filesystem::path m_path;
    std::vector<std::string> m_pending;
    std::string m_error;
    std::string m_skippedText;
    std::int64_t m_skipped = 0;
    bool m_started = false;
};

/// The message for a failed write of `path` (any text file: result table or parameter file).
std::string WriteFailureText(const std::filesystem::path& path, const WriteResult& result);

} // namespace qv::files
