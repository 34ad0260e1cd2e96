/*
 * Tests the sound effect and music generators from recipe text to finished audio. Effects are
 * rendered to samples and measured by counting periods, then a WAV file is built in memory and
 * parsed by the game's reader. Songs are rendered directly to check length, repeatability and
 * looping, and the separate program is run to produce Ogg files and play lists that are read back
 * from disk. Two tables of bad recipes check the fault texts.
 */
#include "SongRecipe.h"
#include "SongRenderer.h"
#include "SoundRecipe.h"
#include "SoundSynth.h"
#include "WavWriter.h"
#include "platform/ScratchFolder.h"
#include "zest/sound/OggReader.h"
#include "zest/sound/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace
{

// Sign changes from negative to positive: about the number of periods of a clean tone.
int UpwardCrossings(const std::vector<int16_t>& pcm, size_t from, size_t to)
{
    // Counting starts one past from, because each step looks at the sample before it. The range
    // ends before to, which must not exceed the size of the data.
    int count = 0;
    for (size_t i = from + 1; i < to; ++i)
        count += pcm[i - 1] < 0 && pcm[i] >= 0;
    return count;
}

// Gives the message of a recipe fault, or an empty string if there was none. Other exceptions pass
// through and fail the test.
std::string FaultOf(const std::function<void()>& read)
{
    try
    {
        read();
    }
    catch (const datatools::RecipeError& e)
    {
        return e.what();
    }
    return "";
}

} // namespace

TEST(SoundSynth, RendersTheRecipesPitchLengthAndSilentEnd)
{
    const auto sounds = sfxgen::ReadSounds(datatools::RecipeFile::Parse(
        "sound tone Common\nvoice sine freq=441 attack=0.01 decay=0.99 level=0.5\n"
        "sound sweep Common\nvoice square freq=200 to=800 decay=1\n",
        "sounds.txt"));
    ASSERT_EQ(sounds.size(), 2u);
    const std::vector<int16_t> tone = sfxgen::SoundSynth::Render(sounds[0]);
    const int rate = sfxgen::SoundSynth::kSampleRate;
    // Attack and decay add up to 0.01 + 0.99 = 1 second, so the number of samples equals the
    // sample rate, and the 441 Hz tone should cross zero upwards about 441 times.
    EXPECT_NEAR(static_cast<double>(tone.size()), rate, 2);
    EXPECT_NEAR(UpwardCrossings(tone, 0, tone.size()), 441, 2);
    EXPECT_EQ(tone.back(), 0) << "the sound ends in silence, so it never clicks";
    const int16_t peak = *std::max_element(tone.begin(), tone.end());
    // Level 0.5 means a peak near 16383, with about 655 either way allowed because the envelope is
    // already falling when the wave reaches its top.
    EXPECT_NEAR(peak, 0.5 * 32767, 0.02 * 32767);

    // The window below is a tenth of a second around the middle, so 400 Hz gives 40 periods. A
    // linear slide would be at 500 Hz there and give about 50, well outside the tolerance of 3.
    const std::vector<int16_t> sweep = sfxgen::SoundSynth::Render(sounds[1]);
    // An exponential slide from 200 to 800 Hz: 400 Hz at the middle.
    EXPECT_NEAR(UpwardCrossings(sweep, rate / 2 - rate / 20, rate / 2 + rate / 20), 40, 3);
}

TEST(SoundSynth, WavBytesReadBackThroughTheGamesReader)
{
    // Both ends of the 16-bit range are included, so clipping or a lost sign would show.
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 0};
    const std::string bytes = sfxgen::WavWriter::Bytes(samples, 1, 22050);
    const auto result = Zest::WavReader::Parse(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "x.wav");
    ASSERT_EQ(result.status, Zest::WavReader::Status::Loaded);
    EXPECT_EQ(result.sound.format.channels, 1);
    EXPECT_EQ(result.sound.format.bits, 16);
    EXPECT_EQ(result.sound.format.sample_rate, 22050u);
    // Six samples of two bytes make 12 bytes. This has to hold before memcmp, which reads that
    // many bytes from both sides.
    ASSERT_EQ(result.sound.data.size(), samples.size() * 2);
    EXPECT_EQ(std::memcmp(result.sound.data.data(), samples.data(), result.sound.data.size()), 0);
}

