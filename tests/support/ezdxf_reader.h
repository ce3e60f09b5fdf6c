#pragma once
// The independent DXF reader of the tests: a Python script run with the system's ezdxf on a file.

#include <filesystem>
#include <optional>
#include <string>

namespace qv::testsupport {

/// Runs /usr/bin/python3 on `script` with `path` as its argument (the script and its output are
/// kept beside the file); standard output and error, with the exit status when not 0. Empty when
/// ezdxf is not installed.
std::optional<std::string> RunEzdxf(const std::string& script, const std::filesystem::path& path);

} // namespace qv::testsupport
