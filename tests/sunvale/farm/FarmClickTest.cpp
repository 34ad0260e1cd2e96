/*
 * Sends clicks and cursor queries to a farm and checks which of the things under the mouse react,
 * and in what order of precedence. Pests come first, and a hit on one keeps the click from the
 * helper but not from power-ups; dropped items and the hungry helper's water have tests of their
 * own. Test doubles count the calls they receive, while a listener on the game's events records
 * combos, kills, complaints and gathered items. Time stands still unless a test calls update, so
 * clicks in a row happen at the same moment.
 */
#include "FarmWorld.h"
#include "sunvale/game/GameEventsListener.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/Water.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using farm_test::FarmWorld;
using farm_test::TestHelper;
using farm_test::TestPest;
using farm_test::TestPowerUp;

// Records game events so that tests can count them. Each combo entry keeps the running hit count
// and the multiplier it was reported with.
class Events : public GameEventsListener
{
public:
    void on_combo_hit(Bug*, int hits, float multiplier) override { combos.push_back({hits, multiplier}); }
    void on_bug_killed(Bug*) override { ++kills; }
    void on_no_water_for_helper(Helper*) override { ++no_water; }
    void on_quest_item_gathered(QuestItem*, Game*) override { ++quest_items; }

    std::vector<std::pair<int, float>> combos;
    int kills = 0;
    int no_water = 0;
    int quest_items = 0;
};

class FarmClickTest : public testing::Test, protected FarmWorld
{
protected:
    // The listener is added in the body, when the events member already exists, and taken off in
    // the destructor before that member is destroyed. The game belongs to the base class and
    // outlives both.
    FarmClickTest() : farm(farm_of(R"(time="600")")) { game.events().add_listener(&events); }
    ~FarmClickTest() override { game.events().remove_listener(&events); }

