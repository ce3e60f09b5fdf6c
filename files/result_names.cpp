/*
 * Chooses a result file name that no existing entry occupies by probing numbered candidates in
 * ascending order; nothing is created here.
 */
#include "files/result_names.h"

#include <string>
#include <system_error>

namespace qv::files {

std::optional<std::filesystem::path> FirstFreeResultPath(
    const std::filesystem::path& folder, std::string_view before, std::string_view after)
{
    constexpr int kLastNumber = 1'000'000;
    for (int k = 1; k <= kLastNumber; ++k) {
        std::filesystem::path candidate = folder / (std::string(before) + std::to_string(k) + std::string(after));
        std::error_code ec;
        // Lookup errors other than a missing entry give type none, which counts as taken.
        const auto status = std::filesystem::symlink_status(candidate, ec);
        if (status.type() == std::filesystem::file_type::not_found)
            return candidate;
    }
    return std::nullopt;
}

} // namespace qv::files
