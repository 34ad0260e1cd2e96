/*
 * Checks the managers that turn game events into medal progress. A manager listens to the game's
 * events, counts on the medal kept in the player's profile, and queues the medal's key on the game
 * once a threshold is met. The tests fire events by hand and then look at the queue and the
 * medal's count. Thresholds come from the property set, so a test can lower them before the event
 * that should reach them. Managers differ in when they check, at once or at the day's end, and in
 * when the count returns to zero.
 */
#include "sunvale/medals/MedalManager.h"

#include "../game/GameFixture.h"
#include "ProfileSession.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquets/OrderedBouquets.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Product.h"
#include "sunvale/medals/BouqetMedalManager.h"
#include "sunvale/medals/BugKillMedalManager.h"
#include "sunvale/medals/DontDieVegetationMedalManager.h"
#include "sunvale/medals/DontHitVegetationMedalManager.h"
#include "sunvale/medals/FastReactionMedalManager.h"
#include "sunvale/medals/GatherProductMedalManager.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/TargetClicksMedalManager.h"
#include "sunvale/medals/TradeMedalManager.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/session/GameScreens.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/screens/Screen.h"
#include "tavok/screens/ScreenSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <list>
#include <string>
#include <typeinfo>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// A game of a player with a fresh profile: its medals are the profile's.
class Managers : public gametest::Properties, protected medaltest::ProfileSession
{
protected:
    Managers() : ProfileSession("sunvale_medal_managers_")
    {
        // The session is set after construction; through it the game's managers reach the same
        // profile medals that medal<>() returns here.
        game = std::make_unique<Game>(*skills);
        game->set_session(session.get());
    }
    // The game goes before the session it was given and before the skills it was built from.
    ~Managers() override { game.reset(); }

    // For "bug_kill" and level 1 the path is root/trophy_room_screen/medals/bug_kill/level_1.
    // Levels are numbered from 0, so level_0 is what a new medal has to reach.
    void threshold(const std::string& key, int level, const std::string& value_key, int value)
    {
        put("root/trophy_room_screen/medals/" + key + "/level_" + std::to_string(level), value_key,
            std::to_string(value));
    }
    std::list<std::string> queued() const { return game->gained_medals(); }
    void day_end() { game->events().day_end(); }

    const std::unique_ptr<lumo::xml::Document> skills = gametest::document("<character/>");
    std::unique_ptr<Game> game;
};

TEST_F(Managers, TheGameBuildsSevenInTheirOrderAndTheyLeaveWithIt)
{
    const auto& listeners = game->events().listeners();
    // Listener 0 is the skill events, so manager i of the table below sits at i + 1.
    ASSERT_EQ(listeners.size(), 8u) << "the skill events and the seven managers";
    const std::type_info* order[] = {&typeid(GatherProductMedalManager),
                                     &typeid(DontHitVegetationMedalManager),
                                     &typeid(DontDieVegetationMedalManager),
                                     &typeid(TargetClicksMedalManager),
                                     &typeid(BugKillMedalManager),
                                     &typeid(FastReactionMedalManager),
                                     &typeid(TradeMedalManager)};
    for (size_t i = 0; i < std::size(order); ++i)
    {
        // Taking typeid of a reference to a polymorphic object gives its actual class, not the
        // listener base.
        const auto& listener = *listeners[i + 1];
        EXPECT_EQ(typeid(listener), *order[i]) << i;
    }
    // Index 4 is entry 3 of the table, the target clicks manager, after the shift by one.
    EXPECT_EQ(game->target_clicks_medal_manager(), listeners[4]);

    {
        // A manager adds itself to the listeners when built and takes itself out when destroyed.
        // One left behind would be called after its end.
        BouqetMedalManager bouquets(game.get());
        EXPECT_EQ(game->events().listeners().size(), 9u);
    }
    EXPECT_EQ(game->events().listeners().size(), 8u);
}

TEST_F(Managers, LevelsComeFromTheTrophyRoomSettingsAndFollowEdits)
{
    threshold("bug_kill", 1, "bugs_kill", 25);
    BugKillMedalManager bugs(game.get());
    EXPECT_FALSE(bugs.is_loaded());
    // Levels are loaded by the first update, not by the constructor.
    bugs.on_update(0.1f);
    ASSERT_TRUE(bugs.is_loaded());
    ASSERT_EQ(bugs.levels().size(), 3u);
    EXPECT_EQ(bugs.levels()[0]->threshold, 10) << "the default";
    EXPECT_EQ(bugs.levels()[1]->threshold, 25);
    // Changed after loading, without another update: the loaded levels follow the property set.
    threshold("bug_kill", 0, "bugs_kill", 4);
    EXPECT_EQ(bugs.levels()[0]->threshold, 4);
}

TEST_F(Managers, KilledBugsAreCheckedAtTheDaysEndAndCountOnAcrossDays)
{
    // One update first, so the managers have their levels before events arrive.
    game->events().update(0.1f);
    // Nine kills are one short of the default threshold of 10, so the first day's end queues
    // nothing and keeps the count.
    for (int i = 0; i < 9; ++i)
        game->events().bug_killed(nullptr);
    day_end();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(medal<BugKillMedal>().count(), 9) << "the count runs on";
    game->events().bug_killed(nullptr);
    EXPECT_TRUE(queued().empty()) << "noticed at the day's end";
    day_end();
    EXPECT_EQ(queued(), std::list<std::string>{"bug_kill"});
    EXPECT_EQ(medal<BugKillMedal>().count(), 0);
    // Reaching the level set the count back to zero, so another day's end must not queue the key
    // again.
    day_end();
    EXPECT_EQ(queued().size(), 1u);
}

