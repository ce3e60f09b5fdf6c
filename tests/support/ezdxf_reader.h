#pragma once
// Reads drawing files with an independent program, the Python library ezdxf, to check that what we
// write opens elsewhere. Tests skip when /usr/bin/python3 has no ezdxf.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace qv::testsupport {

/// Runs the Python `script` with the drawing `path` as its one argument; what it printed (with the
/// exit status appended when not 0), or nullopt when ezdxf is missing. The script and its output
/// are kept beside the drawing.
inline std::optional<std::string> RunEzdxf(const std::string& script, const std::filesystem::path& path)
{
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        return std::nullopt;
    const std::filesystem::path scriptPath = path.parent_path() / "check.py";
    std::ofstream(scriptPath) << script;
    const std::filesystem::path outPath = path.parent_path() / "out.txt";
    const std::string command = "/usr/bin/python3 '" + scriptPath.string() + "' '" + path.string() + "' > '"
        + outPath.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ostringstream out;
    out << std::ifstream(outPath).rdbuf();
    std::string text = out.str();
    if (status != 0)
        text += "\nexit status " + std::to_string(status);
    return text;
}

} // namespace qv::testsupport
