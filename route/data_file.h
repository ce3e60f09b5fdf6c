#pragma once
// Appending to the stand-alone tools' files in the data folder, telling the user when a file
// cannot be written.

#include "engine/user_port.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qv::route {

/// Appends `lines` (each ended by CR LF, in GBK) to `file`; false after a message (title
/// "错误提示") that names the file and the reason when it cannot be written.
bool AppendToDataFile(const std::filesystem::path& file, const std::vector<std::string>& lines, engine::UserPort& user);

} // namespace qv::route
