#pragma once
// What the parameter editors share: splitting a stored line into its box texts (joining them back
// is files::JoinFields).

#include <string>
#include <string_view>
#include <vector>

namespace qv::project {

/// The first `count` comma-separated fields of a stored line, as they stand (blanks kept). A line
/// with fewer fields (a hand-edited file) gives empty texts for the fields it lacks; further
/// fields are ignored.
std::vector<std::string> SplitListLine(std::string_view line, std::size_t count);

} // namespace qv::project
