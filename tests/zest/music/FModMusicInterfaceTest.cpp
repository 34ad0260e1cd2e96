/*
 * Tests the player that handles two kinds of song: modules passed to the backend, and samples
 * decoded from a source file and kept as WAV files in a cache folder. A recording backend notes
 * each command as text, and Take returns and clears that record, so setup calls are dropped before
 * the step under test. The test's own cache object uses the same folder as the player, which lets
 * tests plant decoded songs or find the files the player wrote. Commands name backend handles,
 * given out in load order, and not the ids chosen by the test.
 */
#include "zest/music/FModMusicInterface.h"

#include "platform/ScratchFolder.h"
#include "zest/music/RecordingMusicBackend.h"
#include "zest/sound/FModInstance.h"
#include "zest/sound/SoundTestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using Calls = std::vector<std::string>;
using soundtest::Chunk;
using soundtest::Fmt;
using soundtest::Riff;

// A mono 16-bit WAV whose every sample is the value.
std::string Wav(uint32_t rate, uint32_t frames, int16_t value)
{
    std::string data;
    for (uint32_t i = 0; i < frames; ++i)
        data += soundtest::LE(static_cast<uint16_t>(value), 2);
    return Riff(Fmt(1, 1, rate, 16) + Chunk("data", data));
}

class FModMusicTest : public testing::Test
{
protected:
    // The folder member is declared before the player and the cache, so its path is ready when
    // both are built from it.
    FModMusicTest()
        : backend(std::make_shared<Zest::RecordingMusicBackend>()), player(backend, folder.path("cached")),
          cache(folder.path("cached"))
    {
    }

    // Writes a decoded song straight into the cache, standing for a source that is not there.
    void Cache(const std::string& name, const std::string& wav)
    {
        // The name is taken without a check, so the path must be one the cache accepts; CacheName
        // gives no value for a path such as "../escape".
        const std::string file = *cache.CacheName(folder.path(name));
        // An output stream creates the file but not the folders above it.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the player reads it.
        std::ofstream(file, std::ios::binary) << wav;
    }
    std::string Fixture(const std::string& name) const
    {
        return std::string(SUNVALE_SOUND_FIXTURES) + "/" + name;
    }

    ScratchFolder folder;
    std::shared_ptr<Zest::RecordingMusicBackend> backend;
    Zest::FModMusicInterface player;
    Zest::MusicSampleCache cache;
};

TEST_F(FModMusicTest, HoldsTheLibraryBindingForItsLife)
{
    // Counted relative to this value, because the fixture's own player already holds a reference.
    const int32_t held = Zest::FModReferenceCount();
    {
        Zest::FModMusicInterface another(backend, folder.path("cached"));
        EXPECT_EQ(Zest::FModReferenceCount(), held + 1);
    }
    EXPECT_EQ(Zest::FModReferenceCount(), held);
}

TEST(FModMusic, AMissingLibraryEndsTheRunWithAFailureStatus)
{
    // The statement runs in a child process, so neither the exit nor the replaced loader touches
    // the other tests. A plain TEST is used so that no fixture player is holding the library.
    EXPECT_EXIT(
        {
            Zest::SetFModLoader([] { return std::unique_ptr<Zest::FModLibrary>(); });
            Zest::FModMusicInterface player(std::make_shared<Zest::RecordingMusicBackend>(), "cached");
        },
        testing::ExitedWithCode(1), "Can't find fmod.dll.");
}

TEST_F(FModMusicTest, VolumesScaleByTheMusicVolumeCutToHundredths)
{
    Cache("sample", Wav(22050, 10, 1));
    ASSERT_TRUE(player.LoadSampleMusic(1, folder.path("sample"), false));
    ASSERT_TRUE(player.LoadMusic(2, folder.write("m.xm", "module")));
    backend->Take();
    player.SetVolume(0.5);
    // Both songs are still at volume 0 after loading, and half of nothing is 0.00. Once their own
    // volume is 0.8, the backend gets 0.8 x 0.5 = 0.40.
    EXPECT_EQ(backend->Take(), (Calls{"SetVolume 1 0.00", "SetVolume 2 0.00"}));
    player.SetSongVolume(1, 0.8);
    player.SetSongVolume(2, 0.8);
    EXPECT_EQ(backend->Take(), (Calls{"SetVolume 1 0.40", "SetVolume 2 0.40"}));
}

