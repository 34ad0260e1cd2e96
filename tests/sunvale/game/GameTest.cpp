/*
 * Plays through the state of a game: money, experience, difficulty, items, goals, combos, marks,
 * farms and days. Most cases build a new game over a small set of properties and a short skills
 * document, call it as play would and read the result back. The coefficient table is installed
 * before the game is made, since thresholds depend on the current difficulty. The last cases
 * repeat the start of a game on the generated data, where the checks mostly compare values with
 * one another instead of fixing the tuning numbers.
 */
#include "sunvale/game/Game.h"

#include "../items/TestItem.h"
#include "GameFixture.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/CommonParam.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// The document has two nodes at the top, because the levels and the character are looked up there.
// The steps 100, 150, 200 add up to thresholds 100, 250, 450.
const char* const game_skills_xml =
    R"(<exp_levels><level l="100"/><level l="150"/><level l="200"/></exp_levels>
<character>
  <skills><farmer><level><new_product k="0.1"/></level></farmer></skills>
  <events><gather_product><step value="10"><a k="0.1"/></step></gather_product></events>
</character>)";

class NewGame : public gametest::Properties
{
protected:
    // This body runs after the members below are built, so the hardcore coefficient reaches params
    // as a later edit. Casual has no exp_k and counts as 1.0.
    NewGame()
    {
        put("root/common", "gold_at_start", "30");
        put("root/difficult/dif_1_hardcore", "exp_k", "2");
    }

    // Gives a new object on each call. The cases rely on the inventory matching items by what they
    // are, not by address.
    std::shared_ptr<itemtest::TestItem> quest_item(const std::string& name)
    {
        return std::make_shared<itemtest::TestItem>("quest_item", name);
    }

    DifficultParams params;
    // Comes after params, so that the table is taken out of use before it is destroyed.
    const DifficultParams::Installed installed{params};
    const std::unique_ptr<lumo::xml::Document> skills = gametest::document(game_skills_xml);
};

TEST_F(NewGame, StartsOnTheGlobalMapWithTheStartValues)
{
    const Game game("adventure", *skills);
    EXPECT_EQ(game.name(), "adventure");
    EXPECT_EQ(game.gold(), 30);
    // The start gold counts as earned, which is why the earned total begins at 30 and not at 0.
    EXPECT_EQ(game.gold_earned(), 30);
    EXPECT_EQ(game.crystals(), 0);
    EXPECT_EQ(game.day(), 0);
    EXPECT_EQ(game.level(), 0);
    EXPECT_EQ(game.difficult(), casual);
    EXPECT_EQ(game.location(), "");
    EXPECT_TRUE(game.is_location_open("location_1"));
    EXPECT_TRUE(game.new_location_opened());
    for (const char* mark : {"shop_well_1", "shop_well_2", "shop_well_3", "treemark_1"})
        EXPECT_TRUE(game.has_mark(mark)) << mark;
    EXPECT_FALSE(game.has_mark("debug"));
    EXPECT_EQ(game.exp_levels().thresholds(), (std::vector<int>{100, 250, 450}));
    ASSERT_NE(game.holder(), nullptr);
    EXPECT_EQ(game.holder()->game(), &game);
    EXPECT_EQ(game.score_key(), "adventure_casual");
}

TEST_F(NewGame, SkillEventsListenToTheBusWithTheirSteps)
{
    Game game("adventure", *skills);
    // Both sides of the search are pointers to the game's own object, so another instance with the
    // same steps would not pass.
    const auto& listeners = game.events().listeners();
    EXPECT_NE(std::find(listeners.begin(), listeners.end(), &game.skill_events()), listeners.end());
    EXPECT_EQ(game.skill_events().steps().count("gather_product"), 1u);

    const Game loaded(*skills); // a game for a record: steps come from the record
    EXPECT_TRUE(loaded.skill_events().steps().empty());
    EXPECT_TRUE(loaded.name().empty());
    EXPECT_EQ(loaded.holder(), nullptr);
}

