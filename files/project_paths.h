#pragma once
// Where a project lives in the data folder: a project P is the folder DataRoot/P with the folders
// 参数文件 (parameter files) and 计算结果 (results); DataRoot/项目名称.txt lists the projects.
//
// A project name can never make a path leave DataRoot: names with "/" or "\", "." and "..",
// line breaks and other control characters, and names of blanks only are refused.

#include <filesystem>
#include <string>
#include <string_view>

namespace qv::files {

inline constexpr std::string_view kParameterFolderName = "参数文件";
inline constexpr std::string_view kResultFolderName = "计算结果";
inline constexpr std::string_view kProjectListName = "项目名称.txt";

/// Whether the UTF-8 text `name` is a project name that stays inside DataRoot and fits on one line
/// of the project list. Text that is not valid UTF-8 is refused.
bool IsSafeProjectName(std::string_view name);

/// The paths of one project in one data folder. Every project path is empty while no project is
/// given.
class ProjectPaths {
public:
    ProjectPaths() = default;
    /// `project` (UTF-8) is expected to be a safe name or empty.
    ProjectPaths(std::filesystem::path dataRoot, std::string project);

    const std::filesystem::path& DataRoot() const { return m_dataRoot; }
    const std::string& Project() const { return m_project; }
    bool HasProject() const { return !m_project.empty(); }

    /// DataRoot/项目名称.txt
    std::filesystem::path ProjectList() const;
    /// DataRoot/P, DataRoot/P/参数文件 and DataRoot/P/计算结果.
    std::filesystem::path ProjectFolder() const;
    std::filesystem::path ParameterFolder() const;
    std::filesystem::path ResultFolder() const;
    /// ParameterFolder()/fileName and ResultFolder()/fileName (UTF-8 names).
    std::filesystem::path ParameterFile(std::string_view fileName) const;
    std::filesystem::path ResultFile(std::string_view fileName) const;
    /// The project's plan drawing: DataRoot/P/计算结果/平面图【P】.dxf.
    std::filesystem::path PlanDrawing() const;

private:
    std::filesystem::path m_dataRoot;
    std::string m_project;
};

} // namespace qv::files
