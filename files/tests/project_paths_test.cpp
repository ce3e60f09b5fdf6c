// Which project names are safe, and the paths of a project in the data folder.

#include <gtest/gtest.h>

#include "files/project_paths.h"

namespace qv::files {
namespace {

TEST(ProjectPaths, FollowTheDataFolderAndTheProject)
{
    const ProjectPaths none("/data/Quorvane", "");
    EXPECT_EQ(none.ProjectList(), "/data/Quorvane/项目名称.txt");
    EXPECT_TRUE(none.ProjectFolder().empty());
    EXPECT_TRUE(none.ParameterFile("平曲线参数.txt").empty());
    EXPECT_TRUE(none.PlanDrawing().empty());

    const ProjectPaths g60("/data/Quorvane", "G60 二标");
    EXPECT_EQ(g60.ProjectFolder(), "/data/Quorvane/G60 二标");
    EXPECT_EQ(g60.ParameterFile("平曲线参数.txt"), "/data/Quorvane/G60 二标/参数文件/平曲线参数.txt");
    EXPECT_EQ(g60.ResultFile("批量反算1.csv"), "/data/Quorvane/G60 二标/计算结果/批量反算1.csv");
    EXPECT_EQ(g60.PlanDrawing(), "/data/Quorvane/G60 二标/计算结果/平面图【G60 二标】.dxf");
}

TEST(ProjectPaths, RefusesNamesThatLeaveTheDataFolderOrBreakTheList)
{
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        { "G60", true }, { "一号线 K0-K5", true }, { " 甲 ", true }, { "...", true }, { "", false }, { ".", false },
        { "..", false }, { "../外面", false }, { "a/b", false }, { "a\\b", false }, { "甲\n乙", false },
        { "甲\t乙", false }, { "甲\x7f", false }, { "甲\u0085乙", false }, // the C1 line break
        { "   ", false }, { "\u3000\u00a0", false }, // full-width and no-break spaces only
        { "\xe7\x94", false }, // cut-off UTF-8
        { "\xc0\xaf", false }, // an overlong "/"
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeProjectName(c.name), c.safe) << c.name;
}

} // namespace
} // namespace qv::files
