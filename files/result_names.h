#pragma once
// Naming of result files so earlier results are never overwritten.

#include <filesystem>
#include <optional>
#include <string_view>

namespace qv::files {

/// folder / (before + k + after) for the first k = 1, 2, 3 … for which nothing exists by that name
/// (a file, a folder or even a dangling link counts as taken; so does a name whose status cannot
/// be read). Example: FirstFreeResultPath(dir, "批量反算", ".csv") → dir/批量反算1.csv, then …2.csv.
/// Gives nullopt only when no k up to 1,000,000 is free. Nothing is created.
std::optional<std::filesystem::path> FirstFreeResultPath(
    const std::filesystem::path& folder, std::string_view before, std::string_view after);

} // namespace qv::files
