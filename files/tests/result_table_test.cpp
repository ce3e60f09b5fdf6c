/*
 * Tests the line format helpers and TableWriter: batching across chunk boundaries, leaving out
 * only lines GBK cannot encode, and a failure that sticks once a write has failed.
 */
#include "files/result_table.h"

#include "files/gbk.h"
#include "files/tests/temp_dir.h"

#include <gtest/gtest.h>

namespace qv::files {
namespace {

TEST(ResultTable, FieldsAreEachFollowedByACommaAndRowNumbersPadded)
{
    EXPECT_EQ(TableLine({ " 序号", " 桩号" }), " 序号, 桩号,");
    EXPECT_EQ(TableLine(std::vector<std::string> { RowNumber(3), "K0+010.000", "" }), " 3 ,K0+010.000,,");
    EXPECT_EQ(RowNumber(10000), " 10000 ");
}

// 600 lines cross two chunk boundaries; the line GBK cannot hold is left out and counted, its
// neighbours are written.
TEST(ResultTable, WriterKeepsEveryLineInOrderAndLeavesOutOnlyUnencodableOnes)
{
    testing::TempDir dir;
    const auto path = dir / "批量.csv";
    std::string expected;
    {
        TableWriter writer(path);
        for (int i = 1; i <= 600; ++i) {
            const std::string line = i == 300 ? "面积m²," : TableLine({ RowNumber(i), "点" + std::to_string(i) });
            EXPECT_TRUE(writer.Write(line));
            if (i != 300)
                expected += Utf8ToGbk(line).bytes + "\r\n";
        }
        EXPECT_TRUE(writer.Flush());
        EXPECT_TRUE(writer.ErrorText().empty());
        EXPECT_EQ(writer.SkippedLines(), 1);
        EXPECT_NE(writer.SkippedText().find("²"), std::string::npos);
        EXPECT_NE(writer.SkippedText().find("有1行"), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(path).bytes, expected);
}

TEST(ResultTable, WriterReportsAFolderThatIsMissing)
{
    testing::TempDir dir;
    TableWriter writer(dir / "没有" / "表.csv");
    // The first Write flushes at once, so the missing folder fails here rather than at
    // destruction; the next Write returns false without trying.
    EXPECT_FALSE(writer.Write("a,"));
    EXPECT_NE(writer.ErrorText().find("文件写入失败："), std::string::npos);
    EXPECT_FALSE(writer.Write("b,"));
}

} // namespace
} // namespace qv::files
