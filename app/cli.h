#pragma once
// quorvane-cli as a library function: the executable's main and the tests call it.

#include <iosfwd>
#include <string>
#include <vector>

namespace qv::app {

/// Runs the command-line tool. `args` are the arguments after the program name. Answers go to
/// `out` (UTF-8, one line per command), the engine's messages and usage errors to `err`; `in` is
/// read in --batch mode. Returns the exit status: 0 success, 1 the work failed (or, in batch mode,
/// some line answered "error: …"), 2 usage error.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace qv::app