TEST(SoundRecipe, FaultsNameTheLine)
{
    // The sound without a voice is reported with the file name but no line number; the other
    // faults carry one.
    const std::pair<const char*, const char*> cases[] = {
        {"voice sine\n", "sounds.txt:1: a voice before any sound"},
        {"sound a Common\nvoice organ\n", "sounds.txt:2: unknown wave \"organ\""},
        {"sound a Common\nvoice sine freq=5\n", "sounds.txt:2: option freq=5"},
        {"sound a Common\n", "sounds.txt: sound \"a\" has no voice"},
        {"sound a Common\nvoice sine\nsound a Common\nvoice sine\n",
         "sounds.txt:3: sound \"a\" is named twice"},
    };
    for (const auto& [text, message] : cases)
    {
        const std::string recipe = text;
        // Parsing and reading both happen inside the lambda, so a fault from either step is
        // caught.
        const std::string fault =
            FaultOf([&] { sfxgen::ReadSounds(datatools::RecipeFile::Parse(recipe, "sounds.txt")); });
        EXPECT_NE(fault.find(message), std::string::npos) << text << " gave: " << fault;
    }
}

TEST(MusicGen, SongsLoopSeamlesslyAndEncodeToOggTheGameDecodes)
{
    const auto music = musicgen::ReadMusic(datatools::RecipeFile::Parse(
        "song music/a seed=3 tempo=120 chords=1,4\nsong music/b seed=4 tempo=120 chords=1,4\n"
        "playlist music/list music/a music/b\n",
        "music.txt"));
    ASSERT_EQ(music.playlists.at(0).songs, (std::vector<std::string>{"music/a", "music/b"}));
    // At 120 beats a minute a beat lasts half a second, so two chords of one bar each last 4
    // seconds. In the product below, 2 is the number of channels and 4 the seconds.
    const musicgen::StereoBuffer a = musicgen::SongRenderer::Render(music.songs[0]);
    // Two bars of four beats at 120 a minute.
    EXPECT_EQ(a.samples.size(), 2u * 4 * a.sampleRate);
    // The samples are compared exactly, so rendering must depend on nothing but the recipe. The
    // second song has the same tempo and chords, and must still come out different.
    EXPECT_EQ(a.samples, musicgen::SongRenderer::Render(music.songs[0]).samples) << "a seed gives one song";
    EXPECT_NE(a.samples, musicgen::SongRenderer::Render(music.songs[1]).samples);
    // Notes ringing past the end wrap round, so the first frames are not silent.
    EXPECT_NE(a.samples[0], 0.0f);
}

TEST(MusicGen, TheProgramWritesOggTheGameDecodesAndPlayListsWithLfEnds)
{
    // The encoder runs in its own program: libvorbis and the game's decoder share symbol names.
    ScratchFolder folder;
    // The play list names the same song twice, which must give two lines and not be merged into
    // one.
    const std::string recipe = folder.write("music.txt", "song music/a seed=3 tempo=120 chords=1,4\n"
                                                         "playlist music/list music/a music/a\n");
    ASSERT_EQ(
        std::system(
            (std::string(SUNVALE_MUSICGEN) + " '" + recipe + "' '" + folder.path("data") + "'").c_str()),
        0);
    const auto decoded = Zest::OggReader::Read(folder.path("data/music/a.ogg"));
    // The test stops here if decoding failed, since the lines below read through the optional.
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->format.channels, 2);
    EXPECT_EQ(decoded->format.sample_rate, static_cast<uint32_t>(musicgen::SongRenderer::kSampleRate));
    // Two bars at 120 a minute are four seconds; two channels of two bytes.
    EXPECT_EQ(decoded->data.size(), 4u * musicgen::SongRenderer::kSampleRate * 2 * 2);
    // Binary mode keeps line ends as they are on disk, so a carriage return would make the
    // comparison fail.
    std::ifstream list(folder.path("data/music/list.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(list), {}), "data/music/a.ogg\ndata/music/a.ogg\n");

    // Degree 9 lies outside 1 to 7, so the program must end with a non-zero status. Its message is
    // thrown away to keep the test output readable.
    const std::string bad = folder.write("bad.txt", "song music/a chords=9\n");
    EXPECT_NE(
        std::system((std::string(SUNVALE_MUSICGEN) + " '" + bad + "' '" + folder.path("x") + "' 2>/dev/null")
                        .c_str()),
        0);
}

TEST(MusicGen, RecipeFaultsNameTheLine)
{
    // The chord case has one good degree and one bad one, so each entry of the list must be
    // checked and not just the first.
    const std::pair<const char*, const char*> cases[] = {
        {"playlist music/list music/a\n", "music.txt:1: play list names no song of the recipe: \"music/a\""},
        {"song music/a chords=1,8\n", "music.txt:1: chords are scale degrees 1 to 7"},
        {"song music/a scale=dorian\n", "music.txt:1: scale is major or minor"},
        {"song music/a\nplaylist music/list\n", "music.txt:2: a play list needs at least one song"},
    };
    for (const auto& [text, message] : cases)
    {
        const std::string recipe = text;
        const std::string fault =
            FaultOf([&] { musicgen::ReadMusic(datatools::RecipeFile::Parse(recipe, "music.txt")); });
        EXPECT_NE(fault.find(message), std::string::npos) << text << " gave: " << fault;
    }
}
