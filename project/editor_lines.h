#pragma once
// What the parameter editors share: splitting a stored line into its box texts (joining them back
// is files::JoinFields) and appending the typed texts as a line.

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace qv::engine {
class UserPort;
}

namespace qv::project {

/// The first `count` comma-separated fields of a stored line, as they stand (blanks kept). A line
/// with fewer fields (a hand-edited file) gives empty texts for the fields it lacks; further
/// fields are ignored.
std::vector<std::string> SplitListLine(std::string_view line, std::size_t count);

/// Appends `fields` as one line to the parameter file `file`. When that fails, says why (title
/// "错误提示") and gives false: nothing was stored.
bool AppendRecord(const QString& file, const std::vector<std::string>& fields, engine::UserPort& user);

} // namespace qv::project
