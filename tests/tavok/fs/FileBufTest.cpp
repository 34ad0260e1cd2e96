#include "tavok/fs/FileBuf.h"

#include "platform/ScratchFolder.h"

#include <gtest/gtest.h>
#include <istream>
#include <iterator>
#include <ostream>

namespace
{
namespace mode = tavok::open_mode;
using tavok::io::FileBuf;

TEST(FileBuf, WritesAndReadsBackThroughStandardStreams)
{
    ScratchFolder folder;
    const std::string path = folder.path("stream.bin");
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + "\n";
    {
        FileBuf out;
        ASSERT_NE(out.open(path, mode::out | mode::trunc | mode::binary), nullptr);
        std::ostream(&out) << text;
        EXPECT_NE(out.close(), nullptr);
    }
    EXPECT_EQ(ScratchFolder::read(path), text);
    FileBuf in;
    ASSERT_NE(in.open(path, mode::in | mode::binary), nullptr);
    std::istream stream(&in);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), text);
}

TEST(FileBuf, TextModeTurnsLineEndsIntoNewlines)
{
    ScratchFolder folder;
    FileBuf in;
    ASSERT_NE(in.open(folder.write("t.txt", "a\r\nb\r\n\x1aignored"), mode::in), nullptr);
    std::istream stream(&in);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "a\nb\n");

    // One byte at a time, a dropped carriage return delivers nothing without ending the text.
    FileBuf unbuffered;
    unbuffered.pubsetbuf(nullptr, 0);
    ASSERT_NE(unbuffered.open(folder.write("u.txt", "a\r\nb"), mode::in), nullptr);
    std::istream one(&unbuffered);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(one), {}), "a\nb");
}

TEST(FileBuf, PositionsInBinaryFilesAndOnlyZeroOffsetsInTextFiles)
{
    ScratchFolder folder;
    const std::string path = folder.write("p.txt", "0123456789");
    FileBuf binary;
    ASSERT_NE(binary.open(path, mode::in | mode::binary), nullptr);
    std::istream b(&binary);
    char c;
    b.get(c).get(c).get(c);
    EXPECT_EQ(b.tellg(), 3);
    b.seekg(-2, std::ios_base::cur);
    EXPECT_EQ(b.get(), '1');
    b.seekg(-1, std::ios_base::end);
    EXPECT_EQ(b.get(), '9');

    FileBuf text;
    ASSERT_NE(text.open(path, mode::in), nullptr);
    std::istream t(&text);
    t.get(c);
    EXPECT_EQ(t.tellg(), 1);
    EXPECT_EQ(t.get(), '1') << "asking the position does not disturb reading";
    EXPECT_EQ(text.pubseekoff(1, std::ios_base::beg), std::streampos(-1));
    EXPECT_EQ(text.pubseekoff(0, std::ios_base::beg), std::streampos(0));
    EXPECT_EQ(t.get(), '0');
}

TEST(FileBuf, OneCharacterCanBePutBackAtTheStartOfTheBuffer)
{
    ScratchFolder folder;
    FileBuf in;
    ASSERT_NE(in.open(folder.write("b.txt", "xy"), mode::in), nullptr);
    EXPECT_EQ(in.sgetc(), 'x');
    EXPECT_EQ(in.sputbackc('w'), 'w');
    EXPECT_EQ(in.sputbackc('v'), std::char_traits<char>::eof()) << "only one slot";
    EXPECT_EQ(in.sbumpc(), 'w');
    EXPECT_EQ(in.sbumpc(), 'x');
    EXPECT_EQ(in.sbumpc(), 'y');
    EXPECT_EQ(in.sbumpc(), std::char_traits<char>::eof());
}

TEST(FileBuf, AnUnbufferedStreamWritesEachCharacterAtOnce)
{
    ScratchFolder folder;
    const std::string path = folder.path("u.txt");
    FileBuf out;
    out.pubsetbuf(nullptr, 0);
    ASSERT_NE(out.open(path, mode::out | mode::trunc), nullptr);
    out.sputn("abc", 3);
    EXPECT_EQ(ScratchFolder::read(path), "abc");
}

TEST(FileBuf, ReadingNeedsInAndWritingNeedsOut)
{
    ScratchFolder folder;
    const std::string path = folder.write("r.txt", "abc");
    FileBuf in;
    ASSERT_NE(in.open(path, mode::in), nullptr);
    EXPECT_EQ(in.sputc('x'), std::char_traits<char>::eof());
    FileBuf out;
    ASSERT_NE(out.open(path, mode::out), nullptr);
    EXPECT_EQ(out.sgetc(), std::char_traits<char>::eof());
    EXPECT_EQ(in.in_avail(), 3);
    EXPECT_EQ(FileBuf().in_avail(), -1) << "no file";
}

} // namespace
