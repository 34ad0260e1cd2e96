/*
 * Checks the recorded demo file from the random generator up to the command stream. A DemoFile is
 * serialised to bytes and parsed back, compared with layouts written out by hand, and parsed from
 * damaged or shortened bytes, where it must return false with an error text. The generator is
 * compared with the standard library's, as a replay needs the same numbers from the same seed. The
 * last test follows the stream's headers bit by bit and then reads them as a player would, one
 * pending command at a time.
 */
#include "zest/demo/DemoFile.h"

#include "zest/demo/DemoStream.h"
#include "zest/demo/MersenneTwister.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace
{

TEST(MersenneTwister, MatchesTheStandardGenerator)
{
    for (const uint32_t seed : {4357u, 1u, 5489u, 0xFFFFFFFFu})
    {
        Zest::MersenneTwister ours(seed);
        std::mt19937 reference(seed);
        // The generator renews its 624 words of state at once, so 1300 numbers take it through two
        // full rounds and into a third.
        for (int i = 0; i < 1300; ++i) // past two twists
            ASSERT_EQ(ours.Next(), reference()) << seed << " #" << i;
    }
    Zest::MersenneTwister zero(0);
    std::mt19937 reference(4357);
    EXPECT_EQ(zero.Next(), reference()) << "a seed of 0 becomes 4357";

    Zest::SeedRandom(77);
    std::mt19937 seeded(77);
    EXPECT_EQ(Zest::GlobalRandom().Next(), seeded());
}

Zest::DemoFile Sample()
{
    Zest::DemoFile demo;
    demo.seed = -12345;
    demo.productVersion = "1.76";
    demo.markers = {{"start", 0}, {"boss", 4711}};
    demo.totalUpdates = 321;
    // Eleven bits do not fill whole bytes, so the stream takes two bytes at the end of the file.
    // The test of cut files counts on that.
    demo.stream.WriteBits(0x2A5, 11);
    return demo;
}

TEST(DemoFile, RoundTripsEveryField)
{
    const std::vector<uint8_t> bytes = Sample().Serialize();
    Zest::DemoFile back;
    std::string error;
    ASSERT_TRUE(back.Parse(bytes, "1.76", &error)) << error;
    EXPECT_EQ(back.version, 2);
    EXPECT_EQ(back.seed, -12345);
    ASSERT_EQ(back.markers.size(), 2u);
    EXPECT_EQ(back.markers[1].name, "boss");
    EXPECT_EQ(back.markers[1].update, 4711);
    EXPECT_EQ(back.totalUpdates, 321);
    EXPECT_EQ(back.stream.ReadBits(11, false), 0x2A5);
}

TEST(DemoFile, LayoutOfARecordingWithoutMarkers)
{
    Zest::DemoFile demo;
    demo.seed = 7;
    demo.productVersion = "1.76";
    demo.totalUpdates = 3;
    demo.stream.WriteByte(0xAB);
    // Numbers are stored low byte first. After the four leading bytes come version 2, seed 7, a
    // two-byte length with the text, eight bytes (4, then 0) for the empty marker block, the 3
    // updates and the stream.
    const std::vector<uint8_t> expected = {0x78, 0xEF, 0xBE, 0x42, 2, 0, 0, 0, 7, 0, 0, 0, 4, 0, '1', '.',
                                           '7',  '6',  4,    0,    0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0xAB};
    EXPECT_EQ(demo.Serialize(), expected);
}

TEST(DemoFile, VersionOneHasNoMarkerBlock)
{
    // The update count 5 follows the version text directly. A parser that looked for markers here
    // would take it for the start of their block.
    const std::vector<uint8_t> bytes = {0x78, 0xEF, 0xBE, 0x42, 1,   0, 0, 0, 9, 0,
                                        0,    0,    1,    0,    'v', 5, 0, 0, 0, 0x11};
    Zest::DemoFile demo;
    std::string error;
    ASSERT_TRUE(demo.Parse(bytes, "v", &error)) << error;
    EXPECT_EQ(demo.seed, 9);
    EXPECT_EQ(demo.totalUpdates, 5);
    EXPECT_EQ(demo.stream.ReadByte(), 0x11);
}

TEST(DemoFile, DamagedFilesGiveTheirErrors)
{
    const std::vector<uint8_t> good = Sample().Serialize();
    std::string error;
    Zest::DemoFile demo;

    std::vector<uint8_t> magic = good;
    magic[0] ^= 1;
    EXPECT_FALSE(demo.Parse(magic, "1.76", &error));
    EXPECT_EQ(error, "Invalid demo file.");

    // The message names the version stored in the file, not the one the caller asked for.
    EXPECT_FALSE(demo.Parse(good, "1.77", &error));
    EXPECT_EQ(error, "This demo file appears to be for '1.76'");

    // Cut anywhere before the stream: a clear error, never a crash. A cut stream only ends the replay early.
    for (size_t length = 0; length + 2 <= good.size() - 1; ++length)
    {
        // The stream is the last two bytes, so the longest cut still lacks one byte of the part
        // before it.
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_FALSE(demo.Parse(cut, "1.76", &error)) << length;
        EXPECT_FALSE(error.empty());
    }
}

TEST(DemoFile, LongProductVersionIsCutAndRejected)
{
    Zest::DemoFile demo = Sample();
    demo.productVersion = std::string(300, 'p');
    std::vector<uint8_t> bytes = demo.Serialize();
    // Serialize cuts to 255 as well; write a 300-byte field by hand.
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 12);
    // 300 is 0x012C, so 0x2C goes first and then 1.
    head.push_back(300 & 0xFF);
    head.push_back(300 >> 8);
    head.insert(head.end(), 300, 'p');
    // The serialised file has 12 bytes of head, 2 of length and 255 of text. What follows them is
    // joined on unchanged.
    head.insert(head.end(), bytes.begin() + 14 + 255, bytes.end());
    std::string error;
    // The text is cut to 255 characters on reading, so it cannot equal the caller's 300 and even
    // the same version is refused.
    EXPECT_FALSE(demo.Parse(head, std::string(300, 'p'), &error));
    EXPECT_EQ(error, "This demo file appears to be for '" + std::string(255, 'p') + "'");
}

