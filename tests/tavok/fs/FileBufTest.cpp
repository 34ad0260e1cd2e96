/*
 * Checks the file stream buffer: reading, writing, line ends in text mode, positions, putting back
 * characters and the open modes. It is used directly and through standard streams, and compared
 * with a memory buffer for seeks after the end. A variant with a counting file shows that position
 * queries and short seeks are served from the buffer and not by the system. In these tests an
 * unbuffered FileBuf gets its pubsetbuf call before open.
 */
#include "tavok/fs/FileBuf.h"

#include "platform/ScratchFolder.h"
#include "tavok/io/IStream.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>

namespace
{
namespace mode = tavok::open_mode;
using tavok::io::FileBuf;

TEST(FileBuf, WritesAndReadsBackThroughStandardStreams)
{
    ScratchFolder folder;
    const std::string path = folder.path("stream.bin");
    std::string text;
    // Makes 28890 bytes, more than one buffer holds, so that both directions have to cross buffer
    // borders.
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + "\n";
    {
        FileBuf out;
        ASSERT_NE(out.open(path, mode::out | mode::trunc | mode::binary), nullptr);
        std::ostream(&out) << text;
        // The temporary ostream does not flush when it is destroyed; closing writes out what is
        // still buffered, so it must come before the file is read.
        EXPECT_NE(out.close(), nullptr);
    }
    EXPECT_EQ(ScratchFolder::read(path), text);
    FileBuf in;
    ASSERT_NE(in.open(path, mode::in | mode::binary), nullptr);
    std::istream stream(&in);
    // Stream buffer iterators deliver each character, including the whitespace that >> would skip.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), text);
}

TEST(FileBuf, TextModeTurnsLineEndsIntoNewlines)
{
    ScratchFolder folder;
    FileBuf in;
    // The byte 0x1a ends a file in text mode, so nothing after it is delivered.
    ASSERT_NE(in.open(folder.write("t.txt", "a\r\nb\r\n\x1aignored"), mode::in), nullptr);
    std::istream stream(&in);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "a\nb\n");

    // One byte at a time, a dropped carriage return delivers nothing without ending the text.
    FileBuf unbuffered;
    // Without a buffer a read may fetch just the carriage return, leaving zero characters after
    // conversion. That must not be taken for the end of the file.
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
    // From position 3 back to 1, where the digit is '1' because each digit equals its own
    // position.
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
    // In text mode a dropped carriage return makes offsets and characters differ, so a non-zero
    // offset is refused with -1, while going to the start stays possible.
    EXPECT_EQ(text.pubseekoff(1, std::ios_base::beg), std::streampos(-1));
    EXPECT_EQ(text.pubseekoff(0, std::ios_base::beg), std::streampos(0));
    EXPECT_EQ(t.get(), '0');
}

// A file buffer over a file that counts what reaches the system.
class CountingFileBuf final : public tavok::io::BasicFileBuf
{
public:
    // Each override counts the call and then passes it on to the real file, so behaviour stays the
    // same.
    struct CountingFile final : tavok::File
    {
        std::size_t read(void* buffer, std::size_t count) override
        {
            ++calls;
            return File::read(buffer, count);
        }
        std::size_t write(const void* buffer, std::size_t count) override
        {
            ++calls;
            return File::write(buffer, count);
        }
        int64_t seek(int64_t offset, int origin) override
        {
            ++calls;
            return File::seek(offset, origin);
        }
        int calls = 0;
    };

    CountingFileBuf(const std::string& name, unsigned mode)
    {
        file.open(name, mode);
        // Attached after opening; members are constructed before this body runs, so the file
        // exists by then.
        attach_file(&file);
    }
    ~CountingFileBuf() override
    {
        // The order matters: closing still flushes through the file, and the file member is
        // destroyed before the base class is, so the base must have let go of it by then.
        close();
        attach_file(nullptr);
    }

    CountingFile file;
};

TEST(FileBuf, LengthsFilledInBehindRecordsCostNoSystemCallsWhileBuffered)
{
    ScratchFolder folder;
    const std::string path = folder.path("records.bin");
    constexpr int records = 2000; // about three buffers, so some lengths lie in flushed ones
    {
        CountingFileBuf out(path, mode::out | mode::trunc | mode::binary);
        std::ostream stream(&out);
        for (int i = 0; i < records; ++i)
        {
            // As the object streams do: a length placeholder, the body, then the length.
            const std::streampos start = stream.tellp();
            stream.write("\xff\xff\xff\xff", 4);
            stream << static_cast<char>('a' + i % 26) << "body" << i % 10;
            const std::streampos end = stream.tellp();
            // Goes back to fill in the length and then returns to the end. While the record lies
            // in the buffer, this should move a pointer and not flush.
            stream.seekp(start);
            // Letter, "body" and digit make 6 bytes; with the 4 of the length itself a record is
            // 10 bytes long.
            const uint32_t length = static_cast<uint32_t>(end - start - 4);
            stream.write(reinterpret_cast<const char*>(&length), 4);
            stream.seekp(end);
        }
        ASSERT_TRUE(stream.good());
        // A few per buffer (a record that straddles two needs real seeks), not several per record.
        EXPECT_LT(out.file.calls, records / 20) << "positions are answered from the buffer";
    }
    const std::string bytes = ScratchFolder::read(path);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(records) * 10);
    for (int i = 0; i < records; ++i)
    {
        const std::string record = bytes.substr(static_cast<std::size_t>(i) * 10, 10);
        // The explicit size 4 keeps the zero bytes, which would otherwise end the string. The
        // value 6 is expected with its low byte first.
        EXPECT_EQ(record, std::string("\x06\0\0\0", 4) + static_cast<char>('a' + i % 26) + "body" +
                              static_cast<char>('0' + i % 10))
            << i;
    }

    CountingFileBuf in(path, mode::in | mode::binary);
    std::istream stream(&in);
    for (int i = 0; i < records; ++i)
    {
        ASSERT_EQ(stream.tellg(), std::streampos(i * 10));
        // Skips the length, reads one letter and then jumps to the next record by an absolute
        // position, so both kinds of seek are tried.
        stream.seekg(4, std::ios_base::cur);
        EXPECT_EQ(stream.get(), 'a' + i % 26) << i;
        stream.seekg(i * 10 + 10);
    }
    EXPECT_LT(in.file.calls, records / 20);
}

