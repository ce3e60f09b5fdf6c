#pragma once
// Runs quorvane-cli in-process for the tests: the exit code and what it wrote to standard output
// and standard error.

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"

namespace qv::app::testing {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

inline CliRun RunCliCaptured(const std::vector<std::string>& args, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return { code, out.str(), err.str() };
}

} // namespace qv::app::testing
