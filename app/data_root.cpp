/*
 * Builds the default data folder path from the home folder; nothing on disk is created or checked
 * here.
 */
#include "app/data_root.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace qv::app {

std::filesystem::path DefaultDataRoot()
{
    std::filesystem::path home;
    // An empty HOME counts as unset, so `HOME=""` falls through to the account's home folder.
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        home = account->pw_dir;
    else
        home = ".";
    return home / "Quorvane";
}

} // namespace qv::app
