/*
 * Exercises the file class against real files: translation on text reads, open modes, appending,
 * seeking, borrowed handles and what a failed open logs. Each test that needs a file on disk makes
 * its own scratch folder, so the tests share no files. The log is shared by the whole program, so
 * its tests search for their own lines or compare the text before and after a call.
 */
#include "tavok/fs/File.h"

#include "tavok/log/LogTestSupport.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace
{
namespace mode = tavok::open_mode;
using tavok::File;

// Reads in blocks until a read returns 0, which stands for both the end of the file and control-Z
// in text mode.
std::string read_all(File& file, std::size_t block)
{
    std::string text;
    std::string buffer(block, '\0');
    for (std::size_t n; (n = file.read(buffer.data(), block)) > 0;)
        text.append(buffer, 0, n);
    return text;
}

// The block size decides where a read ends. With "AB\r\n" and blocks of 3, the first three bytes
// end on the carriage return, which may be dropped only once the line feed after it is known.
TEST(File, TextModeReadsDropCarriageReturnsBeforeLineFeedsAndStopAtControlZ)
{
    ScratchFolder folder;
    const struct
    {
        std::string bytes;
        std::size_t block;
        std::string text;
    } cases[] = {
        {"A\r\nB", 64, "A\nB"},
        {"A\r\nB", 2, "A\nB"},    // the pair straddles two reads
        {"A\rB\r", 64, "A\rB\r"}, // lone carriage returns stay
        {"A\r", 2, "A\r"},        // also at the end of the file
        {"A\x1a"
         "B",
         64, "A"},
        {"AB\r\n\x1a\r\n", 3, "AB\n"},
    };
    for (const auto& c : cases)
    {
        File file;
        ASSERT_TRUE(file.open(folder.write("text.txt", c.bytes), mode::in));
        EXPECT_EQ(read_all(file, c.block), c.text)
            << testing::PrintToString(c.bytes) << " in blocks of " << c.block;
    }
}

// The read stops in front of the control-Z without consuming it. The position stays 1, so the next
// read meets the same byte and returns 0 again.
TEST(File, ControlZLeavesTheFileStandingAtIt)
{
    ScratchFolder folder;
    File file;
    // The literal is split because a hex escape takes in each hex digit that follows, and B and C
    // are hex digits.
    ASSERT_TRUE(file.open(folder.write("z.txt", "A\x1a"
                                                "BC"),
                          mode::in));
    char buffer[8];
    EXPECT_EQ(file.read(buffer, sizeof buffer), 1u);
    EXPECT_EQ(file.seek(0, 1), 1);
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0u);
}

// The output file is opened without the binary flag and still stores the four bytes unchanged; the
// flag makes a difference when reading.
TEST(File, BinaryReadsAndAllWritesAreNotTranslated)
{
    ScratchFolder folder;
    const std::string path = folder.path("data.bin");
    File out;
    ASSERT_TRUE(out.open(path, mode::out | mode::trunc));
    EXPECT_EQ(out.write("\n\r\n\x1a", 4), 4u);
    out.close();
    EXPECT_EQ(ScratchFolder::read(path), "\n\r\n\x1a");
    File in;
    ASSERT_TRUE(in.open(path, mode::in | mode::binary));
    EXPECT_EQ(read_all(in, 16), "\n\r\n\x1a");
}

// A lone out keeps the old content, and trunc empties the file. Trunc without out, or app with in
// alone, is refused before the file is touched, and mode() then reports 0.
TEST(File, OpenModesDecideCreationAndEmptying)
{
    ScratchFolder folder;
    const struct
    {
        unsigned mode;
        bool opens;
        std::string after;
    } cases[] = {
        {mode::out | mode::trunc, true, ""},
        {mode::out, true, "old"},
        {mode::out | mode::app, true, "old"},
        {mode::in | mode::out, true, "old"},
        {mode::in | mode::out | mode::trunc, true, ""},
        {mode::trunc, false, "old"},
        {mode::in | mode::app, false, "old"},
    };
    for (const auto& c : cases)
    {
        // The file is written afresh for each row, so one that an earlier row emptied doesn't
        // affect the next.
        const std::string path = folder.write("m.txt", "old");
        File file;
        EXPECT_EQ(file.open(path, c.mode), c.opens) << c.mode;
        EXPECT_EQ(file.mode(), c.opens ? c.mode : 0u) << c.mode;
        file.close();
        EXPECT_EQ(ScratchFolder::read(path), c.after) << c.mode;
    }
}

