#pragma once
// Runs quorvane-cli in-process for the tests: the exit code and what it wrote to standard output
// and standard error.

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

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

/// A fresh data folder and the command line run on it.
struct DataRootCli : ::testing::Test {
    CliRun Cli(std::vector<std::string> command)
    {
        std::vector<std::string> args { "--data-root", root.string() };
        args.insert(args.end(), command.begin(), command.end());
        return RunCliCaptured(args);
    }

    QTemporaryDir temp;
    std::filesystem::path root = std::filesystem::path(temp.path().toStdString());
};

} // namespace qv::app::testing
