/*
 * Formats result-table lines and buffers them in TableWriter, which hands batches to AppendLines.
 * When a batch holds a character GBK lacks, the batch is retried line by line so that only those
 * lines are dropped and counted. Any other failure stops the writer for good, and every later
 * Write or Flush returns false. WriteFailureText turns a WriteResult into the message for the
 * user.
 */
#include "files/result_table.h"

#include "files/gbk.h"

namespace qv::files {

std::string TableLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (const auto& field : fields) {
        line += field;
        line += ',';
    }
    return line;
}

std::string TableLine(std::initializer_list<std::string_view> fields)
{
    std::string line;
    for (const auto field : fields) {
        line += field;
        line += ',';
    }
    return line;
}

std::string RowNumber(std::int64_t number)
{
    return " " + std::to_string(number) + " ";
}

bool TableWriter::Write(std::string line)
{
    if (!m_error.empty())
        return false;
    m_pending.push_back(std::move(line));
    // The first line is flushed alone so the file exists early; after that lines wait until
    // kLinesPerWrite (256) are queued.
    if (!m_started || m_pending.size() >= kLinesPerWrite) {
        m_started = true;
        return Flush();
    }
    return true;
}

bool TableWriter::Flush()
{
    if (!m_error.empty())
        return false;
    if (m_pending.empty())
        return true;
    std::vector<std::string> lines;
    // Swapping empties the queue before writing, so a failed batch is never queued a second time.
    lines.swap(m_pending);
    const WriteResult result = AppendLines(m_path, lines);
    // AppendLines encodes the whole batch before opening the file, so an Unencodable batch left
    // the file untouched and can be retried line by line.
    if (result.status == FileStatus::Unencodable)
        return WriteOneByOne(lines);
    if (!result.ok()) {
        m_error = WriteFailureText(m_path, result);
        return false;
    }
    return true;
}

bool TableWriter::WriteOneByOne(const std::vector<std::string>& lines)
{
    for (const auto& line : lines) {
        const WriteResult result = AppendLine(m_path, line);
        if (result.status == FileStatus::Unencodable) {
            // Only the first skipped line's character goes into the message; the count covers all
            // of them.
            if (m_skipped++ == 0)
                m_skippedText = UnencodableMessage(result.badCharacter);
            continue;
        }
        if (!result.ok()) {
            m_error = WriteFailureText(m_path, result);
            return false;
        }
    }
    return true;
}

std::string TableWriter::SkippedText() const
{
    if (m_skipped == 0)
        return {};
    return "有" + std::to_string(m_skipped) + "行没有写入结果文件：" + m_skippedText;
}

std::string WriteFailureText(const std::filesystem::path& path, const WriteResult& result)
{
    if (result.status == FileStatus::Unencodable)
        return UnencodableMessage(result.badCharacter);
    const auto name = path.u8string();
    std::string text = "文件写入失败：" + std::string(name.begin(), name.end());
    if (!result.detail.empty())
        text += "（" + result.detail + "）";
    return text;
}

} // namespace qv::files
