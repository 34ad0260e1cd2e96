/*
 * Packs a small stream file into an archive, keeps a second copy on the disk, and checks that the
 * stream, its buffer and the free file functions treat both alike. The fixture builds both copies
 * before each test, and the archive is reached through the process-wide pak interface. Offsets
 * count from the start of the file, header included, so the tests can share the figures 21, 56 and
 * 61.
 */
#include "lumo/stream/PakIFStream.h"

#include "lumo/stream/DataFile.h"
#include "lumo/stream/PackedData.h"
#include "tavok/io/Failure.h"
#include "tavok/io/ValueOperators.h"

#include <gtest/gtest.h>
#include <numeric>

namespace tavok::lumo
{
namespace
{

// A stream file: header, then 40 counting bytes.
std::string stream_bytes()
{
    // The 17 letters and the 4 bytes after them make a 21-byte header. Body byte n therefore lies
    // at offset 21 + n, and the file ends at 61.
    std::string bytes = "tavok::io::Stream";
    bytes += std::string("\x02\0\0\0", 4);
    std::string body(40, '\0');
    std::iota(body.begin(), body.end(), '\0');
    return bytes + body;
}

class PakStreams : public testing::Test
{
protected:
    // The same file packed as "data/anim/a.dat" (and gone from the disk) and kept at "plain/a.dat".
    PakStreams()
    {
        work_.Write("data/anim/a.dat", stream_bytes());
        work_.Write("plain/a.dat", stream_bytes());
        lumotest::pack_data_folder(work_);
    }

    // Members are destroyed in reverse order, so the work folder goes before the pak state; keep
    // this order.
    paktest::FreshProcessPak pak_;
    paktest::WorkFolder work_;
};

TEST_F(PakStreams, AnArchiveEntryAndAPlainFileReadTheSameBytes)
{
    // The second path names the archive entry in other case and with backslashes, and must find
    // the same entry.
    for (const char* path : {"data/anim/a.dat", "DATA\\Anim\\A.dat", "plain/a.dat"})
    {
        PakIFStream in(path);
        ASSERT_TRUE(in.is_open()) << path;
        EXPECT_FALSE(in.is_legacy()) << path;
        EXPECT_EQ(in.tell(), 21) << path;
        char body[40] = {};
        ASSERT_TRUE(in.read(body, sizeof body)) << path;
        EXPECT_EQ(body[0], 0) << path;
        EXPECT_EQ(body[39], 39) << path;
        EXPECT_EQ(in.tell(), 61) << path;

        // Edges: the end, the first byte after the header, and a block the file ends inside.
        EXPECT_EQ(in.seek(0, 2), 61) << path;
        EXPECT_EQ(in.seek(0, 0), 21) << path;
        EXPECT_EQ(in.seek(-5, 2), 56) << path;
        // With an empty mask the short read reports through its result and the state instead of
        // throwing. Only 5 of the 8 bytes are left at 56.
        in.exceptions(0);
        char eight[8] = {};
        EXPECT_FALSE(in.read(eight, sizeof eight)) << path;
        EXPECT_TRUE(in.state() & io::Stream::short_bit) << path;
    }
}

TEST_F(PakStreams, AShortReadThrowsUnderTheDefaultMask)
{
    PakIFStream in("plain/a.dat");
    // Three bytes remain, one too few for the four of an int32_t.
    in.seek(-3, 2);
    int32_t value = 0;
    EXPECT_THROW(in >> value, io::Failure);
}

TEST_F(PakStreams, TheBufferDeliversWholeBlocksOrNothing)
{
    for (const char* path : {"data/anim/a.dat", "plain/a.dat"})
    {
        PakIFStreamBuf buffer;
        ASSERT_TRUE(buffer.open(path)) << path;
        EXPECT_EQ(buffer.pubseekoff(-5, std::ios_base::end), std::streampos(56)) << path;
        char block[8] = {};
        // Five bytes are left, so a request for eight yields 0 rather than 5. The seek after it
        // sets the position again before asking for exactly five.
        EXPECT_EQ(buffer.sgetn(block, 8), 0) << path;
        EXPECT_EQ(buffer.pubseekpos(56), std::streampos(56)) << path;
        EXPECT_EQ(buffer.sgetn(block, 5), 5) << path;
        // Offset 60 is the last of the file and holds 60 - 21 = 39.
        EXPECT_EQ(block[4], 39) << path;
        EXPECT_EQ(buffer.sgetc(), std::char_traits<char>::eof()) << "no single-character reads";
        buffer.close();
        EXPECT_FALSE(buffer.is_open());
    }
}

TEST_F(PakStreams, ARefusedSeekAnswersThePositionItLeftTheFileAt)
{
    // An archive entry clamps the position; the disk refuses a place before the start.
    const struct
    {
        const char* path;
        std::streamoff after;
    } cases[] = {{"data/anim/a.dat", 0}, {"plain/a.dat", 30}};
    for (const auto& c : cases)
    {
        PakIFStreamBuf buffer;
        ASSERT_TRUE(buffer.open(c.path)) << c.path;
        ASSERT_EQ(buffer.pubseekoff(30, std::ios_base::beg), std::streampos(30)) << c.path;
        // The target is 30 - 40 = -10: the archive entry ends at 0, the plain file stays at 30.
        EXPECT_EQ(buffer.pubseekoff(-40, std::ios_base::cur), std::streampos(c.after)) << c.path;
        EXPECT_EQ(buffer.pubseekoff(std::streamoff(1) << 40, std::ios_base::beg), std::streampos(c.after))
            << c.path << ": an offset past 32 bits moves nothing";
    }
    EXPECT_EQ(PakIFStreamBuf().pubseekoff(0, std::ios_base::cur), std::streampos(-1))
        << "no file, no position";
}

TEST_F(PakStreams, AMissingFileLeavesTheStreamClosedWithoutThrowing)
{
    PakIFStream in("data/anim/none.dat");
    EXPECT_FALSE(in.is_open());
    EXPECT_FALSE(data_file_exists("data/anim/none.dat"));
    EXPECT_TRUE(data_file_exists("data/anim/a.dat"));
}

TEST_F(PakStreams, WithoutAPakFileSystemOnlyTheDiskIsRead)
{
    // The packed copy was removed from the disk, so without the interface its path leads nowhere.
    Zest::WithdrawPakInterface(Zest::gPakInterfaceInstance.get());
    ASSERT_EQ(pak_interface(), nullptr);
    EXPECT_FALSE(PakIFStream("data/anim/a.dat").is_open());
    EXPECT_FALSE(data_file_exists("data/anim/a.dat"));

    EXPECT_TRUE(PakIFStream("plain/a.dat").is_open());
    EXPECT_TRUE(data_file_exists("plain/a.dat"));
    Zest::PakFilePtr file = open_data_file("plain/a.dat", "r");
    ASSERT_TRUE(file);
    // A file from the disk has no archive entry behind it, which tells the two sources apart.
    EXPECT_EQ(file->Entry(), nullptr);
    close_data_file(std::move(file));
    EXPECT_FALSE(open_data_file("plain/none.dat", "r"));
}

} // namespace
} // namespace tavok::lumo