TEST_F(NewGame, MoneyIsGoldButCrystalsInTheFifthLocation)
{
    Game game("adventure", *skills);
    // The location decides the currency: here add_money() and money() work on crystals, and the 30
    // gold stay untouched.
    game.set_location("location_5");
    game.add_money(10);
    EXPECT_EQ(game.crystals(), 10);
    EXPECT_EQ(game.crystals_earned(), 10);
    EXPECT_EQ(game.gold(), 30);
    EXPECT_EQ(game.money(), 10);

    game.set_location("");
    // 30 - 50 would be -20; the balance stops at 0 and no debt is kept, so the 5 added next are
    // there in full.
    game.add_money(-50);
    EXPECT_EQ(game.gold(), 0) << "the excess of a payment is dropped";
    EXPECT_EQ(game.gold_earned(), 30) << "spending never lowers the earned total";
    game.add_money(5);
    EXPECT_EQ(game.money(), 5);
    // The start gold of 30 plus the 5 just added; the payment in between left no trace.
    EXPECT_EQ(game.money_earned(), 35);
    game.set_money(12);
    EXPECT_EQ(game.gold(), 12);
}

TEST_F(NewGame, ExperienceGivesLevelsAndSkillPoints)
{
    Game game("adventure", *skills);
    game.add_experience(99);
    EXPECT_EQ(game.level(), 0);
    // 299 passes 100 and 250, and one point is given for each level gained, not one for each call.
    game.add_experience(200); // 299: past two thresholds at once
    EXPECT_EQ(game.level(), 2);
    EXPECT_EQ(game.skill_points(), 2);
    // Spending is all or nothing: 3 points are asked for and 2 are there, so none is taken.
    game.spend_skill_points(3);
    EXPECT_EQ(game.skill_points(), 2) << "too few points: nothing changes";
    game.spend_skill_points(2);
    EXPECT_EQ(game.skill_points(), 0);
    // Past the last entry the step 450 - 250 = 200 repeats: 749 passes 450 and 650 but not 850.
    // Levels 3 and 4 bring two new points.
    game.add_experience(450); // 749: one level past the table's end
    EXPECT_EQ(game.level(), 4);
    EXPECT_EQ(game.skill_points(), 2);
}

TEST_F(NewGame, TheDifficultySelectsCoefficientsMarksAndLevels)
{
    Game game("adventure", *skills);
    // One call has to move several things together: the installed table, the pair of marks, the
    // thresholds and the score key. With the coefficient 2 the thresholds are rebuilt as 200, 500,
    // 900.
    game.set_difficult(hardcore);
    EXPECT_EQ(params.current(), hardcore);
    EXPECT_TRUE(game.has_mark("hardcore"));
    EXPECT_FALSE(game.has_mark("casual"));
    EXPECT_EQ(game.exp_levels().thresholds(), (std::vector<int>{200, 500, 900}));
    EXPECT_EQ(game.score_key(), "adventure_hardcore");
    game.set_difficult(casual);
    // Going back must also remove the other mark; the two exclude each other.
    EXPECT_TRUE(game.has_mark("casual"));
    EXPECT_FALSE(game.has_mark("hardcore"));
}

TEST_F(NewGame, ItemsGoWhereTheyBelong)
{
    Game game("adventure", *skills);
    const auto sword = std::make_shared<itemtest::TestItem>("weapon", "sword", "weapon");
    game.add_item(sword);
    EXPECT_EQ(game.inventory().count(sword.get()), 1);
    EXPECT_EQ(sword->added, 1);
    EXPECT_EQ(game.inventory_for(sword.get()), &game.inventory());

    // Shop goods belong to a farm: without one they are not kept anywhere.
    const auto goods = std::make_shared<itemtest::TestItem>("water", "water", "", 3, true);
    EXPECT_EQ(game.inventory_for(goods.get()), nullptr);
    game.add_item(goods);
    // The return value is the number of pieces really removed, 0 as nothing was kept.
    EXPECT_EQ(game.remove_item(goods.get(), 1), 0);

    // A product that carries bonuses acts instead of being kept.
    put("root/products/p_magic", "bonuses", "pour_all");
    auto magic = std::make_shared<Product>();
    magic->load("p_magic");
    // The number of groups is compared, so a product stored under whatever kind would show up.
    const auto kinds_before = game.inventory().groups().size();
    game.add_item(magic);
    EXPECT_EQ(game.inventory().groups().size(), kinds_before);

    EXPECT_EQ(game.remove_item(sword.get(), 1), 1);
    // Removed items are counted after the purge, the step that clears out what a removal leaves
    // behind.
    game.purge_inventories();
    EXPECT_EQ(game.inventory().count(sword.get()), 0);
}

