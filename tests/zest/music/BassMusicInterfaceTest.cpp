/*
 * Drives the music player against a backend that records each command as text, then compares the
 * recorded text with the exact calls expected. Songs are loaded from small scratch files under an
 * id the test chooses, while the recorded commands carry the handle the backend gave out. Take
 * returns the calls gathered so far and empties the record, so a test calls it after its setup to
 * leave only the calls of the step under test. Fades move only when Update is called, so each test
 * counts its updates.
 */
#include "zest/music/BassMusicInterface.h"

#include "platform/ScratchFolder.h"
#include "zest/music/RecordingMusicBackend.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using Calls = std::vector<std::string>;

class BassMusicTest : public testing::Test
{
protected:
    BassMusicTest() : backend(std::make_shared<Zest::RecordingMusicBackend>()), player(backend) {}

    // Loads a file of a few bytes under the id and forgets the load's calls.
    void Load(int id, const std::string& name)
    {
        // ASSERT_TRUE only leaves this helper when it fails; the calling test goes on.
        ASSERT_TRUE(player.LoadMusic(id, folder.write(name, "song")));
        backend->Take();
    }
    // The song must be loaded, since Song gives null for an id without one.
    double Volume(int id) const { return player.Song(id)->fade.volume; }

    // The player is declared last and so destroyed first, while the folder and the backend still
    // exist.
    ScratchFolder folder;
    std::shared_ptr<Zest::RecordingMusicBackend> backend;
    Zest::BassMusicInterface player;
};

TEST_F(BassMusicTest, TheLowerCasedExtensionChoosesStreamOrModule)
{
    const struct
    {
        const char* name;
        const char* call;
    } cases[] = {
        {"intro.OGG", "CreateStream"}, {"a.wav", "CreateStream"}, {"b.Mp3", "CreateStream"},
        {"theme.xm", "LoadModule"},    {"nodot", "LoadModule"},
    };
    int id = 0;
    for (const auto& c : cases)
    {
        const std::string path = folder.write(c.name, "song");
        ASSERT_TRUE(player.LoadMusic(++id, path)) << c.name;
        // The trailing 4 is the length in bytes of the text "song" written to the file.
        EXPECT_EQ(backend->Take(), Calls{std::string(c.call) + " " + path + " 4"}) << c.name;
    }
}

TEST_F(BassMusicTest, MissingOrRefusedFilesGiveFalseAndASecondLoadKeepsTheFirstSong)
{
    EXPECT_FALSE(player.LoadMusic(1, folder.path("missing.ogg")));
    EXPECT_TRUE(backend->Take().empty());
    backend->refuseLoads = true;
    EXPECT_FALSE(player.LoadMusic(1, folder.write("bad.ogg", "x")));
    EXPECT_EQ(player.Song(1), nullptr);
    backend->refuseLoads = false;

    Load(1, "first.ogg");
    // The second song is loaded and let go at once: nothing stays loaded behind the first.
    EXPECT_TRUE(player.LoadMusic(1, folder.write("second.xm", "xx")));
    // The first song holds handle 1, as the refused load used up none, so the second gets handle 2
    // and that one is freed. The 2 after the path is the length of "xx".
    EXPECT_EQ(backend->Take(), (Calls{"LoadModule " + folder.path("second.xm") + " 2", "Free 2"}));
    EXPECT_TRUE(player.Song(1)->isStream);
}

TEST_F(BassMusicTest, PlayMusicStartsStreamsAndModulesAsAsked)
{
    Load(1, "s.ogg");
    Load(2, "m.xm");
    // For a stream, offset -1 plays on from where it stands, 0 restarts it, and 5000 restarts it
    // and then sets the position. The position has to follow the restart, which would otherwise
    // undo it.
    const struct
    {
        int id;
        int offset;
        bool noLoop;
        Calls calls;
    } cases[] = {
        {1, -1, false, {"SetVolume 1 1.00", "Stop 1", "SetLooping 1 on", "Play 1"}},
        {1, 0, true, {"SetVolume 1 1.00", "Stop 1", "SetLooping 1 off", "Play 1 restart"}},
        {1,
         5000,
         false,
         {"SetVolume 1 1.00", "Stop 1", "SetLooping 1 on", "Play 1 restart", "SetPosition 1 5000"}},
        // A module seeks to the offset's order; -1 names none (order 65535, which no module has).
        {2, 3, false, {"SetVolume 2 1.00", "Stop 2", "Stop 2", "SetOrder 2 3", "SetLooping 2 on", "Play 2"}},
        {2,
         -1,
         true,
         {"SetVolume 2 1.00", "Stop 2", "Stop 2", "SetOrder 2 65535", "SetLooping 2 off", "Play 2"}},
    };
    for (const auto& c : cases)
    {
        player.PlayMusic(c.id, c.offset, c.noLoop);
        EXPECT_EQ(backend->Take(), c.calls) << c.id << " " << c.offset;
        // A song played without looping is also marked to stop once it has faded out.
        EXPECT_EQ(player.Song(c.id)->fade.stopOnFade, c.noLoop);
    }
    player.PlayMusic(9, 0, false);
    EXPECT_TRUE(backend->Take().empty()) << "an id without a song is ignored";
}

