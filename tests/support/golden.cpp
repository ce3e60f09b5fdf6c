/*
 * Compares test output byte for byte with golden files, rewrites them first when QV_UPDATE_GOLDEN
 * asks for it, and describes the first difference.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qv::testsupport {

bool UpdatingGoldenFiles()
{
    const char* value = std::getenv("QV_UPDATE_GOLDEN");
    // An unset variable, an empty value and "0" all mean compare only.
    return value && *value && std::string(value) != "0";
}

std::string CompareWithGolden(const std::string& actual, const std::filesystem::path& golden)
{
    if (UpdatingGoldenFiles()) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream out(golden, std::ios::binary | std::ios::trunc);
        out << actual;
        if (!out)
            return "cannot write the golden file " + golden.string();
    }
    std::ifstream in(golden, std::ios::binary);
    if (!in)
        return "no golden file " + golden.string() + " (run with QV_UPDATE_GOLDEN=1 to write it)";
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (expected == actual)
        return {};
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i)
        line += expected[i] == '\n';
    std::ostringstream difference;
    // The excerpts hold at most 60 bytes, and substr does not throw because at never exceeds
    // either size.
    difference << golden.string() << " differs at byte " << at << " (line " << line << "): expected " << expected.size()
               << " bytes, got " << actual.size() << "; expected \"" << expected.substr(at, 60) << "\", got \""
               << actual.substr(at, 60) << "\"";
    return difference.str();
}

} // namespace qv::testsupport
