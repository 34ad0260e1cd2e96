/*
 * Checks how SoundBoard turns sound names and ids into numbered handles, using a fake manager
 * whose instances the test can inspect. The board fetches its manager through a callback, has it
 * load the name, takes an instance from it and answers with a handle, or with 0 when no sound
 * started. Nothing in the fake plays out by itself, so a test ends a sound by clearing an
 * instance's playing flag. Missing sounds are tried in temporary folders, and one test uses the
 * real DSoundManager to show that a placeholder left by a failed load can be loaded and played.
 */
#include "lumo/sound/SoundBoard.h"

#include "platform/audio/SoundSystem.h"
#include "support/WorkingFolder.h"
#include "tavok/properties/TempFiles.h"
#include "tavok/random/Random.h"
#include "zest/sound/DSoundManager.h"
#include "zest/sound/SoundInstance.h"
#include "zest/sound/SoundManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

// Has no clock: once started it stays playing until Stop, Release or the test itself clears the
// flag. The overrides with empty bodies take calls whose effect no test here looks at.
class FakeInstance : public Zest::SoundInstance
{
public:
    void Release() override
    {
        released = true;
        playing = false;
    }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double value) override { volume = value; }
    void SetPan(int) override {}
    bool Play(bool loop, bool auto_release) override
    {
        looping = loop;
        auto_released = auto_release;
        playing = true;
        return true;
    }
    void Stop() override { playing = false; }
    bool IsPlaying() override { return playing; }
    bool IsReleased() override { return released; }
    double GetVolume() override { return volume; }

    bool playing = false;
    bool looping = false;
    // Starts as true, the opposite of what the first test expects, so its check for false proves
    // that Play was called with auto_release off.
    bool auto_released = true;
    bool released = false;
    double volume = 1;
};