TEST_F(NewGame, QuestItemGoalsCountDown)
{
    Game game("adventure", *skills);
    game.add_quest_item_goal("key", 2);
    EXPECT_TRUE(game.is_quest_item_wanted("key"));
    EXPECT_EQ(game.quest_item_total("key"), 2);
    game.add_item(quest_item("key"));
    EXPECT_EQ(game.quest_item_left("key"), 1);
    EXPECT_EQ(game.quest_item_total("key"), 2);
    game.add_item(quest_item("key"));
    EXPECT_FALSE(game.is_quest_item_wanted("key"));
    EXPECT_EQ(game.quest_item_total("key"), 0) << "the last one clears both counters";
    // A third object finds the two added before, so the count goes by kind and name. Reaching the
    // goal leaves the items in the inventory.
    EXPECT_EQ(game.inventory().count(quest_item("key").get()), 2);

    // Clearing takes the held items away through the catalogue's sample.
    const auto sample = quest_item("key");
    game.item_creator().add(sample.get());
    // Starts the goal afresh with both counters at 3, while two keys from the first goal are still
    // held; the clearing must take those as well.
    game.add_quest_item_goal("key", 3);
    game.clear_quest_item("key");
    EXPECT_EQ(game.quest_item_left("key"), 0);
    game.purge_inventories();
    EXPECT_EQ(game.inventory().count(sample.get()), 0);
    game.add_item(quest_item("key")); // a cleared goal counts no further down
    EXPECT_EQ(game.quest_item_left("key"), 0);
    EXPECT_EQ(game.quest_item_total("key"), 0);
}

TEST_F(NewGame, CombosAreSortedByHitsKeepingTheDataOrder)
{
    // The count comes first and is 0, so the entries put below are not read until it is raised.
    put("root/combo_set", "combos_count", "0");
    const struct
    {
        const char* hits;
        const char* damage;
    } data[] = {{"5", "1.5"}, {"2", "1.2"}, {"5", "2.5"}};
    for (int i = 0; i < 3; ++i)
    {
        // Entries are numbered from 1 with five digits, combo.00001 to combo.00003; the fixed
        // zeros fit one-digit numbers.
        const std::string entry = "root/combo_set/combo.0000" + std::to_string(i + 1);
        // The spelling of this key has to stay: the hits expected below come in through it.
        put(entry, "comobos_count", data[i].hits);
        put(entry, "damage", data[i].damage);
    }
    Game game("adventure", *skills);
    EXPECT_TRUE(game.combos().empty());
    put("root/combo_set", "combos_count", "3"); // the table follows the count
    ASSERT_EQ(game.combos().size(), 3u);
    EXPECT_EQ(game.combos()[0].hits, 2);
    // Two entries have 5 hits. The sort must be stable, so 1.5 stays ahead of 2.5 as in the data.
    EXPECT_EQ(game.combos()[1].hits, 5);
    EXPECT_FLOAT_EQ(game.combos()[1].damage, 1.5f);
    EXPECT_FLOAT_EQ(game.combos()[2].damage, 2.5f);
}

TEST_F(NewGame, MarksMedalsLocationsAndDays)
{
    Game game("adventure", *skills);
    // Filled beforehand to show that taking from an empty queue overwrites the text instead of
    // leaving it alone.
    std::string medal = "stale";
    game.pop_gained_medal(medal);
    EXPECT_EQ(medal, "");
    game.push_gained_medal("gold");
    game.push_gained_medal("gold");
    game.push_gained_medal("silver");
    // Medals come out in the order they went in, gold before silver, and at least one is still
    // waiting afterwards.
    game.pop_gained_medal(medal);
    EXPECT_EQ(medal, "gold");
    EXPECT_TRUE(game.has_gained_medals());

    game.set_location("location_2");
    // as_const picks the const overload, which just looks. The plain call below builds the farm
    // and keeps it, so the order of these two lines matters.
    EXPECT_EQ(std::as_const(game).current_farm(), nullptr) << "no farm kept yet";
    const std::shared_ptr<Farm> farm = game.current_farm();
    ASSERT_NE(farm, nullptr) << "the location's farm is built when first needed";
    EXPECT_EQ(game.enter_farm(), farm) << "entering keeps that farm";
    EXPECT_TRUE(game.location_state().on_farm);
    game.leave_farm();
    EXPECT_FALSE(game.location_state().on_farm);
    game.open_location("location_2");
    game.close_location("location_2");
    EXPECT_FALSE(game.is_location_open("location_2"));
    game.allow_global_map("location_2");
    EXPECT_TRUE(game.global_map_allowed("location_2"));
    game.forbid_global_map("location_2");
    EXPECT_FALSE(game.global_map_allowed("location_2"));

    const auto item = std::make_shared<itemtest::TestItem>("tool", "saw");
    game.add_item(item);
    // A new day raises the day counter and is passed on to the items held, once each.
    game.next_day();
    EXPECT_EQ(game.day(), 1);
    EXPECT_EQ(item->new_days, 1);
}

} // namespace
} // namespace tavok::sunvale