    // Combo entries of (hits, damage) in the game's combo table.
    void combos(const std::vector<std::pair<int, float>>& entries)
    {
        put(common_manager, "root/combo_set", "combos_count", std::to_string(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            // Entries are numbered from 1 with five digits, so this prefix suits tables of up to
            // nine entries.
            const std::string entry = "root/combo_set/combo.0000" + std::to_string(i + 1);
            // The key is spelled this way on purpose of matching the data; a corrected spelling
            // here would have to be changed in the loader too.
            put(common_manager, entry, "comobos_count", std::to_string(entries[i].first));
            put(common_manager, entry, "damage", std::to_string(entries[i].second));
        }
        game.load_combos();
    }

    Farm& farm;
    Events events;
};

TEST_F(FarmClickTest, CountingHitsRaiseTheComboDamageAndAMissedMarkResetsIt)
{
    // The larger count stands first, so the table cannot rely on being given in rising order.
    combos({{5, 3.0f}, {3, 2.0f}});
    auto pest = pest_at(farm, 200, 200);
    // The click box is [180, 220) on both axes; the mark at offset (0, 0) covers [180, 205).
    const math::Point2<int> in_box{210, 210};
    const math::Point2<int> in_mark{185, 185};
    EXPECT_TRUE(farm.on_click(in_box)) << "an unmarked pest counts anywhere in its box";
    EXPECT_TRUE(pest->target_shown);
    // With the first click this makes six counting hits. The third reaches the count of 3 and
    // deals 2, the fifth reaches 5 and deals 3, which gives 1, 1, 2, 2, 3, 3.
    for (int i = 0; i < 5; ++i)
        farm.on_click(in_mark);
    EXPECT_EQ(pest->hits, (std::vector<float>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(farm.combo_count(), 6);

    // (210, 210) is inside the box but past the mark's edge at 205. The pest is still hurt, with
    // plain damage 1, yet the combo falls to 0.
    farm.on_click(in_box);
    EXPECT_FALSE(pest->target_shown) << "a hit beside the shown mark hides it";
    EXPECT_EQ(farm.combo_count(), 0);
    farm.on_click(in_box);
    EXPECT_EQ(farm.combo_count(), 1) << "and the next hit counts again";
    EXPECT_EQ(pest->hits, (std::vector<float>{1, 1, 2, 2, 3, 3, 1, 1}));
    // Eight hits landed but only seven were reported: the one beside the mark raises no combo
    // event.
    EXPECT_EQ(events.combos.size(), 7u);
    EXPECT_FALSE(farm.on_click({219, 220})) << "the box is half-open";
}

TEST_F(FarmClickTest, OneClickHitsEveryPestUnderIt)
{
    auto first = pest_at(farm, 200, 200);
    auto second = pest_at(farm, 205, 205);
    // One point of life means the first hit of damage 1 kills this pest, while the other one
    // survives the same click.
    first->life = 1.0f;
    farm.on_click({210, 210});
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(second->hits.size(), 1u);
    EXPECT_EQ(farm.combo_count(), 2);
    EXPECT_EQ(events.combos.size(), 2u);
    EXPECT_EQ(events.kills, 1);
    EXPECT_EQ(game.experience(), 7) << "the kill's experience";
}

TEST_F(FarmClickTest, APestHitKeepsTheHelperOutButNotThePowerUps)
{
    pest_at(farm, 400, 300);
    TestHelper helper;
    farm.set_helper(&helper);
    auto horn = std::make_shared<TestPowerUp>(math::Point2<int>{390, 290});
    farm.set_power_up(Farm::horn_slot, horn);
    // The point lies on the pest, the helper and the horn at once, so the outcome shows the
    // precedence between them.
    farm.on_click({400, 300});
    EXPECT_EQ(helper.clicks, 0);
    EXPECT_EQ(horn->activations, 1);

    // With the pest gone, the same point now reaches the helper.
    farm.remove_bug(farm.bugs().front().get());
    farm.on_click({400, 300});
    EXPECT_EQ(helper.clicks, 1);
}

TEST_F(FarmClickTest, AClosedFarmIgnoresPestsWhileHelperAndPowerUpsReact)
{
    auto pest = pest_at(farm, 100, 100);
    TestHelper helper;
    farm.set_helper(&helper);
    auto owl = std::make_shared<TestPowerUp>(math::Point2<int>{390, 290});
    farm.set_power_up(Farm::owl_slot, owl);
    // Closing the farm switches off pests for clicks and cursor alike.
    farm.set_farm_enabled(false);
    EXPECT_FALSE(farm.on_click({100, 100}));
    EXPECT_TRUE(pest->hits.empty());
    EXPECT_EQ(farm.cursor_kind_at({100, 100}), 0);
    EXPECT_TRUE(farm.on_click({400, 300}));
    EXPECT_EQ(helper.clicks, 1);
    EXPECT_EQ(owl->activations, 1);
}

TEST_F(FarmClickTest, TheHungryHelperDrinksTheFarmsWaterOrComplains)
{
    TestHelper helper;
    helper.clickable = false;
    helper.hungry = true;
    farm.set_helper(&helper);
    // The click counts as handled even though there is no water to give; the helper's complaint is
    // the reaction.
    EXPECT_TRUE(farm.on_click({405, 305}));
    EXPECT_EQ(events.no_water, 1);
    EXPECT_EQ(helper.waterings, 0);

    farm.inventory()->add_item(std::make_shared<Water>());
    EXPECT_TRUE(farm.on_click({405, 305}));
    EXPECT_EQ(helper.waterings, 1);
    // One watering uses up one unit, so the single item added is gone.
    EXPECT_EQ(farm.inventory()->group("water")->total_count(), 0);
    EXPECT_FALSE(farm.on_click({420, 300})) << "the radius is not reached";
}

TEST_F(FarmClickTest, TheCursorNamesWhatLiesUnderTheMouse)
{
    auto pest = pest_at(farm, 100, 100);
    TestHelper helper;
    helper.at = {400, 300};
    farm.set_helper(&helper);
    auto altar = std::make_shared<TestPowerUp>(math::Point2<int>{600, 100});
    farm.set_power_up(Farm::altar_slot, altar);

    EXPECT_EQ(farm.cursor_kind_at({100, 100}), 6);
    // Asking twice is deliberate: the cursor is queried repeatedly while the mouse rests, and the
    // hint must not be queued anew each time.
    EXPECT_EQ(farm.cursor_kind_at({100, 100}), 6);
    EXPECT_EQ(pest->hints, 1) << "the first pest met queues its hint once";
    EXPECT_EQ(farm.cursor_kind_at({400, 300}), 4);
    helper.clickable = false;
    helper.hungry = true;
    EXPECT_EQ(farm.cursor_kind_at({400, 300}), 10);
    EXPECT_EQ(farm.cursor_kind_at({610, 110}), 2);
    // A power-up that is not ready gives the plain cursor 0, the same as empty ground.
    altar->ready = false;
    EXPECT_EQ(farm.cursor_kind_at({610, 110}), 0);
    EXPECT_EQ(farm.cursor_kind_at({700, 500}), 0);
}

TEST_F(FarmClickTest, TheRightClickWhistlesOnceASecond)
{
    TestHelper helper;
    farm.set_helper(&helper);
    // No update runs between the two calls, so the second falls within the same second and is
    // swallowed.
    farm.on_context_click({0, 0});
    farm.on_context_click({0, 0});
    EXPECT_EQ(helper.whistles, 1);
}

TEST_F(FarmClickTest, WantedQuestItemsDropOnFreeCellsAndAreGathered)
{
    game.add_quest_item_goal("amulet", 1);
    // Only the amulet has a goal, so the other name leaves nothing on the field.
    farm.drop_bug_items({"amulet", "unwanted"}, {400, 300});
    ASSERT_EQ(farm.quest_items().size(), 1u);
    // Key and item are copied out of the map, because the click below erases the entry and the key
    // is looked up once more afterwards.
    const auto [key, item] = *farm.quest_items().begin();
    // A hundred steps of 0.05 give the item 5 seconds to come to rest before its place is checked.
    for (int i = 0; i < 100; ++i)
        farm.update(0.05f);
    EXPECT_LT(std::abs(item->position().x() - 400), 100);
    // The lying item holds a reservation on the way map under its own key, and gathering must
    // release it.
    EXPECT_FALSE(farm.way_map().reservations().find(key) == farm.way_map().reservations().end());
    EXPECT_EQ(farm.cursor_kind_at(item->position()), 2);

    EXPECT_TRUE(farm.on_click(item->position()));
    EXPECT_TRUE(farm.quest_items().empty());
    EXPECT_EQ(events.quest_items, 1);
    EXPECT_FALSE(game.is_quest_item_wanted("amulet"));
    EXPECT_TRUE(farm.way_map().reservations().find(key) == farm.way_map().reservations().end());
}

TEST_F(FarmClickTest, PestsDropNoMoreOfAQuestItemThanTheGameStillWants)
{
    // Two pests that carry the item die before the player gathers the first one: a second would lie
    // there unwanted and go without a word when clicked.
    game.add_quest_item_goal("amulet", 1);
    farm.drop_bug_items({"amulet"}, {400, 300});
    farm.drop_bug_items({"amulet"}, {200, 300});
    EXPECT_EQ(farm.quest_items().size(), 1u);
    // Now two are wanted and one lies on the field, which leaves room for exactly one more.
    game.add_quest_item_goal("amulet", 1);
    farm.drop_bug_items({"amulet"}, {200, 300});
    EXPECT_EQ(farm.quest_items().size(), 2u) << "two wanted, two lie there";
}

TEST_F(FarmClickTest, APrizeWaitsOnTheFieldUntilThePlayerKnowsPrizes)
{
    const std::string name = location(R"(<farm time="60"/>)");
    // The prize set is looked up under the location's name, so the location has to be created
    // first.
    put(common_manager, "root/locations/" + name + "/farm/prizes_set", "prizes_count", "1");
    put(common_manager, "root/locations/" + name + "/farm/prizes_set/prize.00001", "prizes", "coin");
    game.set_location(name);
    Farm& prized = *game.farm(name);
    prized.drop_bug_prizes(1.0f, {400, 300}, false);
    ASSERT_EQ(prized.dropped_items().size(), 1u);
    EXPECT_TRUE(prized.prize_dropped());
    for (int i = 0; i < 100; ++i)
        prized.update(0.05f);
    const math::Point2<int> at = prized.dropped_items().begin()->second->position();
    EXPECT_EQ(prized.cursor_kind_at(at), 2);
    EXPECT_FALSE(prized.on_click(at)) << "no profile has seen the prize tutorial";
    EXPECT_EQ(prized.dropped_items().size(), 1u);
    // Clearing the field must release the reserved cells as well, or they would stay taken the
    // next day.
    prized.prepare_day();
    EXPECT_TRUE(prized.dropped_items().empty()) << "the next day clears the field";
    EXPECT_TRUE(prized.way_map().reservations().empty());
}

} // namespace
} // namespace tavok::sunvale