TEST(DemoFile, FileErrorsNameTheFile)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("demo_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "zestapp.dmo").string();
    std::string error;
    Zest::DemoFile demo;
    EXPECT_FALSE(demo.Read(path, "1.76", &error));
    EXPECT_EQ(error, "Demo file not found: " + path);

    ASSERT_TRUE(Sample().Write(path, &error)) << error;
    EXPECT_TRUE(demo.Read(path, "1.76", &error)) << error;
    EXPECT_EQ(demo.totalUpdates, 321);

    EXPECT_FALSE(Sample().Write((folder / "missing" / "x.dmo").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(DemoStream, FillersBridgeLongGapsAndHeadersComeDueInOrder)
{
    Zest::DemoStream recording;
    recording.WriteHeader(0, false, Zest::demo_command::kDisplayState);
    // A delta has four bits and reaches 15 at most, so the gap of 20 is written as a filler of 15
    // and then 5. Only headers are written here, without any command data, so they follow each
    // other directly.
    recording.WriteHeader(20, true, Zest::demo_command::kMouseButton);
    recording.WriteHeader(20, false, Zest::demo_command::kKeyDown);

    Zest::Buffer& data = recording.Data();
    data.RewindRead();
    // 0: delta 0, id 23; then a filler of 15; then delta 5 for the mouse command; then delta 0.
    EXPECT_EQ(data.ReadBits(4, false), 0);
    EXPECT_EQ(data.ReadBits(1, false), 0);
    EXPECT_EQ(data.ReadBits(5, false), 23);
    EXPECT_EQ(data.ReadBits(4, false), 15);
    EXPECT_EQ(data.ReadBits(1, false), 0);
    EXPECT_EQ(data.ReadBits(5, false), 31);
    EXPECT_EQ(data.ReadBits(4, false), 5);

    Zest::DemoStream playback;
    playback.Data().SetData(data.GetData(), data.GetDataLength());
    EXPECT_TRUE(playback.ReadCommandHeader(0));
    EXPECT_EQ(playback.PendingId(), 23);
    // CommandDone gives up the pending header. Until it is called, ReadCommandHeader answers for
    // the same command again.
    playback.CommandDone();
    EXPECT_FALSE(playback.ReadCommandHeader(1)); // the filler lies at update 15
    EXPECT_FALSE(playback.ReadCommandHeader(1)) << "a pending header is not read again";
    EXPECT_TRUE(playback.ReadCommandHeader(15));
    EXPECT_EQ(playback.PendingId(), 31);
    playback.CommandDone();
    EXPECT_TRUE(playback.ReadCommandHeader(20));
    EXPECT_TRUE(playback.PendingIsMouse());
    EXPECT_EQ(playback.PendingId(), 1);
    playback.CommandDone();
    // Delta 0 puts this command at the same update as the one before, so it is due at once.
    EXPECT_TRUE(playback.ReadCommandHeader(20));
    EXPECT_EQ(playback.PendingId(), 3);
}

} // namespace
