#pragma once
// Record reading of the parameter files: N numeric fields per record, in order.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "files/text_file.h"

namespace qv::files {

/// The fields joined by "," with no trailing comma: how a parameter file stores a record (an empty
/// text gives an empty field).
std::string JoinFields(const std::vector<std::string>& fields);

/// The records of a parameter file, kept flat: record r, field f is values[r * fieldsPerRecord + f].
struct RecordTable {
    /// Ok (also for a file just created empty), CannotOpen, TooLarge, NotGbk (UTF-8 text: nothing read)
    FileStatus status = FileStatus::Ok;
    std::size_t fieldsPerRecord = 0;
    std::vector<double> values;
    std::size_t lineCount = 0; ///< lines in the file (a final line end does not start another)
    std::size_t leftoverFields = 0; ///< fields after the last whole record (fewer than N), not used
    std::size_t tooLargeLine = 0; ///< the first line (1-based) with a number too large for a double, 0 when none
    std::string detail;

    std::size_t Count() const { return fieldsPerRecord == 0 ? 0 : values.size() / fieldsPerRecord; }
    std::span<const double> Record(std::size_t r) const
    {
        return { values.data() + r * fieldsPerRecord, fieldsPerRecord };
    }
    double At(std::size_t r, std::size_t f) const { return values[r * fieldsPerRecord + f]; }
};

/// Reads `path` as records of `fieldsPerRecord` numbers. Fields are separated by "," or a line end
/// (CR LF, LF or CR); blanks around a field are skipped; a field reads its leading numeric value
/// (`LeadingNumber`: empty or non-numeric text reads 0). A record may span lines; empty (or
/// all-blank) lines hold no field. An incomplete last record is dropped (see leftoverFields).
/// A missing file is created empty (not its folder) and gives no records. A file that looks like
/// UTF-8 text (see LooksLikeUtf8) is not read: NotGbk.
RecordTable ReadRecords(const std::filesystem::path& path, std::size_t fieldsPerRecord);

/// Why the records read from `path` cannot be used: the file could not be read, or a number in it
/// is too large for a double (read 0 otherwise, silently). Empty when they can.
std::string RecordProblem(const std::filesystem::path& path, const RecordTable& table);

/// The same reading applied to bytes already in memory (GBK or ASCII).
RecordTable ParseRecords(std::string_view bytes, std::size_t fieldsPerRecord);

} // namespace qv::files