TEST_F(FModMusicTest, IntroAndLoopJoinIntoOneSongLoopingAfterTheIntro)
{
    Cache("intro", Wav(22050, 1000, 100));
    Cache("loop", Wav(22050, 5000, -200));
    Cache("fast", Wav(44100, 5000, -200));
    // The intro runs at 22050 Hz and this loop at 44100 Hz, so they can't be joined. Neither this
    // nor the absent loop may leave a trace in the backend.
    EXPECT_FALSE(player.LoadIntroLoopMusic(1, folder.path("intro"), folder.path("fast"), true));
    EXPECT_FALSE(player.LoadIntroLoopMusic(1, folder.path("intro"), folder.path("absent"), true));
    EXPECT_TRUE(backend->Take().empty());

    ASSERT_TRUE(player.LoadIntroLoopMusic(1, folder.path("intro"), folder.path("loop"), true));
    // 1000 + 5000 frames of two bytes make 12000 bytes, and the loop starts at frame 1000, just
    // after the intro.
    EXPECT_EQ(backend->Take(), Calls{"CreateSample 12000 1000"});
    const Zest::DecodedSound& joined = backend->samples.at(1);
    EXPECT_EQ(joined.format.sample_rate, 22050u);
    // Frame 999 is the last of the intro; its value 100 fits in the low byte.
    EXPECT_EQ(joined.data[2 * 999], 100);
    // Frame 1000 is the first of the loop. Its bytes 0x38 and 0xFF, low byte first, form 0xFF38,
    // which is -200 as a signed 16-bit number.
    EXPECT_EQ(static_cast<int16_t>(joined.data[2 * 1000] | joined.data[2 * 1000 + 1] << 8), -200);
}

TEST_F(FModMusicTest, SampleSongsLoopAsLoadedAndModulesAsPlayed)
{
    Cache("looped", Wav(22050, 10, 1));
    ASSERT_TRUE(player.LoadSampleMusic(1, folder.path("looped"), true));
    ASSERT_TRUE(player.LoadMusic(2, folder.write("m.xm", "module")));
    backend->Take();
    player.PlayMusic(1, 7, true);
    // The sample was loaded as looping, so the request not to loop has no effect, and neither has
    // the offset 7.
    EXPECT_EQ(backend->Take(), (Calls{"Play 1 restart", "SetLooping 1 on", "SetVolume 1 1.00"}));
    player.PlayMusic(2, 3, true);
    // The module obeys both arguments, and its order is set after Play because the restart would
    // put it back to the beginning.
    EXPECT_EQ(backend->Take(),
              (Calls{"SetVolume 2 1.00", "SetLooping 2 off", "Play 2 restart", "SetOrder 2 3"}));
}

TEST_F(FModMusicTest, FadeInLeavesAPlayingModuleWhereItIs)
{
    ASSERT_TRUE(player.LoadMusic(2, folder.write("m.xm", "module")));
    backend->Take();
    player.FadeIn(2, -1, 0.1, false);
    EXPECT_EQ(backend->Take(), (Calls{"SetVolume 1 0.00", "SetLooping 1 on", "Play 1 restart"}));
    // The module is already playing, so the volume drops to 0 again but no Play follows. With an
    // offset, as in the next call, it moves to that order without a restart.
    player.FadeIn(2, -1, 0.1, false);
    EXPECT_EQ(backend->Take(), (Calls{"SetVolume 1 0.00", "SetLooping 1 on"}));
    player.FadeIn(2, 4, 0.1, true);
    EXPECT_EQ(backend->Take(), (Calls{"SetVolume 1 0.00", "SetLooping 1 off", "SetOrder 1 4"}));
}

