/*
 * Exercises the GBK text file layer against real files in a fresh temporary folder: line and
 * record reading, appends that never join an unended last line and roll back across several files,
 * atomic rewrites that keep permissions and leave no temporary, size limits and result name
 * numbering. FileSizeLimit makes a full disk appear through EFBIG.
 */
#include "files/gbk.h"
#include "files/records.h"
#include "files/result_names.h"
#include "files/text_file.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files/tests/file_size_limit.h"
#include "files/tests/temp_dir.h"

namespace qv::files {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Writes the bytes as given, bypassing the GBK encoding under test, so tests can plant exact file
// contents.
void WriteRaw(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the raw bytes so results are compared byte for byte, CR LF and GBK included.
std::string ReadRaw(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Expected GBK bytes for UTF-8 text; the failure flag is ignored, so only text that GBK can hold
// is meaningful here.
std::string Gbk(std::string_view utf8)
{
    return Utf8ToGbk(utf8).bytes;
}

// Members initialise in declaration order, so dir exists before chinese is built from it; each
// test gets its own folder.
class TextFileTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path chinese = dir / "项目一";
    void SetUp() override { fs::create_directory(chinese); }
};

TEST_F(TextFileTest, LinesSplitAtEveryLineEndAndDecodeGbk)
{
    const fs::path file = chinese / "项目名称.txt";
    // Mixes CR LF, LF and a lone CR; the empty second line is kept, and the final CR LF does not
    // start another line.
    WriteRaw(file, Gbk("甲线\r\n\r\nB,2\nC\rD\r\n"));
    const LinesResult read = ReadLines(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.lines, (std::vector<std::string> { "甲线", "", "B,2", "C", "D" }));

    WriteRaw(file, "last line without end");
    EXPECT_EQ(ReadLines(file).lines, std::vector<std::string> { "last line without end" });
    // An empty file gives no lines at all, not one empty line.
    WriteRaw(file, "");
    EXPECT_TRUE(ReadLines(file).lines.empty());
}

TEST_F(TextFileTest, LineReadingOfAMissingFileCreatesNothing)
{
    const fs::path file = chinese / "左宽.txt";
    const LinesResult read = ReadLines(file);
    EXPECT_EQ(read.status, FileStatus::Missing);
    EXPECT_TRUE(read.lines.empty());
    // Unlike ReadRecords, line reading creates nothing.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TextFileTest, BadBytesAndUnopenableFilesGiveDefinedResults)
{
    const fs::path file = chinese / "坏.txt";
    // 0xFF and NUL each decode to U+FFFD and count as invalid bytes, yet the read still succeeds.
    WriteRaw(file, std::string("ok\r\n\xFF\0x\r\n", 8));
    const LinesResult read = ReadLines(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.lines, (std::vector<std::string> { "ok", "\uFFFD\uFFFDx" }));
    EXPECT_EQ(read.invalidBytes, 2u);

    // A folder where the file should be, and a path under a file, cannot be opened.
    EXPECT_EQ(ReadLines(chinese).status, FileStatus::CannotOpen);
    // A path under a regular file fails with ENOTDIR, and only ENOENT maps to Missing, so this is
    // CannotOpen.
    EXPECT_EQ(ReadLines(file / "x.txt").status, FileStatus::CannotOpen);
    EXPECT_EQ(ReadRecords(chinese, 2).status, FileStatus::CannotOpen);
    EXPECT_EQ(AppendLine(chinese, "1").status, FileStatus::CannotOpen);
    EXPECT_EQ(RewriteLines(chinese, { "1" }).status, FileStatus::CannotOpen);
    EXPECT_TRUE(fs::is_directory(chinese));
}

TEST_F(TextFileTest, AppendWritesGbkWithCrLfAndNeverJoinsAnUnendedLastLine)
{
    const fs::path file = chinese / "平曲线参数.txt";
    ASSERT_TRUE(AppendLine(file, "0,350.5,1,2,45.3015,0,0").ok());
    ASSERT_TRUE(AppendLines(file, { "甲", "" }).ok());
    // Each line gets CR LF, the empty line included, and the Chinese text is stored as GBK.
    EXPECT_EQ(ReadRaw(file), "0,350.5,1,2,45.3015,0,0\r\n" + Gbk("甲") + "\r\n\r\n");

    WriteRaw(file, "1,2"); // edited by hand, no line end
    // The hand-edited file has no final line end, so the append writes CR LF before 3,4.
    ASSERT_TRUE(AppendLine(file, "3,4").ok());
    EXPECT_EQ(ReadRaw(file), "1,2\r\n3,4\r\n");

    EXPECT_EQ(AppendLine(chinese / "无此文件夹" / "a.txt", "1").status, FileStatus::CannotOpen);
    EXPECT_FALSE(fs::exists(chinese / "无此文件夹"));
}

TEST_F(TextFileTest, AppendsToSeveralFilesTakeEveryLineOrNone)
{
    const fs::path first = chinese / "平曲线参数.txt";
    const fs::path second = chinese / "竖曲线参数.txt";
    WriteRaw(first, "1,2");
    WriteRaw(second, "old\r\n");
    // The third file cannot be opened: the lines already appended to the first two are taken back.
    const WriteResult failed = AppendToFiles(
        { { first, { "3,4" } }, { second, { "5,6", "7,8" } }, { chinese / "无此文件夹" / "左宽.txt", { "9" } } });
    // Cutting each file back to its length before the call also removes the CR LF inserted before
    // 3,4, so the unended 1,2 comes back exactly.
    EXPECT_EQ(failed.status, FileStatus::CannotOpen);
    EXPECT_EQ(failed.file, chinese / "无此文件夹" / "左宽.txt");
    EXPECT_EQ(ReadRaw(first), "1,2");
    EXPECT_EQ(ReadRaw(second), "old\r\n");

    // Encoding fails on the second file before any file is opened, so nothing is written and the
    // reported file is the one holding ².
    const WriteResult unencodable = AppendToFiles({ { first, { "3,4" } }, { second, { "m²" } } });
    EXPECT_EQ(unencodable.status, FileStatus::Unencodable);
    EXPECT_EQ(unencodable.file, second);
    EXPECT_EQ(ReadRaw(first), "1,2");

    // An empty line list skips its file entirely, the open included, so second is left alone while
    // the new file is created.
    ASSERT_TRUE(AppendToFiles({ { first, { "3,4" } }, { second, {} }, { chinese / "左宽.txt", { "9" } } }).ok());
    EXPECT_EQ(ReadRaw(first), "1,2\r\n3,4\r\n");
    EXPECT_EQ(ReadRaw(second), "old\r\n");
    EXPECT_EQ(ReadRaw(chinese / "左宽.txt"), "9\r\n");
}

TEST_F(TextFileTest, UnencodableTextLeavesTheFileUntouched)
{
    const fs::path file = chinese / "结构物参数.txt";
    WriteRaw(file, "old\r\n");
    const WriteResult appended = AppendLines(file, { "fine", "面积m²" });
    EXPECT_EQ(appended.status, FileStatus::Unencodable);
    EXPECT_EQ(appended.badCharacter, "²");
    // badLine is the 0-based index of the line within the call.
    EXPECT_EQ(appended.badLine, 1u);
    const WriteResult rewritten = RewriteLines(file, { "😀" });
    EXPECT_EQ(rewritten.status, FileStatus::Unencodable);
    // Both calls encode everything before opening anything, so the file keeps its old content.
    EXPECT_EQ(ReadRaw(file), "old\r\n");
}

TEST_F(TextFileTest, RewriteReplacesTheWholeFileAndLeavesNoTemporary)
{
    const fs::path file = chinese / "项目名称.txt";
    ASSERT_TRUE(RewriteLines(file, { "甲线", "乙线" }).ok()); // a new file
    EXPECT_EQ(ReadRaw(file), Gbk("甲线\r\n乙线\r\n"));
    // Narrowing the mode to 0600 lets the next rewrite show that the replacement takes over the
    // old file's permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(RewriteLines(file, { "丙" }).ok());
    EXPECT_EQ(ReadLines(file).lines, std::vector<std::string> { "丙" });
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // An empty list still replaces the file, leaving it zero bytes long.
    ASSERT_TRUE(RewriteLines(file, {}).ok());
    EXPECT_EQ(ReadRaw(file), "");
    // Only the target remains in the folder, so none of the three rewrites left a temporary
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(chinese), fs::directory_iterator()), 1);
    EXPECT_EQ(RewriteLines(chinese / "无" / "a.txt", { "1" }).status, FileStatus::CannotOpen);
}

TEST_F(TextFileTest, AFailedSaveLeavesTheTargetAsItWasAndNoTemporary)
{
    const fs::path file = chinese / "平曲线参数.txt";
    WriteRaw(file, "old\r\n");
    const auto filesInFolder = [&] { return std::distance(fs::directory_iterator(chinese), fs::directory_iterator()); };

    fs::path temporary;
    // The writer's false return must discard the half-written temporary.
    const WriteResult gaveUp = SaveAtomically(file, [&](const fs::path& path) {
        temporary = path;
        WriteRaw(path, "half a fi");
        return false;
    });
    EXPECT_EQ(gaveUp.status, FileStatus::WriteFailed);
    // The temporary is created in the target's own folder.
    EXPECT_EQ(temporary.parent_path(), chinese);

    {
        // The 14-byte line "0.000,10,300" plus CR LF stops after 4 bytes in the temporary; SIGXFSZ
        // is ignored, so write fails with EFBIG.
        const testing::FileSizeLimit full(4); // the write stops midway
        const WriteResult stopped = RewriteLines(file, { "0.000,10,300" });
        EXPECT_EQ(stopped.status, FileStatus::WriteFailed);
        EXPECT_EQ(stopped.systemError, EFBIG);
    }

    // Saving onto a folder is refused before any temporary is made.
    EXPECT_EQ(SaveAtomically(chinese, "x").status, FileStatus::CannotOpen);
    // After the three failures the target still holds its old bytes, and no temporary remains.
    EXPECT_EQ(ReadRaw(file), "old\r\n");
    EXPECT_EQ(filesInFolder(), 1);

    {
        // The disk fills in the middle of an appended record: the file is cut back to what it was.
        const testing::FileSizeLimit full(12);
        // The file holds 5 bytes, so only 7 of the record's 22 bytes fit under the 12-byte limit;
        // the failed append truncates the file back to 5.
        const WriteResult stopped = AppendLine(file, "0.000,10,300,1,2,3,4");
        EXPECT_EQ(stopped.status, FileStatus::WriteFailed);
        EXPECT_EQ(stopped.systemError, EFBIG);
        EXPECT_EQ(ReadRaw(file), "old\r\n");
    }

    // A writer that puts a new file in the temporary one's place, as archive libraries do.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The writer deletes and recreates the temporary, so the save must reopen the path before
    // fchmod and rename; the new file still gets the old 0600 mode.
    ASSERT_TRUE(SaveAtomically(file, [](const fs::path& path) {
        fs::remove(path);
        WriteRaw(path, "new");
        return true;
    }).ok());
    EXPECT_EQ(ReadRaw(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(filesInFolder(), 1);
}

TEST_F(TextFileTest, RecordsSpanLinesSkipBlanksAndReadNonNumbersAsZero)
{
    struct Case {
        const char* name;
        const char* bytes;
        std::size_t fields;
        std::vector<double> values;
        std::size_t leftover;
    };
    // Each case gives the expected flat values and the fields left after the last whole record;
    // records ignore line boundaries, so extra fields shift into the next record.
    const Case cases[] = {
        { "width line with empty fields", "1200,3.5,,\r\n", 4, { 1200, 3.5, 0, 0 }, 0 },
        { "spaces after commas", "0, 350.5 ,\t1\r\n", 3, { 0, 350.5, 1 }, 0 },
        { "record over two lines", "1,2\r\n3\r\n4,5,6\r\n", 3, { 1, 2, 3, 4, 5, 6 }, 0 },
        { "non-numbers read 0", "abc,12x,-\r\n", 3, { 0, 12, 0 }, 0 },
        { "blank lines hold no field", "\r\n1,2\r\n   \r\n\r\n3,4\r\n\r\n", 2, { 1, 2, 3, 4 }, 0 },
        { "LF and CR line ends", "1,2\n3,4\r5,6", 2, { 1, 2, 3, 4, 5, 6 }, 0 },
        { "incomplete last record dropped", "1,2,3\r\n", 2, { 1, 2 }, 1 },
        { "more fields shift the next record", "1,2,3\r\n4,5,6\r\n", 2, { 1, 2, 3, 4, 5, 6 }, 0 },
        { "empty file", "", 7, {}, 0 },
    };
    for (const Case& c : cases) {
        const RecordTable table = ParseRecords(c.bytes, c.fields);
        EXPECT_EQ(table.values, c.values) << c.name;
        EXPECT_EQ(table.leftoverFields, c.leftover) << c.name;
        EXPECT_EQ(table.Count(), c.values.size() / c.fields) << c.name;
    }
    const RecordTable table = ParseRecords("1,2\r\n3,4\r\n", 2);
    // The final CR LF does not start a third line, so two lines are counted.
    EXPECT_EQ(table.lineCount, 2u);
    EXPECT_EQ(table.At(1, 0), 3);
    EXPECT_EQ(table.Record(1)[1], 4);
}

TEST_F(TextFileTest, RecordReadingCreatesAMissingFileEmpty)
{
    const fs::path file = chinese / "左宽.txt";
    const RecordTable table = ReadRecords(file, 4);
    EXPECT_EQ(table.status, FileStatus::Ok);
    EXPECT_EQ(table.Count(), 0u);
    // A missing file is created empty and reads as Ok with no records, unlike ReadLines.
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);

    const RecordTable noFolder = ReadRecords(chinese / "参数文件" / "左宽.txt", 4);
    // The missing folder is not created, so the open fails.
    EXPECT_EQ(noFolder.status, FileStatus::CannotOpen);
    EXPECT_FALSE(fs::exists(chinese / "参数文件"));

    WriteRaw(file, Gbk("1200,3.5,,\r\n1300,甲,1,2\r\n"));
    // Non-numeric GBK text reads 0, and so do the empty trailing fields of the first record.
    EXPECT_EQ(ReadRecords(file, 4).values, (std::vector<double> { 1200, 3.5, 0, 0, 1300, 0, 1, 2 }));
}

TEST_F(TextFileTest, RecordReadingTellsWhatItCannotRead)
{
    // A number no double holds reads 0, and its line is named.
    const RecordTable huge = ParseRecords("0,1\r\n\r\n2,1e400\r\n3,1e-400\r\n", 2);
    EXPECT_EQ(huge.tooLargeLine, 3u);
    EXPECT_EQ(huge.values, (std::vector<double> { 0, 1, 2, 0, 3, 0 }));
    EXPECT_EQ(ParseRecords("3,1e-400\r\n", 2).tooLargeLine, 0u);

    // UTF-8 text, with or without its byte-order mark, is not read as GBK.
    const fs::path file = chinese / "左横.txt";
    for (const std::string& bytes : { std::string("\xEF\xBB\xBF"
                                                  "0,1,2,3\r\n"),
             std::string("0,1,2,3 # 超高\r\n") }) {
        WriteRaw(file, bytes);
        const RecordTable table = ReadRecords(file, 4);
        EXPECT_EQ(table.status, FileStatus::NotGbk);
        EXPECT_EQ(table.Count(), 0u);
        EXPECT_NE(ReadFailureText(file, table.status, table.detail).find("UTF-8"), std::string::npos);
    }

    // A FIFO is refused at once instead of blocking the reader.
    const fs::path fifo = chinese / "右横.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // ReadBytes opens without blocking, then fstat refuses anything that is not a regular file.
    EXPECT_EQ(ReadRecords(fifo, 4).status, FileStatus::CannotOpen);
    EXPECT_EQ(ReadLines(fifo).status, FileStatus::CannotOpen);
}

TEST_F(TextFileTest, HundredMegabyteFileIsReadWholeAndLargerOnesAreRefused)
{
    // 100 MB of records, each line padded with text that reads 0.
    const fs::path file = dir / "big.txt";
    // Each line is 5 + 93 + 2 = 100 bytes, and 100 blocks of 10,000 lines make 100,000,000 bytes,
    // which is one million two-field records.
    std::string line = "12.5,";
    line.append(93, 'x');
    line += "\r\n"; // 100 bytes
    std::string block;
    for (int i = 0; i < 10'000; ++i)
        block += line;
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 100; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    const RecordTable table = ReadRecords(file, 2);
    ASSERT_EQ(table.status, FileStatus::Ok);
    EXPECT_EQ(table.Count(), 1'000'000u);
    EXPECT_EQ(table.At(999'999, 0), 12.5);
    EXPECT_EQ(table.At(999'999, 1), 0);

    // One byte past the limit is refused outright, and the refusal neither reads nor shrinks the
    // file.
    fs::resize_file(file, kMaxTextFileBytes + 1); // sparse: no time spent writing
    EXPECT_EQ(ReadRecords(file, 2).status, FileStatus::TooLarge);
    EXPECT_EQ(ReadLines(file).status, FileStatus::TooLarge);
    EXPECT_EQ(fs::file_size(file), kMaxTextFileBytes + 1);
}

TEST_F(TextFileTest, ResultNamesTakeTheFirstFreeNumber)
{
    const auto first = FirstFreeResultPath(chinese, "批量反算", ".csv");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, chinese / "批量反算1.csv");
    WriteRaw(*first, "");
    fs::create_directory(chinese / "批量反算2.csv"); // a folder of that name is taken too
    fs::create_symlink(chinese / "nowhere", chinese / "批量反算3.csv"); // so is a dangling link
    EXPECT_EQ(FirstFreeResultPath(chinese, "批量反算", ".csv"), chinese / "批量反算4.csv");
    // The number goes between the two parts, so the suffix may hold spaces and brackets.
    EXPECT_EQ(FirstFreeResultPath(chinese, "批量坐标", " [0--100].csv"), chinese / "批量坐标1 [0--100].csv");
}

} // namespace
} // namespace qv::files
