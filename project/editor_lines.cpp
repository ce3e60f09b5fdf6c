#include "project/editor_lines.h"

namespace qv::project {

std::vector<std::string> SplitListLine(std::string_view line, std::size_t count)
{
    std::vector<std::string> fields(count);
    std::size_t start = 0;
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

} // namespace qv::project
