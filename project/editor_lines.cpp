/*
 * Holds helpers the parameter editors share: SplitListLine cuts a stored line into a fixed number
 * of box texts, and AppendRecord joins typed texts with files::JoinFields, appends them as one
 * line and reports a failure to the user.
 */
#include "project/editor_lines.h"

#include "engine/user_port.h"
#include "files/records.h"
#include "files/result_table.h"
#include "files/text_file.h"
#include "ui/fs_path.h"

namespace qv::project {

std::vector<std::string> SplitListLine(std::string_view line, std::size_t count)
{
    std::vector<std::string> fields(count);
    std::size_t start = 0;
    // Without a further comma the loop stops and leaves the remaining fields empty: "a,b" with
    // count 4 gives a, b, "", "".
    for (std::size_t i = 0; i < count && start <= line.size(); ++i) {
        const auto comma = line.find(',', start);
        const auto end = comma == std::string_view::npos ? line.size() : comma;
        fields[i] = std::string(line.substr(start, end - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

bool AppendRecord(const QString& file, const std::vector<std::string>& fields, engine::UserPort& user)
{
    const auto path = ui::ToFsPath(file);
    const auto written = files::AppendLine(path, files::JoinFields(fields));
    // Only a failure is shown here; the caller announces success.
    if (!written.ok())
        user.Message("错误提示", files::WriteFailureText(path, written));
    return written.ok();
}

} // namespace qv::project