TEST_F(Managers, FastReactionsCountPerDay)
{
    game->events().update(0.1f);
    game->events().fast_pour();
    game->events().fast_gather();
    game->events().fast_pour();
    // Pours and gathers go into one count: two pours and one gather make 3.
    EXPECT_EQ(medal<FastReactionMedal>().count(), 3);
    day_end();
    EXPECT_EQ(medal<FastReactionMedal>().count(), 0);
    EXPECT_TRUE(queued().empty());

    // With the threshold at 2, one pour and one gather are enough. The day before, three moves
    // fell short of the default and were dropped.
    threshold("fast_reaction", 0, "fast_moves", 2);
    game->events().fast_pour();
    game->events().fast_gather();
    day_end();
    EXPECT_EQ(queued(), std::list<std::string>{"fast_reaction"});
}

TEST_F(Managers, GatheredProductsCountForTheMedalsNextGrade)
{
    // At level 1 the next grade is 2, so only products whose name ends in 2 may count.
    medal<GatherProductMedal>().raise_level();
    game->events().update(0.1f);
    struct Case
    {
        const char* name;
        int count;
    };
    // Counts run on from row to row: grade 1 adds nothing, romashka 2 makes 1, grade 3 leaves it
    // at 1, tulip 2 makes 2.
    const Case cases[] = {{"p_romashka_1", 0}, {"p_romashka_2", 1}, {"p_tulip_3", 1}, {"p_tulip_2", 2}};
    for (const Case& c : cases)
    {
        Product product;
        product.load(c.name);
        game->events().product_gathered(nullptr, &product);
        EXPECT_EQ(medal<GatherProductMedal>().count(), c.count) << c.name;
    }
}

TEST_F(Managers, OneMissedClickFailsTheDayOfClicks)
{
    TargetClicksMedalManager& clicks = *game->target_clicks_medal_manager();
    // A click is a begin and an end; without mark_hit between them it is a miss.
    const auto click = [&clicks](bool hit)
    {
        clicks.begin_click();
        if (hit)
            clicks.mark_hit();
        clicks.end_click();
    };
    threshold("target_clicks", 0, "min_clicks", 3);
    game->events().next_day();
    // Five hits are more than the three required, so it is the single miss that costs the medal.
    // The hit after it must not repair the day.
    for (int i = 0; i < 5; ++i)
        click(true);
    click(false);
    click(true);
    day_end();
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(medal<TargetClicksMedal>().is_failed());

    // Starting a new day clears the failure, and three hits then suffice.
    game->events().next_day();
    EXPECT_FALSE(medal<TargetClicksMedal>().is_failed());
    for (int i = 0; i < 3; ++i)
        click(true);
    day_end();
    EXPECT_EQ(queued(), std::list<std::string>{"target_clicks"});
    EXPECT_EQ(medal<TargetClicksMedal>().count(), 3) << "the next day clears it";
}

TEST_F(Managers, SalesOfOneDayAddUp)
{
    game->events().goods_sold(6);
    // Without this reset 6 + 5 would make 11, the same sum that earns the medal within one day
    // below.
    game->events().next_day();
    game->events().goods_sold(5);
    EXPECT_TRUE(queued().empty()) << "sales of two days";
    game->events().goods_sold(6);
    // Trade is checked with each sale, so no day end is needed; the count is cleared as the key is
    // queued.
    EXPECT_EQ(queued(), std::list<std::string>{"trade_medal"});
    EXPECT_EQ(medal<TradeMedal>().count(), 0);
}

TEST_F(Managers, AMedalAtItsLastLevelCountsNoMore)
{
    auto& trade = medal<TradeMedal>();
    // Three raises bring the medal to its last level, after which a sale of any size must leave
    // the count alone.
    for (int i = 0; i < 3; ++i)
        trade.raise_level();
    game->events().goods_sold(100);
    EXPECT_EQ(trade.count(), 0);
    EXPECT_TRUE(queued().empty());
}

// Orders of one farm.
struct Orders : OrderedBouquets
{
    int bouquet_count() const override { return static_cast<int>(orders.size()); }
    Bouquet& bouquet(int index) override { return orders[static_cast<size_t>(index)]; }
    // Sized once and not changed afterwards, so pointers to single bouquets stay valid while the
    // orders live.
    std::vector<Bouquet> orders = std::vector<Bouquet>(4);
};

// Every farm keeps a bouquet manager, and each counts every bouquet handed in.
TEST_F(Managers, ABouquetCountsOncePerFarm)
{
    Orders first;
    Orders second;
    BouqetMedalManager first_farm(game.get());
    BouqetMedalManager second_farm(game.get());
    // The bouquet is from the second farm's orders, yet both managers count it: one event, a count
    // of 2.
    game->events().bouquet_submitted(&second.orders[2]);
    EXPECT_EQ(medal<BouqetMedal>().count(), 2);

    threshold("bouqet_medal", 0, "bouqet_count", 3);
    // The first manager brings the count from 2 to 3, queues the key and clears it. The second
    // then counts the same bouquet, which leaves 1.
    game->events().bouquet_submitted(&first.orders[0]);
    EXPECT_EQ(queued(), std::list<std::string>{"bouqet_medal"});
    EXPECT_EQ(medal<BouqetMedal>().count(), 1) << "the second farm counts after the level is reached";
}

} // namespace
} // namespace tavok::sunvale
