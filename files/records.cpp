/*
 * Reads parameter files of comma-separated numbers into a flat table of records. ReadRecords gets
 * the file's bytes, creates a missing file empty and refuses bytes that look like UTF-8 as NotGbk.
 * Otherwise it hands the raw bytes to ParseRecords. RecordProblem turns the table's status or
 * first too-large line into the user's message, and JoinFields builds one comma-separated line.
 */
#include "files/records.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "files/gbk.h"
#include "files/number_reading.h"

namespace qv::files {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Creates a missing parameter file, empty, as the first read of a project always has.
FileStatus CreateEmpty(const std::filesystem::path& path, std::string& detail)
{
    // O_EXCL makes creation fail with EEXIST when the file has appeared meanwhile, which still
    // counts as Ok; an existing file is never truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
        detail = std::strerror(errno);
        return FileStatus::CannotOpen;
    }
    if (fd >= 0)
        ::close(fd);
    return FileStatus::Ok;
}

} // namespace

RecordTable ParseRecords(std::string_view bytes, std::size_t fieldsPerRecord)
{
    RecordTable table;
    table.fieldsPerRecord = fieldsPerRecord;
    // Zero fields per record gives an empty table and keeps the later modulo from dividing by
    // zero.
    if (fieldsPerRecord == 0)
        return table;
    std::size_t fieldsSeen = 0;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // One line: its fields are separated by ","; a line of blanks only holds no field.
        std::size_t lineEnd = i;
        while (lineEnd < n && !IsLineEnd(bytes[lineEnd]))
            ++lineEnd;
        std::size_t first = i;
        while (first < lineEnd && IsBlank(bytes[first]))
            ++first;
        // Fields flow across lines into one list, so records need not match lines; an empty field
        // between commas reads 0.
        if (first < lineEnd) {
            std::size_t start = i;
            while (true) {
                std::size_t comma = start;
                while (comma < lineEnd && bytes[comma] != ',')
                    ++comma;
                const LeadingNumberReading field = ReadLeadingNumber(bytes.substr(start, comma - start));
                if (field.tooLarge && table.tooLargeLine == 0)
                    table.tooLargeLine = table.lineCount + 1;
                table.values.push_back(field.value);
                ++fieldsSeen;
                if (comma >= lineEnd)
                    break;
                start = comma + 1;
            }
        }
        // Blank lines add no fields but still count, so tooLargeLine is the file's 1-based line
        // number.
        ++table.lineCount;
        i = lineEnd;
        // "\r\n" ends one line, while a lone "\r" or "\n" each end one.
        if (i < n)
            i += (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
    }
    // Trailing fields short of a record are dropped: with 3 fields per record, lines "1,2" and
    // "3,4,5" keep (1,2,3) and leave 2 over.
    table.leftoverFields = fieldsSeen % fieldsPerRecord;
    table.values.resize(fieldsSeen - table.leftoverFields);
    return table;
}

RecordTable ReadRecords(const std::filesystem::path& path, std::size_t fieldsPerRecord)
{
    BytesResult raw = ReadBytes(path);
    if (raw.status == FileStatus::Missing) {
        RecordTable table;
        table.fieldsPerRecord = fieldsPerRecord;
        table.status = CreateEmpty(path, table.detail);
        return table;
    }
    if (raw.status != FileStatus::Ok) {
        RecordTable table;
        table.fieldsPerRecord = fieldsPerRecord;
        table.status = raw.status;
        table.detail = raw.detail;
        return table;
    }
    if (LooksLikeUtf8(raw.bytes)) {
        RecordTable table;
        table.fieldsPerRecord = fieldsPerRecord;
        table.status = FileStatus::NotGbk;
        return table;
    }
    return ParseRecords(raw.bytes, fieldsPerRecord);
}

std::string RecordProblem(const std::filesystem::path& path, const RecordTable& table)
{
    if (table.status != FileStatus::Ok)
        return ReadFailureText(path, table.status, table.detail);
    // A status failure is reported before any too-large value; an empty text means there is
    // nothing to report.
    if (table.tooLargeLine != 0)
        return ReadFailureText(path, "第" + std::to_string(table.tooLargeLine) + "行有超出计算范围的数值");
    return {};
}

std::string JoinFields(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + fields[i];
    return line;
}

} // namespace qv::files