TEST(FileBuf, OneCharacterCanBePutBackAtTheStartOfTheBuffer)
{
    ScratchFolder folder;
    FileBuf in;
    ASSERT_NE(in.open(folder.write("b.txt", "xy"), mode::in), nullptr);
    // Looks at the first character without consuming it, which fills the buffer and leaves the
    // reading position at its start.
    EXPECT_EQ(in.sgetc(), 'x');
    // The character put back differs from the one in the file, so there has to be a slot in front
    // of the buffer to hold it.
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
    // Read while the buffer is still open, so no flush or close can have helped.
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
    // Nothing has been read from this buffer yet, so 3 is what remains in the file and not what is
    // buffered.
    EXPECT_EQ(in.in_avail(), 3);
    EXPECT_EQ(FileBuf().in_avail(), -1) << "no file";
}

// Reading past the end and seeking back must behave as in a memory stream: both buffers go
// through the same steps.
struct SeekBackSource
{
    const char* name;
    // Makes a buffer filled with the given bytes, or returns null when the file cannot be opened.
    // The folder must outlive the buffer that reads from it.
    std::function<std::unique_ptr<std::streambuf>(ScratchFolder&, const std::string&)> make;
};

const SeekBackSource seek_back_sources[] = {
    {"file",
     [](ScratchFolder& folder, const std::string& bytes) -> std::unique_ptr<std::streambuf>
     {
         auto buffer = std::make_unique<FileBuf>();
         if (!buffer->open(folder.write("s.bin", bytes), mode::in | mode::binary))
             return nullptr;
         return buffer;
     }},
    {"memory",
     [](ScratchFolder&, const std::string& bytes) -> std::unique_ptr<std::streambuf>
     { return std::make_unique<std::stringbuf>(bytes, std::ios_base::in); }},
};

TEST(FileBuf, SeeksBackAfterReadingToTheEndAsAMemoryStreamDoes)
{
    using Traits = std::char_traits<char>;
    for (const SeekBackSource& source : seek_back_sources)
    {
        // Names the source in failure messages, since both run through the same checks.
        SCOPED_TRACE(source.name);
        ScratchFolder folder;
        const auto buffer = source.make(folder, "tavo");
        ASSERT_NE(buffer, nullptr);
        char got[16] = {};
        EXPECT_EQ(buffer->sgetn(got, 4), 4);
        // This read meets the end of the file; the seek after it has to make the data readable
        // again.
        EXPECT_EQ(buffer->sgetn(got, 13), 0);
        EXPECT_EQ(buffer->pubseekpos(0, std::ios_base::in), std::streampos(0));
        EXPECT_EQ(buffer->sgetc(), 't');

        // Again to the end, then back by an offset from the current position and from the end.
        EXPECT_EQ(buffer->sgetn(got, 16), 4);
        // The read stopped at 4, so two back is position 2, the 'v' of "tavo". One character, the
        // 'o', is then left for the next read.
        EXPECT_EQ(buffer->pubseekoff(-2, std::ios_base::cur, std::ios_base::in), std::streampos(2));
        EXPECT_EQ(buffer->sbumpc(), 'v');
        EXPECT_EQ(buffer->sgetn(got, 16), 1);
        EXPECT_EQ(buffer->pubseekpos(4, std::ios_base::in), std::streampos(4));
        EXPECT_EQ(buffer->sgetc(), Traits::eof()) << "the end stays the end";
        // Three back from the end at 4 is position 1, the 'a'.
        EXPECT_EQ(buffer->pubseekoff(-3, std::ios_base::end, std::ios_base::in), std::streampos(1));
        EXPECT_EQ(buffer->sbumpc(), 'a');
    }
}

TEST(FileBuf, AStreamShorterThanAHeaderIsReadFromItsFirstByte)
{
    for (const SeekBackSource& source : seek_back_sources)
    {
        SCOPED_TRACE(source.name);
        ScratchFolder folder;
        const auto buffer = source.make(folder, "ab");
        ASSERT_NE(buffer, nullptr);
        tavok::io::IStream in(buffer.get());
        // Turns exceptions off, so that a header cut short cannot throw out of the test.
        in.exceptions(0);
        in.read_header();
        // Two bytes cannot hold a header, so the stream counts as legacy and the bytes already
        // taken must be given back as content.
        EXPECT_TRUE(in.is_legacy());
        EXPECT_EQ(buffer->sbumpc(), 'a') << "rewound to the start, not left at the end";
        EXPECT_EQ(buffer->sbumpc(), 'b');
    }
}

} // namespace
