/*
 * Runs MusicPlayer against a fake music interface that writes each fade, unload and pause into a
 * list of strings, so the tests can compare exact call sequences. The player reaches the fake
 * through the callbacks of a MusicHost. Time does not pass by itself: a test removes ids from the
 * playing set and calls update, upon which the player moves on to the next track or unloads a
 * faded one. The play list reader and the handing out of music ids are tested directly.
 */
#include "lumo/music/MusicPlayer.h"

#include "lumo/music/MusicFunctions.h"
#include "lumo/music/PlayList.h"
#include "tavok/properties/TempFiles.h"
#include "tavok/random/Random.h"
#include "zest/music/MusicInterface.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

using test::TempDir;
using test::write_file;

// Loads any name but "bad.ogg"; records the calls; songs play until the test ends them.
class FakeMusic : public Zest::MusicInterface
{
public:
    // Successful loads are not recorded in calls, so the first entry after play is the fade-in.
    bool LoadMusic(int id, const std::string& name) override
    {
        if (name == "bad.ogg")
            return false;
        names[id] = name;
        return true;
    }
    void UnloadMusic(int id) override
    {
        // The name stays in the map after the unload, so later entries for the id remain readable.
        calls.push_back("unload " + names[id]);
        playing.erase(id);
    }
    void FadeIn(int id, int offset, double speed, bool no_loop) override
    {
        // A negative id has no name and is written as a number. std::to_string prints six
        // decimals, so a speed of 0.002 reads 0.002000.
        calls.push_back("in " + (names.count(id) ? names[id] : std::to_string(id)) + " " +
                        std::to_string(offset) + " " + std::to_string(speed) + " " + std::to_string(no_loop));
        if (id >= 0)
            playing.insert(id);
    }
    void FadeOut(int id, bool stop, double speed) override
    {
        // The id stays in playing, as during a real fade. The test decides when the fade is over.
        calls.push_back("out " + names[id] + " " + std::to_string(stop) + " " + std::to_string(speed));
    }
    bool IsPlaying(int id) override { return playing.count(id) > 0; }
    void PauseAllMusic() override { calls.push_back("pause all"); }
    void ResumeAllMusic() override { calls.push_back("resume all"); }

    // Ends every song: fades are over and the current track is done.
    void end_all() { playing.clear(); }
    // The names faded in, in order.
    std::vector<std::string> started() const
    {
        std::vector<std::string> out;
        // Cuts the word after "in ": "in a.ogg 0 0.002000 1" gives a.ogg. A name with a space
        // would be cut short.
        for (const std::string& call : calls)
            if (call.rfind("in ", 0) == 0)
                out.push_back(call.substr(3, call.find(' ', 3) - 3));
        return out;
    }

    std::map<int, std::string> names;
    std::set<int> playing;
    std::vector<std::string> calls;
};

struct MusicPlayerTest : ::testing::Test
{
    MusicPlayerTest() { write_file(dir.path("list.txt"), "a.ogg\nb.ogg\nc.ogg\n"); }

    MusicHost host()
    {
        // The callbacks read the fixture's members at the time of the call, so a test can switch
        // sound_ready after the player is built.
        return {[this] { return &music; }, [this] { return sound_ready; }};
    }
    // Steps the player through n finished tracks.
    void finish_tracks(MusicPlayer& player, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            music.end_all();
            player.update();
        }
    }

    TempDir dir;
    FakeMusic music;
    bool sound_ready = true;
};

TEST_F(MusicPlayerTest, LineEndsOfBothKindsGiveTheSameTracks)
{
    write_file(dir.path("lf.txt"), "data/music/a.ogg\n\ndata\\music\\b.ogg\n");
    write_file(dir.path("crlf.txt"), "data/music/a.ogg\r\n\r\ndata\\music\\b.ogg\r\n");
    write_file(dir.path("last.txt"), "data/music/a.ogg\r\n\r\ndata/music/b.ogg");
    // Backslashes become slashes, a blank line stays as an empty entry, and a last line without a
    // line end still counts.
    const std::vector<std::string> expected = {"data/music/a.ogg", "", "data/music/b.ogg"};
    for (const char* name : {"lf.txt", "crlf.txt", "last.txt"})
    {
        const auto tracks = read_play_list(dir.path(name));
        ASSERT_TRUE(tracks) << name;
        EXPECT_EQ(*tracks, expected) << name;
    }
    EXPECT_FALSE(read_play_list(dir.path("none.txt")));

    // A line past 1023 bytes goes on as the next entry.
    write_file(dir.path("long.txt"), std::string(1030, 'x') + "\n");
    const auto long_tracks = read_play_list(dir.path("long.txt"));
    ASSERT_TRUE(long_tracks);
    EXPECT_EQ(*long_tracks, (std::vector<std::string>{std::string(1023, 'x'), std::string(7, 'x')}));
}

TEST_F(MusicPlayerTest, SequentialOrderWrapsAndStartsAgainAfterStop)
{
    MusicPlayer player(host());
    ASSERT_TRUE(player.load_playlist(dir.path("list.txt")));
    EXPECT_EQ(player.playlist_name(), dir.path("list.txt"));
    player.play();
    finish_tracks(player, 3);
    player.stop();
    player.play();
    EXPECT_EQ(music.started(), (std::vector<std::string>{"a.ogg", "b.ogg", "c.ogg", "a.ogg", "a.ogg"}));
    EXPECT_EQ(music.calls[0], "in a.ogg 0 0.002000 1");
    EXPECT_EQ(music.calls.back(), "in a.ogg 0 0.002000 1");
    // Stop fades the old track out before play fades the new one in, so these are the last two
    // calls.
    EXPECT_EQ(music.calls[music.calls.size() - 2], "out a.ogg 1 0.002000");
}