TEST_F(FModMusicTest, FadeOutAllReachesSongsAlreadySilent)
{
    ASSERT_TRUE(player.LoadMusic(1, folder.write("a.xm", "module")));
    ASSERT_TRUE(player.LoadMusic(2, folder.write("b.xm", "module")));
    player.PlayMusic(1, 0, false);
    player.FadeOutAll(true, 0.5);
    EXPECT_DOUBLE_EQ(player.Song(2)->fade.step, -0.5);
    backend->Take();
    player.Update();
    // Song 1 goes from 1.00 to 0.50. Song 2 was never played and stands at 0, so its first step
    // falls below zero and stops it at once.
    EXPECT_EQ(backend->Take(), (Calls{"SetVolume 1 0.50", "Stop 2", "SetVolume 2 0.00"}));
}

TEST_F(FModMusicTest, DecodedSongsAreCachedByTheirWholePathAndRefreshedWhenTheSourceChanges)
{
    const std::string tone = ScratchFolder::read(Fixture("tone_mono.ogg"));
    folder.write("menu/theme.ogg", tone);
    folder.write("game/theme.ogg", tone);
    const std::string menuCache = *cache.CacheName(folder.path("menu/theme"));
    const std::string gameCache = *cache.CacheName(folder.path("game/theme"));
    // Both sources are called theme.ogg, so a cache named by the file name alone would mix them
    // up.
    ASSERT_NE(menuCache, gameCache);

    ASSERT_TRUE(player.LoadSampleMusic(1, folder.path("menu/theme"), false));
    ASSERT_TRUE(player.LoadSampleMusic(2, folder.path("game/theme"), false));
    // The tone has 11025 mono frames of two bytes each.
    EXPECT_EQ(backend->samples.at(1).data.size(), 11025u * 2);
    ASSERT_TRUE(std::filesystem::exists(menuCache));
    ASSERT_TRUE(std::filesystem::exists(gameCache));

    // A fresh cache file is used as it stands.
    {
        std::ofstream(menuCache, std::ios::binary) << Wav(22050, 7, 5);
    }
    // 14 bytes are the 7 planted frames, which proves that the source was not decoded again.
    EXPECT_EQ(player.LoadCachedSample(folder.path("menu/theme"))->data.size(), 14u);
    // A source newer than its cache is decoded again and the cache written over.
    std::filesystem::last_write_time(folder.path("menu/theme.ogg"),
                                     std::filesystem::last_write_time(menuCache) + std::chrono::hours(1));
    EXPECT_EQ(player.LoadCachedSample(folder.path("menu/theme"))->data.size(), 11025u * 2);
    // The 44 bytes are the WAV header: 12 for RIFF, 24 for the format chunk and 8 for the head of
    // the data chunk.
    EXPECT_EQ(std::filesystem::file_size(menuCache), 44u + 11025 * 2);
}

TEST_F(FModMusicTest, ABrokenSourceOrCacheIsNoSong)
{
    folder.write("broken.ogg", "OggS but nothing after");
    EXPECT_FALSE(player.LoadSampleMusic(1, folder.path("broken"), false));
    // A damaged cache file is decoded afresh from its source.
    folder.write("good.ogg", ScratchFolder::read(Fixture("tone_mono.ogg")));
    // These five bytes end inside the RIFF header. The file is written after its source, so its
    // age gives no reason to decode again; only the failed read does.
    Cache("good", "RIFF\x10");
    ASSERT_TRUE(player.LoadSampleMusic(2, folder.path("good"), false));
    // The sample has handle 1 although the song's id is 2, since the broken source never reached
    // the backend.
    EXPECT_EQ(backend->samples.at(1).data.size(), 11025u * 2);
    EXPECT_EQ(cache.CacheName("../escape"), std::nullopt);
}

} // namespace