namespace tavok::sunvale
{
namespace
{

// The generated data beside the test program.
class BundledData : public testing::Test
{
protected:
    BundledData()
    {
        // Read-only: the defaults the holders add must not be written back into the data.
        registry.create_manager(lumo::common_property_manager_id, data + "/xml/properties.xml")
            .set_read_only();
        // The registry goes in before the old parameters are dropped, so the next instance reads
        // the bundled properties.
        lumo::set_property_manager_registry(&registry);
        CommonParam::destroy_instance();
        // The items document of the working folder is not the bundled one: the start weapon is
        // described as the data does.
        items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
    }
    ~BundledData() override
    {
        // Torn down in the reverse order: the parameters go while the registry they were read from
        // is still installed.
        CommonParam::destroy_instance();
        lumo::set_property_manager_registry(nullptr);
    }

    const std::string data = SUNVALE_BINARY_DIR;
    lumo::PropertyManagerRegistry registry;
};

TEST_F(BundledData, StartsAGameWithItsTuning)
{
    DifficultParams params;
    const DifficultParams::Installed installed(params);
    EXPECT_LT(params.buy_price_k(), 1.0f) << "casual buys for less";
    params.set_current(hardcore);
    EXPECT_GT(params.buy_price_k(), 1.0f);
    // Back to casual before the game is built, since its thresholds use the coefficient of the
    // current set.
    params.set_current(casual);

    const lumo::xml::Document skills(data + "/xml/locations/skills.xml");
    Game game("adventure", skills);
    EXPECT_EQ(game.gold(), CommonParam::instance().gold_at_start());
    EXPECT_GT(game.gold(), 0);
    EXPECT_EQ(CommonParam::instance().vegetations_at_start(),
              (std::vector<std::string>{"romashka", "romashka"}));

    const std::vector<int>& thresholds = game.exp_levels().thresholds();
    ASSERT_GE(thresholds.size(), 2u);
    EXPECT_TRUE(std::is_sorted(thresholds.begin(), thresholds.end()));
    // A last step that does not rise would end the levels at the table's size, so this relation
    // has to hold in the data.
    EXPECT_GT(thresholds.back(), thresholds[thresholds.size() - 2]) << "the levels go on past the table";
    // Exactly the first threshold is enough for level 1, as a threshold belongs to the level it
    // opens.
    game.add_experience(thresholds.front());
    EXPECT_EQ(game.level(), 1);
    EXPECT_EQ(game.skill_points(), 1);

    ASSERT_EQ(game.combos().size(), 4u);
    EXPECT_TRUE(std::is_sorted(game.combos().begin(), game.combos().end(),
                               [](const ComboEntry& a, const ComboEntry& b) { return a.hits < b.hits; }));
    std::map<std::string, SkillInfo> rows;
    game.skills().skill_infos(rows);
    EXPECT_EQ(rows.size(), 6u) << "farmer, warrior, trader and the helper's three kinds of work";
    // The point gained just above is still unspent, and the data must offer a skill to spend it
    // on.
    EXPECT_TRUE(game.skills().can_raise_any());
    EXPECT_EQ(game.skill_events().steps().count("kill_bugs_specific"), 1u);
    EXPECT_EQ(game.skill_events().steps().count("gather_product"), 1u);

    Product romashka;
    romashka.load("p_romashka_1");
    EXPECT_GT(romashka.buy_price(), 1) << "its own price, not the default";
}

TEST_F(BundledData, ANewGamePlantsItsStartVegetationsOnTheFirstFarm)
{
    const lumo::xml::Document skills(data + "/xml/locations/skills.xml");
    Game game("adventure", skills);
    // find_farm() does not build farms, so finding one shows that the new game made the first farm
    // itself.
    const std::shared_ptr<Farm> farm = game.find_farm("location_1");
    ASSERT_NE(farm, nullptr);
    std::vector<std::string> planted;
    // Beds without a plant give null and are skipped. The names come in bed order, which cannot
    // show here because both are the same.
    for (const std::shared_ptr<Ridge>& ridge : farm->ridges())
        if (const Vegetation* vegetation = ridge->vegetation())
        {
            planted.push_back(vegetation->name_string());
            EXPECT_EQ(vegetation->ridge(), ridge.get()) << "it stands on its bed";
        }
    EXPECT_EQ(planted, (std::vector<std::string>{"romashka", "romashka"}));
}

} // namespace
} // namespace tavok::sunvale
