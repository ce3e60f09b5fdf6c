#pragma once
// The data folder the program uses when none is given.

#include <filesystem>

namespace qv::app {

/// The folder "Quorvane" in the user's home ($HOME, else the account's home folder; the current
/// folder when neither is known). Not created here.
std::filesystem::path DefaultDataRoot();

} // namespace qv::app
