#include "SaveFixture.h"
#include "sunvale/saves/SavedGames.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavok::sunvale
{
namespace
{

using namespace savetest;

class AtomicSave : public SaveFixture
{
};

// A child process saves the game over and over, a day further each time, and is killed at a
// different moment in each round: the autosave is then always a whole game, the old or a new one.
TEST_F(AtomicSave, AKilledSaveLeavesTheOldOrTheNewSaveWhole)
{
    const std::string profile = (root / "0").string();
    {
        SavedGames store(profile);
        store.new_game("adventure");
        play(*store.game());
        ASSERT_TRUE(store.save_autosave());
    }
    int last_day = 2;
    for (int round = 0; round < 24; ++round)
    {
        SavedGames store(profile);
        ASSERT_TRUE(store.load_autosave("adventure")) << "round " << round;
        const int day = store.game()->day();
        EXPECT_GE(day, last_day) << "round " << round << ": never an older save than before";
        last_day = day;

        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            for (;;)
            {
                store.game()->next_day();
                store.save_autosave();
            }
        }
        usleep(static_cast<useconds_t>(500 + (round * 7919) % 6000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    SavedGames store(profile);
    EXPECT_TRUE(store.load_autosave("adventure"));
    EXPECT_FALSE(fs::exists(store.autosave_path("adventure") + ".bad")) << "no save was ever damaged";
}

} // namespace
} // namespace tavok::sunvale