TEST_F(MusicPlayerTest, FadedTracksAreUnloadedOnceTheyStop)
{
    MusicPlayer player(host());
    player.set_fade_out_speed(0.5);
    player.load_playlist(dir.path("list.txt"));
    player.play();
    player.next(); // a fades out while b plays
    EXPECT_EQ(music.calls[1], "out a.ogg 1 0.500000");
    player.update();
    // The three calls are a in, a out and b in. The update adds no unload while a is still in
    // playing.
    EXPECT_EQ(music.calls.size(), 3u); // a still fading
    // The set is ordered by id and ids go up with each load, so the first element is a, the track
    // loaded first.
    music.playing.erase(music.playing.begin());
    player.update();
    EXPECT_EQ(music.calls.back(), "unload a.ogg");
}

TEST_F(MusicPlayerTest, RandomModeDrawsFromTheProjectGenerator)
{
    write_file(dir.path("one.txt"), "solo.ogg\n");
    MusicPlayer player(host());
    player.load_playlist(dir.path("one.txt"));
    player.set_mode(1);
    player.play();
    finish_tracks(player, 2);
    EXPECT_EQ(music.started(), (std::vector<std::string>(3, "solo.ogg")));

    // The seed must be set right before the draws. The first play draws too, so three started
    // tracks use three numbers: 41 % 3 = 2, 18467 % 3 = 2 and 6334 % 3 = 1.
    tavok::srand(1); // draws 41, 18467, 6334: indices 2, 2, 1 of three
    FakeMusic other;
    MusicPlayer three({[&other] { return &other; }, [] { return true; }});
    three.load_playlist(dir.path("list.txt"));
    three.set_mode(1);
    three.play();
    for (int i = 0; i < 2; ++i)
    {
        other.end_all();
        three.update();
    }
    EXPECT_EQ(other.started(), (std::vector<std::string>{"c.ogg", "c.ogg", "b.ogg"}));
}

TEST_F(MusicPlayerTest, ANewListLetsTheCurrentTrackEnd)
{
    write_file(dir.path("game.txt"), "x.ogg\ny.ogg\n");
    MusicPlayer player(host());
    player.load_playlist(dir.path("list.txt"));
    player.play();
    player.next(); // index 1: b
    // Loading replaces the list but keeps index 1 and leaves b playing, so the update below starts
    // nothing.
    player.load_playlist(dir.path("game.txt"));
    player.update();
    EXPECT_EQ(music.started().back(), "b.ogg");
    finish_tracks(player, 2); // index 1 is the new list's last: then 0
    EXPECT_EQ(music.started(), (std::vector<std::string>{"a.ogg", "b.ogg", "x.ogg", "y.ogg"}));

    EXPECT_FALSE(player.load_playlist(dir.path("missing.txt")));
    // A failed load keeps the earlier list name.
    EXPECT_EQ(player.playlist_name(), dir.path("game.txt"));
}

TEST_F(MusicPlayerTest, WithoutSoundOrWithABadTrackItFallsSilent)
{
    sound_ready = false;
    MusicPlayer player(host());
    player.load_playlist(dir.path("list.txt"));
    player.play();
    // The player counts as playing although no call reached the music interface.
    EXPECT_TRUE(player.is_playing());
    EXPECT_TRUE(music.calls.empty());

    sound_ready = true;
    write_file(dir.path("bad.txt"), "bad.ogg\n");
    player.load_playlist(dir.path("bad.txt"));
    player.play();
    // The failed load yields the invalid id -1, which is still passed to FadeIn. The fake does not
    // add it to playing.
    EXPECT_EQ(music.calls, std::vector<std::string>{"in -1 0 0.002000 1"});
    player.update();
    // The bad track is not tried again on update.
    EXPECT_EQ(music.calls.size(), 1u);
}

TEST_F(MusicPlayerTest, PauseStopsUpdatesAndPausesAllMusic)
{
    MusicPlayer player(host());
    player.load_playlist(dir.path("list.txt"));
    player.play();
    player.pause();
    // The track ends during the pause, yet the next one waits for the first update after resume.
    music.end_all();
    player.update();
    EXPECT_EQ(music.started().size(), 1u);
    player.resume();
    player.update();
    EXPECT_EQ(music.started().size(), 2u);
    EXPECT_EQ(music.calls[1], "pause all");
    EXPECT_EQ(music.calls[2], "resume all");
}

TEST(MusicFunctions, FailedLoadKeepsTheNextId)
{
    FakeMusic music;
    // Later ids are compared with this one, so the test does not depend on where the counter
    // stands when it runs. Neither the failed load nor the null interface uses up an id.
    const int first = load_music(&music, "a.ogg");
    EXPECT_EQ(load_music(&music, "bad.ogg"), -1);
    EXPECT_EQ(load_music(nullptr, "a.ogg"), -1);
    EXPECT_EQ(load_music(&music, "b.ogg"), first + 1);
    EXPECT_EQ(invalid_music_id(), -1);
}

} // namespace
} // namespace tavok::lumo
