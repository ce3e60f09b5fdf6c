/*
 * Runs a test's Python script on one file with the system python3 and returns its combined output,
 * so tests can read written files back through ezdxf.
 */
#include "tests/support/ezdxf_reader.h"

#include "files/text_file.h"

#include <cstdlib>
#include <fstream>

namespace qv::testsupport {

std::optional<std::string> RunEzdxf(const std::string& script, const std::filesystem::path& path)
{
    // Probing the import first lets callers skip on nullopt when python3 or ezdxf is absent.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        return std::nullopt;
    const std::filesystem::path scriptPath = path.parent_path() / "check.py";
    std::ofstream(scriptPath) << script;
    const std::filesystem::path outPath = path.parent_path() / "out.txt";
    const std::string command
        = "/usr/bin/python3 '" + scriptPath.string() + "' '" + path.string() + "' > '" + outPath.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::string out = files::ReadBytes(outPath).bytes;
    if (status != 0)
        out += "\nexit status " + std::to_string(status);
    return out;
}

} // namespace qv::testsupport
