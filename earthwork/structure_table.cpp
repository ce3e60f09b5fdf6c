/*
 * Writes a structure's point table in a single rewrite: an optional title line, the header, then
 * one row per point. Rows carry a serial number from 1, the point's name, and its X and Y texts. A
 * failed write is reported to the user under the error title and returns false.
 */
#include "earthwork/structure_table.h"

#include "earthwork/structure_geometry.h"
#include "files/result_table.h"
#include "files/text_file.h"

namespace qv::earthwork {

bool WritePointTable(const std::filesystem::path& path, const std::optional<std::string>& title,
    const std::vector<PointRow>& rows, engine::UserPort& user)
{
    std::vector<std::string> lines;
    if (title)
        lines.push_back(files::TableLine({ *title }));
    lines.push_back(files::TableLine({ "序号", "点号", "X坐标", "Y坐标" }));
    // Pre-incremented, so the first row is numbered 1.
    int serial = 0;
    for (const PointRow& row : rows)
        lines.push_back(files::TableLine({ std::to_string(++serial), row.name, row.x, row.y }));
    const files::WriteResult written = files::RewriteLines(path, lines);
    if (!written.ok()) {
        user.Message(kErrorTitle, files::WriteFailureText(path, written));
        return false;
    }
    return true;
}

} // namespace qv::earthwork
