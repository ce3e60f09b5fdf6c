// The workspace's paths and what it tells the engine.
#include "engine/mxk.h"
#include "project/workspace.h"
#include "tests/support/project_builder.h"
#include "ui/fs_path.h"

#include <gtest/gtest.h>

namespace qv::project {
namespace {

TEST(Workspace, PathsFollowTheCurrentProjectAndTheEngineFollowsThem)
{
    engine::NullUserPort sink;
    engine::Mxk mxk(sink);
    // The root is given with a trailing slash and kept without it. Until a project is current, the
    // parameter folder and the plan drawing path are empty, and the engine has no parameter
    // folder.
    Workspace workspace("/data/Quorvane/", mxk);
    EXPECT_EQ(workspace.DataRoot(), "/data/Quorvane");
    EXPECT_EQ(workspace.ProjectListFile(), "/data/Quorvane/项目名称.txt");
    EXPECT_EQ(workspace.ParameterFolder(), "");
    EXPECT_EQ(workspace.PlanDrawingPath(), "");
    EXPECT_TRUE(mxk.ParameterFolder().empty());

    // Making G60 current puts every project path under its folder and gives the engine that
    // project's 参数文件 folder.
    ASSERT_TRUE(workspace.SetCurrentProject("G60"));
    EXPECT_EQ(workspace.ProjectFolder(), "/data/Quorvane/G60");
    EXPECT_EQ(workspace.ParameterFile("平曲线参数.txt"), "/data/Quorvane/G60/参数文件/平曲线参数.txt");
    EXPECT_EQ(workspace.ResultFile("批量反算1.csv"), "/data/Quorvane/G60/计算结果/批量反算1.csv");
    EXPECT_EQ(workspace.PlanDrawingPath(), "/data/Quorvane/G60/计算结果/平面图【G60】.dxf");
    EXPECT_EQ(ui::FromFsPath(mxk.ParameterFolder()), "/data/Quorvane/G60/参数文件");

    workspace.SetStationPrefix("DK");
    EXPECT_EQ(mxk.StationPrefix(), "DK");
    // An empty prefix falls back to K, in the workspace and in the engine alike.
    workspace.SetStationPrefix("");
    EXPECT_EQ(workspace.StationPrefix(), "K");
    EXPECT_EQ(mxk.StationPrefix(), "K");

    // A name from a hand-edited list that would leave the data folder is never made current.
    for (const char* unsafe : { "..", "../x", "a/b", "a\\b", "." }) {
        EXPECT_FALSE(workspace.SetCurrentProject(QString::fromUtf8(unsafe))) << unsafe;
        EXPECT_EQ(workspace.CurrentProject(), "G60");
    }
    // An empty name is accepted and clears the engine's parameter folder again.
    EXPECT_TRUE(workspace.SetCurrentProject(""));
    EXPECT_TRUE(mxk.ParameterFolder().empty());
}

} // namespace
} // namespace qv::project