TEST_F(BassMusicTest, FadeInRisesByItsStepToTheCapAndStops)
{
    Load(1, "s.ogg");
    Load(2, "m.xm");
    // Fading in a module restarts it and sends no looping command, whereas the stream below plays
    // on from its place and does get one.
    player.FadeIn(2, -1, 0.5, false);
    EXPECT_EQ(backend->Take(), (Calls{"Stop 2", "SetVolume 2 0.00", "Play 2 restart"}));
    player.FadeIn(1, -1, 0.01, false);
    EXPECT_EQ(backend->Take(), (Calls{"Stop 1", "SetVolume 1 0.00", "SetLooping 1 on", "Play 1"}));
    // Steps of 0.01 from 0 leave the volume near 0.99 after 99 updates; the hundredth reaches the
    // cap of 1.0 and ends the fade.
    for (int i = 0; i < 99; ++i)
        player.Update();
    EXPECT_LT(Volume(1), 1.0);
    player.Update();
    EXPECT_DOUBLE_EQ(Volume(1), 1.0);
    backend->Take();
    player.Update();
    EXPECT_TRUE(backend->Take().empty()) << "a finished fade touches nothing";
}

TEST_F(BassMusicTest, FadeOutStopsAtTheFirstUpdateBelowZeroOnlyWhenAsked)
{
    for (const bool stopSong : {true, false})
    {
        Load(1, "s.ogg");
        // The handle is read afresh because the second round loads the song again and gets a new
        // one.
        const std::string h = std::to_string(player.Song(1)->handle);
        player.PlayMusic(1, -1, false);
        player.FadeOut(1, stopSong, 0.25);
        backend->Take();
        // 0.25 is exact in binary, so four steps down from 1.0 land on 0 itself. Only the fifth
        // goes below zero, which is what ends the fade, and the volume is then held at 0.
        for (int i = 0; i < 4; ++i)
            player.Update();
        EXPECT_DOUBLE_EQ(Volume(1), 0.0);
        EXPECT_EQ(backend->Take(), (Calls{"SetVolume " + h + " 0.75", "SetVolume " + h + " 0.50",
                                          "SetVolume " + h + " 0.25", "SetVolume " + h + " 0.00"}));
        EXPECT_TRUE(player.IsPlaying(1)) << "silent but running after the fourth update";
        player.Update();
        const Calls stopped{"Stop " + h, "SetVolume " + h + " 0.00"};
        EXPECT_EQ(backend->Take(), stopSong ? stopped : Calls{"SetVolume " + h + " 0.00"});
        EXPECT_EQ(player.IsPlaying(1), !stopSong);
        // Without this the next round's load would keep the old song under id 1 instead of making
        // a new one.
        player.UnloadMusic(1);
        backend->Take();
    }
}

TEST_F(BassMusicTest, FadeOutAtZeroKeepsAStartingFadeInButFadeOutAllDoesNot)
{
    Load(1, "s.ogg");
    Load(2, "m.xm");
    player.FadeIn(1, -1, 0.1, false);
    // The fade-in has just set the volume to 0, so there is nothing to fade out: the step stays at
    // 0.1, and only the wish to stop is taken over.
    player.FadeOut(1, true, 0.5);
    EXPECT_DOUBLE_EQ(player.Song(1)->fade.step, 0.1);
    EXPECT_TRUE(player.Song(1)->fade.stopOnFade);
    // This one reverses the step even at volume 0, and it also reaches song 2, which was never
    // played.
    player.FadeOutAll(false, 0.2);
    EXPECT_DOUBLE_EQ(player.Song(1)->fade.step, -0.2);
    EXPECT_DOUBLE_EQ(player.Song(2)->fade.step, -0.2);
}

TEST_F(BassMusicTest, MaximumVolumeLowersAtOnceAndCapsLaterPlays)
{
    Load(1, "s.ogg");
    player.SetSongVolume(1, 0.8);
    player.SetSongMaxVolume(1, 0.5);
    EXPECT_DOUBLE_EQ(Volume(1), 0.5);
    player.PlayMusic(1, -1, false);
    // The first two entries come from the setters: 0.80 as asked, then 0.50 as the new maximum
    // cuts it. PlayMusic then starts at 0.50 instead of full volume.
    EXPECT_EQ(backend->Take(), (Calls{"SetVolume 1 0.80", "SetVolume 1 0.50", "SetVolume 1 0.50", "Stop 1",
                                      "SetLooping 1 on", "Play 1"}));
}

TEST_F(BassMusicTest, GlobalVolumeAmplifyPauseResumeAndUnload)
{
    Load(1, "s.ogg");
    Load(2, "m.xm");
    player.SetVolume(0.5);
    player.SetMusicAmplify(2, 0.7);
    // The amplification reaches the backend as a whole number, 0.7 x 100 = 70.
    EXPECT_EQ(backend->Take(), (Calls{"SetGlobalVolume 0.50", "SetAmplify 2 70"}));

    player.PlayMusic(1, -1, false);
    backend->Take();
    player.PauseAllMusic();
    EXPECT_EQ(backend->Take(), Calls{"Pause 1"}) << "only playing songs pause";
    player.ResumeAllMusic();
    // Resuming plays without a restart, so the song goes on from where it was paused.
    EXPECT_EQ(backend->Take(), Calls{"Play 1"}) << "only paused songs resume";
    EXPECT_TRUE(player.IsPlaying(1));

    player.UnloadMusic(1);
    EXPECT_EQ(backend->Take(), (Calls{"Stop 1", "Free 1"}));
    EXPECT_EQ(player.Song(1), nullptr);
}

TEST(BassMusic, SongsGoWithThePlayer)
{
    ScratchFolder folder;
    auto backend = std::make_shared<Zest::RecordingMusicBackend>();
    {
        Zest::BassMusicInterface player(backend);
        ASSERT_TRUE(player.LoadMusic(4, folder.write("m.it", "song")));
        backend->Take();
    }
    // The test's own share of the backend keeps the record readable after the player is gone. The
    // song has id 4 but handle 1, and it is stopped before it is freed.
    EXPECT_EQ(backend->Take(), (Calls{"Stop 1", "Free 1"}));
}

} // namespace
