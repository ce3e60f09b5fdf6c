#pragma once
// A project's parameter folder in a temporary folder (Chinese names, GBK files with CR LF), with an
// engine reading it, for the engine's tests.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/user_port.h"
#include "engine/mxk.h"
#include "files/tests/temp_dir.h"
#include "files/text_file.h"

namespace qv::engine::testing {

class ProjectFolder {
public:
    ProjectFolder() : m_folder(m_root.path() / "数据" / "测试项目" / "参数文件")
    {
        std::filesystem::create_directories(m_folder);
    }
    const std::filesystem::path& path() const { return m_folder; }
    std::filesystem::path operator/(const std::string& name) const { return m_folder / name; }

    /// Replaces the file `name` by `lines` (GBK, each ended by CR LF).
    void Write(const std::string& name, const std::vector<std::string>& lines) const
    {
        ASSERT_TRUE(files::RewriteLines(m_folder / name, lines).ok()) << name;
    }

private:
    files::testing::TempDir m_root;
    std::filesystem::path m_folder;
};

/// An engine on a fresh project folder; messages are recorded.
struct EngineOnProject {
    EngineOnProject() { mxk.SetParameterFolder(project.path()); }
    ProjectFolder project;
    RecordingUserPort messages;
    Mxk mxk { messages };
};

} // namespace qv::engine::testing
