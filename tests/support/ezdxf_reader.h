#pragma once
// The independent DXF reader of the tests: a Python script run with ezdxf on a drawing file.

#include <filesystem>
#include <optional>
#include <string>

namespace qv::testsupport {

/// Runs `script` with /usr/bin/python3 on `path` (its first argument) and returns what it printed,
/// standard error included, with "exit status N" appended when it failed; nullopt when ezdxf is
/// not installed. The script and its output are kept beside the drawing.
std::optional<std::string> RunEzdxf(const std::string& script, const std::filesystem::path& path);

} // namespace qv::testsupport
