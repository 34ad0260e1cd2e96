/*
 * Follows a helper that the game owns as the player comes and goes: entering the farm attaches it
 * and reserves cells, while leaving or setting a null helper detaches it and empties the
 * reservations.
 */
#include "HelperWorld.h"
#include "sunvale/farm/Farm.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using helper_test::HelperWorld;

class HelperGameTest : public testing::Test, protected HelperWorld
{
};

TEST_F(HelperGameTest, TheGameAttachesItsHelperToTheFarmThePlayerIsOn)
{
    game.set_helper(std::make_shared<Helper>());
    EXPECT_EQ(farm->helper(), nullptr) << "not on the farm yet";
    game.enter_farm();
    EXPECT_EQ(farm->helper(), game.helper().get());
    EXPECT_GE(game.helper()->reservation(), 0);
    // Attaching waters the helper, so its first step counts one refill; seeing that refill proves
    // the farm's update reached it.
    farm->update(0.032f);
    EXPECT_EQ(events.refills, 1) << "the farm steps it";

    game.leave_farm();
    EXPECT_EQ(farm->helper(), nullptr);
    EXPECT_TRUE(farm->way_map().reservations().empty()) << "its cells are given back";

    game.enter_farm();
    game.set_helper(nullptr);
    EXPECT_EQ(farm->helper(), nullptr) << "a helper taken away leaves the farm at once";
    EXPECT_TRUE(farm->way_map().reservations().empty());
}

} // namespace
} // namespace tavok::sunvale