// Knows the names it is given as loadable; hands out up to `slots` instances.
class FakeManager : public Zest::SoundManager
{
public:
    bool Initialized() override { return true; }
    int LoadSoundByName(const std::string& name) override
    {
        // Recorded before the lookup, so failed loads are counted too and a test can compare the
        // exact spelling the board passed on.
        asked.push_back(name);
        // The id is the index in `known`, so the first name has id 0. Zero is therefore a valid
        // sound id, while it means failure as a handle.
        for (size_t i = 0; i < known.size(); ++i)
            if (known[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    bool LoadSound(unsigned, const std::string&) override { return false; }
    void ReleaseSound(unsigned id) override { released_ids.push_back(static_cast<int>(id)); }
    void SetVolume(double) override {}
    bool SetBaseVolume(unsigned, double) override { return true; }
    bool SetBasePan(unsigned, int) override { return true; }
    Zest::SoundInstance* CreateInstance(unsigned) override
    {
        // A slot becomes free through Release alone. An instance that has merely finished still
        // counts against `slots`, which lets a test see whether the board gives finished ones
        // back.
        for (auto& instance : instances)
            if (instance->released)
            {
                *instance = FakeInstance();
                // The instance was reset in place, so the same address goes out again and the list
                // does not grow on reuse.
                return instance.get();
            }
        if (static_cast<int>(instances.size()) == slots)
            return nullptr;
        instances.push_back(std::make_unique<FakeInstance>());
        return instances.back().get();
    }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return 1; }
    void SetMasterVolume(double) override {}
    void Idle() override {}
    void SetCooperativeWindow(platform::WindowHandle, bool) override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override { return 0; }
    int GetNumSounds() override { return static_cast<int>(known.size()); }

    std::vector<std::string> known;
    std::vector<std::string> asked;
    std::vector<int> released_ids;
    // Held by pointer so that growth of the vector does not move an instance whose address has
    // already been handed to the board.
    std::vector<std::unique_ptr<FakeInstance>> instances;
    int slots = 32;
};

struct SoundBoardTest : ::testing::Test
{
    FakeManager manager;
    // Declared after the manager and so destroyed before it: the address the callback returns
    // stays valid for the whole life of the board.
    SoundBoard board{[this] { return &manager; }};
};

// A handle number is used up by a successful start alone. The id -1 and the full manager both give
// 0 without skipping a number, so the results run 1, 0, 2, 0, 3.
TEST_F(SoundBoardTest, HandlesCountFromOneAndFailedStartsTakeNone)
{
    manager.known = {"data/sounds/click"};
    manager.slots = 2;
    EXPECT_EQ(board.play("data/sounds/click", true), 1);
    EXPECT_EQ(board.play(-1, false), 0);
    EXPECT_EQ(board.play("data/sounds/click", false), 2);
    // Both slots play: no free instance.
    EXPECT_EQ(board.play(0, false), 0);
    manager.instances[1]->playing = false;
    // The finished one is given back first, so the next start finds a slot.
    EXPECT_EQ(board.play(0, false), 3);
    EXPECT_TRUE(manager.instances[0]->looping);
    EXPECT_FALSE(manager.instances[0]->auto_released);
}

// Three spellings of one sound must reach the manager as the same string. The id 0 shows that it
// was found, and `asked` shows what was really passed.
TEST_F(SoundBoardTest, NamesLoseTheirExtensionAndNeverGetBackslashes)
{
    manager.known = {"data/sounds/click"};
    EXPECT_EQ(board.load("data/sounds/click.ogg"), 0);
    EXPECT_EQ(board.load("data\\sounds\\click.wav"), 0);
    EXPECT_EQ(board.load("data/sounds/click"), 0);
    EXPECT_EQ(manager.asked, std::vector<std::string>(3, "data/sounds/click"));
}

// The silent placeholder, byte for byte: RIFF header, an 18-byte PCM format chunk (mono, 22,050
// Hz, 16 bits) and two silent samples.
const std::string silent_wav = std::string("RIFF\x2A\0\0\0WAVE", 12) + std::string("fmt \x12\0\0\0", 8) +
                               std::string("\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0\x12\0", 18) +
                               std::string("data\x04\0\0\0\0\0\0\0", 12);

TEST_F(SoundBoardTest, MissingSoundLeavesASilentWavUnderItsStrippedName)
{
    // The pieces add up to 12 + 8 + 18 + 12 = 50 bytes, and the size in the RIFF header is 0x2A =
    // 42, the file without its first 8 bytes. Their lengths are given to std::string because a
    // bare literal would end at its first zero byte.
    ASSERT_EQ(silent_wav.size(), 50u);
    const test::WorkingFolder folder("missing_sound");
    struct Case
    {
        const char* name;
        const char* written;
    };
    for (const Case& c : {Case{"data/sounds/day_start", "data/sounds/day_start.wav"},
                          Case{"data\\sounds\\hit.ogg", "data/sounds/hit.wav"}, Case{"click", "click.wav"}})
    {
        manager.asked.clear();
        EXPECT_EQ(board.play(c.name, false), 0) << c.name;
        EXPECT_EQ(test::read_file(c.written), silent_wav) << c.name;
        // Asked again: the file now there is what the manager loads next time.
        EXPECT_EQ(board.load(c.name), -1);
        // One request comes from play and one from load, so writing the placeholder causes no
        // second try within a call. The fake goes by `known` and not by the disk, which is why the
        // load above still fails.
        EXPECT_EQ(manager.asked.size(), 2u) << c.name;
    }
}

// The names reach a refusal in different ways: a file that exists, a file where a folder is
// needed, two climbs out of the folder, an absolute path, and a name that is empty once its
// extension is gone.
TEST_F(SoundBoardTest, APlaceholderIsNeverWrittenOverAFileNorOutsideTheWorkingFolder)
{
    const test::TempDir outside;
    const test::WorkingFolder folder("placeholder_refused");
    test::write_file("data/sounds/broken.wav", "not a wav");
    test::write_file((folder.path() / "blocked").string(), "a file where a folder would go");
    for (const std::string& name :
         {std::string("data/sounds/broken"), std::string("blocked/sound"), std::string("../escaped"),
          std::string("data/../../escaped"), outside.path("absolute"), std::string("data/sounds/.ogg")})
    {
        EXPECT_EQ(board.play(name, false), 0) << name;
        EXPECT_EQ(board.load(name), -1) << name;
    }
    EXPECT_EQ(test::read_file("data/sounds/broken.wav"), "not a wav");
    EXPECT_EQ(test::read_file("blocked"), "a file where a folder would go");
    // Both climbing names lead to this one path: "data/../../escaped" goes down one folder and up
    // two, ending in the parent just as "../escaped" does.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escaped.wav"));
    EXPECT_FALSE(std::filesystem::exists(outside.path("absolute.wav")));
    EXPECT_FALSE(std::filesystem::exists("data/sounds/.wav"));
}

// The framework's own sound manager loads the placeholder the first load left behind, and it
// plays.
TEST(SoundBoardPlaceholder, TheNextLoadFindsTheSilenceAndPlaysIt)
{
    const test::WorkingFolder folder("placeholder_plays");
    Zest::DSoundManager manager(platform::audio::SoundSystem::open_pulled(), false);
    SoundBoard board([&manager]() -> Zest::SoundManager* { return &manager; });
    // The call that writes the placeholder still reports failure; the sound is there from the
    // second call on.
    EXPECT_EQ(board.load("data/sounds/day_start"), -1);
    const int id = board.load("data/sounds/day_start");
    ASSERT_GE(id, 0);
    // Two 16-bit mono samples make 4 bytes of sound data, so this size shows that the placeholder
    // is what was read.
    EXPECT_EQ(manager.GetDataSize(static_cast<unsigned>(id)), 4u);
    const int handle = board.play(id, false);
    EXPECT_NE(handle, 0);
    EXPECT_TRUE(board.is_playing(handle));
}

// A finished sound keeps its handle, with the volume still readable, until another start clears it
// away. From then on the handle is unknown and its volume reads 0.
TEST_F(SoundBoardTest, FinishedHandlesStayUntilTheNextStart)
{
    manager.known = {"a"};
    const int handle = board.play("a", false);
    board.set_volume(handle, 0.555);
    // 0.555 is 55.5 percent and rounds up to 56. The stored volume stays unrounded, as the later
    // check shows.
    EXPECT_EQ(board.volume_percent(handle), 56);
    manager.instances[0]->playing = false;
    EXPECT_FALSE(board.is_playing(handle));
    EXPECT_DOUBLE_EQ(board.volume(handle), 0.555);
    EXPECT_EQ(board.play("a", false), handle + 1);
    // The finished instance was given back and taken again for the new sound.
    EXPECT_EQ(manager.instances.size(), 1u);
    EXPECT_EQ(board.volume(handle), 0);
}

// Forgetting does not restart the numbering: the next start gives handle + 1, so a handle kept
// from before cannot come to mean a new sound.
TEST_F(SoundBoardTest, ForgottenHandlesNeverReachTheGoneManagersInstances)
{
    manager.known = {"a"};
    const int handle = board.play("a", true);
    board.forget_all();
    // What a gone manager owned is not touched again: a freed instance would be read here.
    manager.instances.clear();
    EXPECT_FALSE(board.is_playing(handle));
    board.stop(handle);
    EXPECT_EQ(board.play("a", false), handle + 1);
}

TEST_F(SoundBoardTest, StopReleasesAndUnknownHandlesAreIgnored)
{
    manager.known = {"a"};
    const int handle = board.play("a", true);
    board.stop(handle);
    EXPECT_TRUE(manager.instances[0]->released);
    EXPECT_FALSE(board.is_playing(handle));
    board.stop(handle);
    board.stop(12345);
    board.set_volume(12345, 0.5);
    EXPECT_EQ(board.volume(12345), 0);
    board.release(0);
    board.release(-1);
    // The board drops -1 itself. Had it been passed on, the fake would have cast it back to int
    // and listed it here beside the 0. Note that release takes a sound id, while stop takes a
    // handle.
    EXPECT_EQ(manager.released_ids, std::vector<int>{0});
}

TEST_F(SoundBoardTest, RandomVariantIsChosenByTheProjectGenerator)
{
    test::TempDir dir;
    const std::string stem = dir.path("hit");
    test::write_file(stem + "_0.wav", "x");
    test::write_file(stem + "_1.ogg", "x");
    // Known to the manager, so that the loads of the variants succeed and `asked` holds the chosen
    // name alone. The choice itself depends on which files exist on disk, not on their contents.
    manager.known = {stem + "_0", stem + "_1", stem};

    struct Case
    {
        uint32_t seed;
        const char* chosen;
    };
    // Seed 1 draws 41, below half of 32767; seed 99999 draws 31681.
    for (const Case& c : {Case{1, "_0"}, Case{99999, "_1"}})
    {
        tavok::srand(c.seed);
        manager.asked.clear();
        board.play_random_variant(stem, false);
        EXPECT_EQ(manager.asked, std::vector<std::string>{stem + c.chosen}) << c.seed;
    }

    // With an extension only that extension counts: "hit_1.wav" does not exist.
    manager.asked.clear();
    board.play_random_variant(stem + ".wav", false);
    // One candidate is left, so the outcome does not depend on where the generator stands after
    // the loop.
    EXPECT_EQ(manager.asked, std::vector<std::string>{stem + "_0"});

    manager.asked.clear();
    // No numbered file exists for this stem, so the stem itself is asked for.
    board.play_random_variant(dir.path("other"), false);
    EXPECT_EQ(manager.asked, std::vector<std::string>{dir.path("other")});
}

} // namespace
} // namespace tavok::lumo
