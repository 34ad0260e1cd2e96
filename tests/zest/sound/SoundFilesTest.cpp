/*
 * Checks the WAV, AU and Ogg readers and the sound cache format against small files, most of them
 * built in memory as byte strings and a few read from the fixture folder. Good input is compared
 * by format and decoded bytes; bad input must throw a SoundFileError whose text holds both the
 * file name and the fault. The cache tests close the loop: what SoundCache encodes or writes is
 * compared byte by byte or read back through WavReader, which also decides whether the cache file
 * still matches its source.
 */
#include "SoundTestFiles.h"
#include "platform/ScratchFolder.h"
#include "zest/sound/AuReader.h"
#include "zest/sound/OggReader.h"
#include "zest/sound/SoundCache.h"
#include "zest/sound/SoundFileError.h"
#include "zest/sound/WavReader.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace soundtest;
using Zest::WavReader;

namespace
{

// The span only borrows the string's bytes. A temporary may be passed straight into a Parse call,
// since it lives until that full expression ends, but the span must not be kept longer.
std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<uint8_t> Vec(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Joins two bytes, low one first: 0x80 0x7B gives 0x7B80 = 31616. The index counts samples, not
// bytes, and nothing checks it, so the data needs at least 2 * index + 2 bytes.
int16_t Sample(const std::vector<uint8_t>& data, size_t index)
{
    return static_cast<int16_t>(data[2 * index] | data[2 * index + 1] << 8);
}

std::string Fixture(const std::string& name)
{
    return std::string(SUNVALE_SOUND_FIXTURES) + "/" + name;
}

} // namespace

TEST(WavReader, ReadsPlainScrambledAndFormatlessFiles)
{
    struct Case
    {
        const char* what;
        std::string file;
        platform::audio::PcmFormat format;
        std::string data;
    };
    // Strings with zero bytes carry an explicit length, as a plain literal would end at the first
    // zero. The LIST chunk must be skipped, a file with no fmt chunk reads as mono 22050 Hz
    // 16-bit, and the xor byte is applied to each data byte: 0x0F ^ 0x0F = 0x00 and 0xF0 ^ 0x0F =
    // 0xFF.
    const Case cases[] = {
        {"plain PCM",
         Riff(Fmt(1, 2, 44100, 8) + Chunk("LIST", "ab") + Chunk("data", "\x01\x02\x03\x04")),
         {2, 44100, 8},
         "\x01\x02\x03\x04"},
        {"no fmt chunk",
         Riff(Chunk("data", std::string("\x10\x00\x20\x00", 4))),
         {1, 22050, 16},
         std::string("\x10\x00\x20\x00", 4)},
        {"scrambled",
         Riff(Fmt(1, 1, 11025, 8) + Chunk("xor ", "\x0F") + Chunk("data", "\x0F\xF0")),
         {1, 11025, 8},
         std::string("\x00\xFF", 2)},
    };
    for (const Case& c : cases)
    {
        const WavReader::Result result = WavReader::Parse(Bytes(c.file), "x.wav");
        EXPECT_EQ(result.status, WavReader::Status::Loaded) << c.what;
        EXPECT_EQ(result.sound.format, c.format) << c.what;
        EXPECT_EQ(result.sound.data, Vec(c.data)) << c.what;
    }
}

TEST(WavReader, RefusesBadFilesNamingTheFileAndTheFault)
{
    struct Case
    {
        std::string file;
        const char* fault;
    };
    // Each file is meant to break one rule. For example, "abc" is 3 bytes where a 16-bit mono
    // frame takes 2, and the fourth file declares 1000 data bytes but holds 4.
    const Case cases[] = {
        {"RIFX" + LE(4, 4) + "WAVE", "not a RIFF file"},
        {Riff(Fmt(3, 1, 44100, 32) + Chunk("data", "abcd")), "not PCM (format tag 3)"},
        {Riff(Fmt(1, 6, 44100, 16) + Chunk("data", "abcd")), "unsupported sample format"},
        {Riff(Fmt(1, 1, 44100, 16)) + "data" + LE(1000, 4) + "abcd", "runs past the end of the file"},
        {Riff(Fmt(1, 1, 44100, 16) + Chunk("data", "abc")), "not a whole number of sample frames"},
        {Riff(Fmt(1, 1, 44100, 16)), "no data chunk"},
        {Riff(Fmt(1, 1, 44100, 16) + "dat"), "truncated chunk header"},
        {Riff(Chunk("fmt ", "\x01\x00")), "truncated fmt chunk"},
    };
    for (const Case& c : cases)
    {
        try
        {
            WavReader::Parse(Bytes(c.file), "sounds/bad.wav");
            // Reached only when Parse returns normally, so a file that is wrongly accepted fails
            // the test instead of passing unnoticed.
            ADD_FAILURE() << "accepted: " << c.fault;
        }
        catch (const Zest::SoundFileError& error)
        {
            EXPECT_NE(std::string(error.what()).find("sounds/bad.wav: "), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
}

TEST(AuReader, DecodesMuLawTo16BitsByTheSegmentTable)
{
    // Codes are stored inverted, and a set top bit means a positive sample. 0xE0 inverts to 0x1F,
    // segment 1 and step 15, giving 128 + 15 * 16 = 368. 0x80 inverts to 0x7F, segment 7 and step
    // 15, giving 16256 + 15 * 1024 = 31616. Both 0xFF and 0x7F are zero.
    const std::pair<uint8_t, int16_t> cases[] = {{0xFF, 0},     {0x7F, 0},      {0xF0, 120}, {0x70, -120},
                                                 {0x80, 31616}, {0x00, -31616}, {0xE0, 368}};
    for (const auto& [code, sample] : cases)
        EXPECT_EQ(Zest::AuReader::MuLawSample(code), sample) << int(code);

    const auto sound =
        Zest::AuReader::Parse(Bytes(Au(1, 8000, 1, std::string("\x80\x00\xFF", 3), 3)), "a.au");
    EXPECT_EQ(sound.format, (platform::audio::PcmFormat{1, 8000, 16}));
    // Each mu-law byte becomes one 16-bit sample, so 3 bytes grow to 6. This has to be an ASSERT
    // because the Sample calls below index without a check.
    ASSERT_EQ(sound.data.size(), 6u);
    EXPECT_EQ(Sample(sound.data, 0), 31616);
    EXPECT_EQ(Sample(sound.data, 1), -31616);
    EXPECT_EQ(Sample(sound.data, 2), 0);
}

TEST(AuReader, TurnsSigned8BitSamplesIntoUnsignedPcm)
{
    const auto sound =
        Zest::AuReader::Parse(Bytes(Au(2, 8000, 2, std::string("\x00\x7F\x80\xFF", 4), 4)), "a.au");
    EXPECT_EQ(sound.format, (platform::audio::PcmFormat{2, 8000, 8}));
    // The conversion adds 128 modulo 256, which moves silence from 0x00 to 0x80 and the lowest
    // value, 0x80, to 0x00.
    EXPECT_EQ(sound.data, (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
}

TEST(AuReader, ReadsTheDataFromItsOffsetEvenInsideTheHeader)
{
    // The samples begin where the header says: here at its last field, the channel count.
    const auto sound =
        Zest::AuReader::Parse(Bytes(".snd" + BE32(20) + BE32(4) + BE32(2) + BE32(8000) + BE32(1)), "a.au");
    EXPECT_EQ(sound.format, (platform::audio::PcmFormat{1, 8000, 8}));
    // Offset 20 points at the big-endian channel count, bytes 00 00 00 01. Read as signed samples
    // and shifted by 128 they become 80 80 80 81.
    EXPECT_EQ(sound.data, (std::vector<uint8_t>{0x80, 0x80, 0x80, 0x81}));
}

TEST(AuReader, RefusesBadFiles)
{
    // The third file declares 3 data bytes but holds 2, and the fourth puts its data at offset 100
    // of a 24-byte file. The last has 3 one-byte samples, which do not divide between two
    // channels.
    const std::pair<std::string, const char*> cases[] = {
        {"RIFF" + std::string(20, '\0'), "not an AU file"},
        {Au(3, 8000, 1, "ab", 2), "unsupported encoding 3"},
        {Au(1, 8000, 1, "ab", 3), "data size 3 runs past the end of the file"},
        {".snd" + BE32(100) + BE32(0) + BE32(1) + BE32(8000) + BE32(1), "data offset runs past the end"},
        {Au(1, 8000, 3, "abc", 3), "unsupported sample format"},
        {Au(1, 8000, 2, "abc", 3), "not a whole number of sample frames"},
    };
    for (const auto& [file, fault] : cases)
    {
        try
        {
            Zest::AuReader::Parse(Bytes(file), "b.au");
            ADD_FAILURE() << "accepted: " << fault;
        }
        catch (const Zest::SoundFileError& error)
        {
            EXPECT_NE(std::string(error.what()).find(std::string("b.au: ")), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
        }
    }
}

TEST(OggReader, DecodesTheWholeStreamAtItsLengthAndLevel)
{
    struct Case
    {
        const char* file;
        platform::audio::PcmFormat format;
        size_t frames;
        double amplitude;
    };
    // The lengths are half a second (11025 frames at 22050 Hz) and a tenth of a second (4410 at
    // 44100 Hz).
    const Case cases[] = {{"tone_mono.ogg", {1, 22050, 16}, 11025, 0.5},
                          {"tone_stereo.ogg", {2, 44100, 16}, 4410, 0.25}};
    for (const Case& c : cases)
    {
        const auto sound = Zest::OggReader::Read(Fixture(c.file));
        ASSERT_TRUE(sound) << c.file;
        EXPECT_EQ(sound->format, c.format) << c.file;
        ASSERT_EQ(sound->data.size(), c.frames * c.format.block_align()) << c.file;
        double energy = 0;
        const size_t samples = sound->data.size() / 2;
        for (size_t i = 0; i < samples; ++i)
            energy += std::pow(Sample(sound->data, i), 2);
        const double rms = std::sqrt(energy / samples);
        // Vorbis is lossy, so the level is compared rather than the samples. A sine of amplitude A
        // has an RMS of A / sqrt(2): for 0.5 that is about 11585, with a tolerance of about 819.
        EXPECT_NEAR(rms, c.amplitude * 32767 / std::sqrt(2.0), c.amplitude * 32767 * 0.05) << c.file;
    }
}

TEST(OggReader, MissingFileIsNothingAndBadStreamsAreErrors)
{
    ScratchFolder folder;
    // A missing file gives an empty result, while a file that exists but cannot be decoded throws.
    EXPECT_FALSE(Zest::OggReader::Read(folder.path("none.ogg")));

    const std::string whole = ScratchFolder::read(Fixture("tone_mono.ogg"));
    const std::pair<std::string, const char*> cases[] = {
        {"OggS but not really", "not a readable Ogg Vorbis stream"},
        {whole.substr(0, whole.size() / 2), "not a readable Ogg Vorbis stream"},
    };
    for (const auto& [bytes, fault] : cases)
    {
        const std::string name = folder.write("bad.ogg", bytes);
        try
        {
            Zest::OggReader::Read(name);
            ADD_FAILURE() << "accepted: " << fault;
        }
        catch (const Zest::SoundFileError& error)
        {
            EXPECT_NE(std::string(error.what()).find(name + ": " + fault), std::string::npos) << error.what();
        }
    }
}

TEST(SoundCache, NamesCacheFilesOnlyForRelativeNamesInsideTheFolder)
{
    // No value means the sound gets no cache file. Backslashes count as separators, so "..\\click"
    // is refused like its slash form, but ".." is refused only as a whole path component:
    // "..click" is an ordinary name.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"data/sounds/click", "/c/cached/data/sounds/click.wav"},
        {"data\\sounds\\click", "/c/cached/data/sounds/click.wav"},
        {"\\data\\click", std::nullopt},
        {"/data/click", std::nullopt},
        {"C:click", std::nullopt},
        {"ab", std::nullopt},
        {"data/../../etc/click", std::nullopt},
        {"..\\click", std::nullopt},
        {"data/..click", "/c/cached/data/..click.wav"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Zest::SoundCache::CacheName("/c/cached", name), expected) << name;
}

TEST(SoundCache, WritesTheExactLayout)
{
    const platform::audio::PcmFormat format{2, 22050, 16};
    const std::string samples("\x01\x02\x03\x04", 4);
    const std::vector<uint8_t> bytes =
        Zest::SoundCache::Encode(format, Bytes(samples), "s/a.ogg", 0x0102030405060708ULL, 0xFF);
    // The dep chunk's 17 bytes are a 2-byte name length, the 7-byte name and the source time, low
    // half first. The RIFF size of 40 counts WAVE, fmt and data (4 + 24 + 12) but not dep and xor.
    // The odd-sized chunks get no padding byte, and the samples are stored xored: 0x01 ^ 0xFF =
    // 0xFE.
    const std::string expected = "RIFF" + LE(40, 4) + "WAVE" + "fmt " + LE(16, 4) + LE(1, 2) + LE(2, 2) +
                                 LE(22050, 4) + LE(88200, 4) + LE(4, 2) + LE(16, 2) + "dep " + LE(17, 4) +
                                 LE(7, 2) + "s/a.ogg" + LE(0x05060708, 4) + LE(0x01020304, 4) + "xor " +
                                 LE(1, 4) + "\xFF" + "data" + LE(4, 4) + "\xFE\xFD\xFC\xFB";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST(SoundCache, CacheFileIsValidOnlyWhileItsSourceIsUnchanged)
{
    ScratchFolder folder;
    const std::string source = folder.write("click.ogg", "source");
    const std::string cache = folder.path("click.wav");
    const std::string samples("\x10\x20", 2);
    ASSERT_TRUE(Zest::SoundCache::Write(cache, {1, 22050, 8}, Bytes(samples), source));

    // Read gets only the cache name; the source to compare with comes from the name and time
    // stored in the file.
    WavReader::Result result = WavReader::Read(cache);
    EXPECT_EQ(result.status, WavReader::Status::Loaded);
    EXPECT_EQ(result.sound.data, Vec(samples));

    std::filesystem::last_write_time(source,
                                     std::filesystem::last_write_time(source) + std::chrono::seconds(5));
    EXPECT_EQ(WavReader::Read(cache).status, WavReader::Status::Stale);

    // A source that cannot be found reads as time zero: valid only when stored as zero.
    std::filesystem::remove(source);
    EXPECT_EQ(WavReader::Read(cache).status, WavReader::Status::Stale);
    // Writing again with the source gone stores time zero, which now matches.
    ASSERT_TRUE(Zest::SoundCache::Write(cache, {1, 22050, 8}, Bytes(samples), source));
    EXPECT_EQ(WavReader::Read(cache).status, WavReader::Status::Loaded);
}