// Append mode ignores the seek to the start: "12" becomes "123". With ate, reading begins at the
// end, position 3.
TEST(File, AppendingWritesAtTheEndAndAteStartsThere)
{
    ScratchFolder folder;
    const std::string path = folder.write("a.txt", "12");
    File file;
    ASSERT_TRUE(file.open(path, mode::out | mode::app));
    file.seek(0, 0);
    file.write("3", 1);
    file.close();
    EXPECT_EQ(ScratchFolder::read(path), "123");
    ASSERT_TRUE(file.open(path, mode::in | mode::ate));
    EXPECT_EQ(file.seek(0, 1), 3);
}

// A failed open for reading is logged as a warning and one for writing as an error, while the
// error object keeps the system's code.
TEST(File, AFailedOpenIsLoggedWithTheSystemsText)
{
    File file;
    EXPECT_FALSE(file.open("/no/such/folder/x.txt", mode::in));
    EXPECT_EQ(dynamic_cast<const tavok::SystemErrorInfo&>(file.error_info()).code(),
              static_cast<uint32_t>(ENOENT));
    EXPECT_FALSE(file.open("/no/such/folder/y.txt", mode::out));
    const std::string log = global_log_text();
    EXPECT_NE(
        log.find("[tavok.io] warning: '/no/such/folder/x.txt' open failed: No such file or directory\n"),
        std::string::npos);
    EXPECT_NE(log.find("[tavok.io] error: '/no/such/folder/y.txt' open failed: No such file or directory\n"),
              std::string::npos);
}

TEST(File, OpeningTwiceIsRefusedWithoutALogLine)
{
    ScratchFolder folder;
    File file;
    ASSERT_TRUE(file.open(folder.write("twice.txt", "x"), mode::in));
    // Taken after the first open, so the comparison covers the refused second open alone.
    const std::string before = global_log_text();
    EXPECT_FALSE(file.open(folder.path("twice.txt"), mode::in));
    EXPECT_EQ(global_log_text(), before);
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.close()) << "closing a closed file fails";
}

// The second argument is the origin: 0 for the start, 1 for the current position, 2 for the end; 3
// is refused. In a file of 5 bytes, -6 from the end would land at -1. The last step goes from 2
// back to 1.
TEST(File, SeekingRefusesPositionsBeforeTheStart)
{
    ScratchFolder folder;
    File file;
    ASSERT_TRUE(file.open(folder.write("s.bin", "12345"), mode::in | mode::binary));
    EXPECT_EQ(file.size(), 5u);
    EXPECT_EQ(file.seek(-6, 2), -1);
    EXPECT_EQ(file.seek(0, 2), 5);
    EXPECT_EQ(file.seek(-1, 0), -1);
    EXPECT_EQ(file.seek(2, 3), -1);
    EXPECT_EQ(file.seek(2, 0), 2);
    EXPECT_EQ(file.seek(-1, 1), 1);
}

// Both objects use one handle and therefore one position. The borrower reads "a", and after its
// destruction the owner still gets the other two bytes.
TEST(File, AnAttachedHandleIsUsedButNotClosed)
{
    ScratchFolder folder;
    File owner;
    ASSERT_TRUE(owner.open(folder.write("h.txt", "abc"), mode::in));
    {
        File borrower;
        EXPECT_FALSE(borrower.attach(-1, mode::in));
        ASSERT_TRUE(borrower.attach(owner.handle(), mode::in));
        EXPECT_FALSE(borrower.attach(owner.handle(), mode::in)) << "already open";
        char c;
        EXPECT_EQ(borrower.read(&c, 1), 1u);
    }
    char rest[4];
    EXPECT_EQ(owner.read(rest, sizeof rest), 2u) << "the handle survived the borrower";
}

} // namespace
