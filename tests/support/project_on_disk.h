#pragma once
// Projects on disk for tests, made as the program makes them (files/project_paths.h): the folders
// 参数文件 and 计算结果 and a line in 项目名称.txt, parameter files in GBK with every line ended by
// CR LF. Plain C++ (no Qt), so engine and command-line tests use it as well as screen tests.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "files/project_paths.h"
#include "files/tests/temp_dir.h"
#include "files/text_file.h"

namespace qv::testsupport {

/// Parameter files by file name, each with its lines (UTF-8 in the test).
using ParameterFiles = std::map<std::string, std::vector<std::string>>;

/// Writes `lines` to `path` in GBK with CR LF, replacing the file.
inline void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    const files::WriteResult written = files::RewriteLines(path, lines);
    EXPECT_TRUE(written.ok()) << path << ": " << written.detail;
}

/// Creates the project `name` in `dataRoot` (made when missing) and writes each file of
/// `parameterFiles` into its 参数文件. Returns the project's paths.
inline files::ProjectPaths MakeProject(
    const std::filesystem::path& dataRoot, const std::string& name, const ParameterFiles& parameterFiles = {})
{
    const files::ProjectPaths paths(dataRoot, name);
    std::error_code error;
    std::filesystem::create_directories(paths.ParameterFolder(), error);
    EXPECT_FALSE(error) << paths.ParameterFolder() << ": " << error.message();
    std::filesystem::create_directories(paths.ResultFolder(), error);
    EXPECT_FALSE(error) << paths.ResultFolder() << ": " << error.message();
    EXPECT_TRUE(files::AppendLine(paths.ProjectList(), name).ok());
    for (const auto& [fileName, lines] : parameterFiles)
        WriteLines(paths.ParameterFile(fileName), lines);
    return paths;
}

/// A data folder in a fresh temporary folder holding the project `name`, removed with the object.
class ProjectOnDisk {
public:
    explicit ProjectOnDisk(const std::string& name = "测试项目", const ParameterFiles& parameterFiles = {})
        : m_paths(MakeProject(m_dir.path(), name, parameterFiles))
    {
    }

    const std::filesystem::path& DataRoot() const { return m_paths.DataRoot(); }
    const files::ProjectPaths& Paths() const { return m_paths; }
    std::filesystem::path ParameterFolder() const { return m_paths.ParameterFolder(); }
    std::filesystem::path ParameterFile(std::string_view fileName) const { return m_paths.ParameterFile(fileName); }

    /// Replaces the parameter file `fileName` by `lines`.
    void Write(std::string_view fileName, const std::vector<std::string>& lines) const
    {
        WriteLines(ParameterFile(fileName), lines);
    }

private:
    files::testing::TempDir m_dir;
    files::ProjectPaths m_paths;
};

} // namespace qv::testsupport
