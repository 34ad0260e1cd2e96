/*
 * Drives the screen that prepares the pests, from its push until it leaves the stack or fails.
 * Each test hands the push a list of kinds and a callback that does the preparing, then steps the
 * app and looks at the holder and the active flag. An empty holder means the screen has ended;
 * after a failure it must still be filled.
 */
#include "sunvale/menus/BugsLoadingScreen.h"

#include "LoadingFixture.h"

#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace
{

using namespace menu_app_test;
using namespace tavok::sunvale;

class BugsLoadingScreenTest : public LoadingFixture
{
protected:
    BugsLoadingScreenTest() { make_world(""); }

    BugsLoadingScreen* bugs() const { return bugs_loading_screen_holder().get(); }

    // Steps until the screen has left the stack; false when it stays.
    bool run_to_end()
    {
        // The holder is asked again after each step, so no pointer to a screen that has gone is
        // kept.
        return step_until([this] { return !bugs(); });
    }

    // Guards the list below: the callback locks it to add a kind and the test locks it to compare,
    // so the two may run on different threads.
    std::mutex mutex;
    std::vector<std::string> prepared;
};

TEST_F(BugsLoadingScreenTest, PreparesEachKindInOrderWhileTheGameWaits)
{
    // The kinds are given out of order on purpose: the expected list below is alphabetical.
    push_bugs_loading_screen(*session, {"snail", "beetle", "mole"},
                             [this](const std::string& kind, tavok::sunvale::ResourceManager&)
                             {
                                 const std::lock_guard<std::mutex> lock(mutex);
                                 prepared.push_back(kind);
                             });
    EXPECT_TRUE(bugs_loading_active());
    step();
    EXPECT_GE(bugs()->shown_progress(), 0.0f);
    ASSERT_TRUE(run_to_end());
    EXPECT_FALSE(bugs_loading_active());
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(prepared, (std::vector<std::string>{"beetle", "mole", "snail"}));
}

TEST_F(BugsLoadingScreenTest, NoKindsEndsWithoutHanging)
{
    // With nothing to prepare the callback is never needed, yet the screen must still end by
    // itself.
    push_bugs_loading_screen(*session, {}, [](const std::string&, tavok::sunvale::ResourceManager&) {});
    EXPECT_TRUE(run_to_end());
    EXPECT_FALSE(bugs_loading_active());
}

TEST_F(BugsLoadingScreenTest, AFailedPestIsReportedWithItsKindNotPassedOffAsDone)
{
    push_bugs_loading_screen(*session, {"mole"},
                             [](const std::string&, tavok::sunvale::ResourceManager&)
                             { throw std::runtime_error("data/bugs/mole/move/right: damaged"); });
    // The message is built from the kind and the text of the exception thrown in the callback.
    const std::string error = run_to_failure();
    EXPECT_EQ(error, "Can't prepare the pest \"mole\": data/bugs/mole/move/right: damaged");
    EXPECT_NE(bugs(), nullptr) << "it does not end as if all went well";
}

} // namespace
