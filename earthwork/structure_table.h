#pragma once
// The coordinate table of a structure's points, as both structure screens write it: an optional
// title line, the header "序号,点号,X坐标,Y坐标," and one row per point with its serial number,
// name and the X and Y texts as the boxes hold them. GBK, every field followed by ",", CR LF; a
// table of the same name is replaced.

#include "engine/user_port.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv::earthwork {

/// One row: the point's name and its X and Y texts (empty texts give empty fields).
struct PointRow {
    std::string name;
    std::string x;
    std::string y;
};

/// Writes the table to `path` (through a temporary file, so a failed write leaves the old table).
/// A failure is told (错误提示) and gives false.
bool WritePointTable(const std::filesystem::path& path, const std::optional<std::string>& title,
    const std::vector<PointRow>& rows, engine::UserPort& user);

} // namespace qv::earthwork
