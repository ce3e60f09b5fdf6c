// quorvane-cli: the engine without the window (see docs/cli.md).

#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qv::app::RunCli(args, std::cin, std::cout, std::cerr);
}
