// The towns' farm words played on a real farm: the system's quest environment finds the game's
// current farm, and each word changes that farm as the quests expect.
#include "FarmWorld.h"
#include "lumo/quests/QuestCommand.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/Water.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/pests/BugArriver.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/towns/QuestManager.h"
#include "sunvale/towns/SimpleTown.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using lumo::quests::QuestCommand;

// Runs quest words through the town's quest manager and looks at the farm they change.
// quest_farm() has to come before run(), which needs the town stored there.
class FarmQuestWordsTest : public testing::Test, protected farm_test::FarmWorld
{
protected:
    // A farm with three installed beds (ridge_3 prefers roses), one on offer, two box places and
    // two barrel places, made current, and its town.
    Farm& quest_farm()
    {
        const std::string name = location(R"(<farm time="60">
  <product_storage><box object="box_1" position="10,10" progress_height="30" capacity="2" price="5"/>
    <box object="box_2" position="40,10" progress_height="30" capacity="2" price="5"/></product_storage>
  <water_storage><barrel object="barrel_1" position="10,50" progress_height="30" capacity="3" price="5"/>
    <barrel object="barrel_2" position="40,50" progress_height="30" capacity="3" price="5"/></water_storage>
</farm>)");
        const std::string ridges = "root/locations/" + name + "/farm/ridges";
        put(common_manager, ridges + "/at_start", "ridges_count", "3");
        put(common_manager, ridges + "/not_installed", "ridges_count", "1");
        // Beds 1 to 3 stand at 100, 200 and 300 across. The fourth, at 400, goes into the other
        // list as its ridge_1, since that list counts from 1 on its own.
        for (int i = 1; i <= 4; ++i)
            put(common_manager,
                ridges +
                    (i <= 3 ? "/at_start/ridge_" + std::to_string(i) : std::string("/not_installed/ridge_1")),
                "position", std::to_string(100 * i) + "; 300");
        // The temporary stream closes at the end of its statement, so the file is complete on disk
        // before the location is set and the town is asked for below.
        const std::string quests = "xml/locations/" + name + "_quests.xml";
        std::ofstream(quests) << "<quests><harvest group_id=\"main\"/></quests>";
        Vegetation rose;
        rose.change_to("rose");
        game.item_creator().add(&rose);
        game.set_location(name);
        Farm& farm = *game.farm(name);
        for (const Farm::PowerUpSlot slot :
             {Farm::owl_slot, Farm::altar_slot, Farm::neptun_slot, Farm::horn_slot, Farm::clock_slot})
        {
            auto power_up = std::make_shared<farm_test::TestPowerUp>(math::Point2<int>{0, 0});
            power_up->level_value = 1;
            farm.set_power_up(slot, power_up);
        }
        town = game.town(name);
        return farm;
    }

    void run(const std::string& word, QuestCommand::Attributes attributes = {})
    {
        town->quest_manager().execute_action(QuestCommand(word, std::move(attributes)));
    }

    // A null plant means an empty bed. Only ridges() is walked; beds on offer are reached through
    // buyable_ridges().
    int planted(const Farm& farm) const
    {
        int count = 0;
        for (const auto& ridge : farm.ridges())
            count += ridge->vegetation() ? 1 : 0;
        return count;
    }

    std::shared_ptr<SimpleTown> town;
};

TEST_F(FarmQuestWordsTest, EachFarmWordChangesTheCurrentFarm)
{
    struct Case
    {
        const char* word;
        QuestCommand::Attributes attributes;
        std::function<void(Farm&)> check;
    };
    // The cases share one farm and run in this order, and some build on those before: disabling
    // rose leaves tulip from the pair enabled just above, and the maximum of boxes and barrels is
    // set before their number. A new case has to fit the state that the earlier ones leave.
    const std::vector<Case> cases{
        {"enable_manual_work", {{"enable", "false"}}, [](Farm& f) { EXPECT_FALSE(f.farm_enabled()); }},
        {"enable_buy_water", {{"enable", "false"}}, [](Farm& f) { EXPECT_FALSE(f.buy_water_enabled()); }},
        {"enable_buy_well", {{"enable", "false"}}, [](Farm& f) { EXPECT_FALSE(f.well_enabled()); }},
        {"enable_buy_vegetation",
         {{"name", "rose;tulip"}},
         [](Farm& f) {
             EXPECT_EQ(f.buy_vegetations(), (std::vector<std::string>{"rose", "tulip"}));
         }},
        {"disable_buy_vegetation",
         {{"name", "rose"}},
         [](Farm& f) { EXPECT_EQ(f.buy_vegetations(), std::vector<std::string>{"tulip"}); }},
        {"add_owl", {}, [](Farm& f) { EXPECT_EQ(f.owl_level(), 2); }},
        {"add_altar", {}, [](Farm& f) { EXPECT_EQ(f.altar_level(), 2); }},
        {"add_neptun", {}, [](Farm& f) { EXPECT_EQ(f.neptun_level(), 2); }},
        {"add_horn", {}, [](Farm& f) { EXPECT_EQ(f.horn_level(), 2); }},
        {"add_clock", {}, [](Farm& f) { EXPECT_EQ(f.clock_level(), 2); }},
        {"set_pests_key", {{"key", "storm"}}, [](Farm& f) { EXPECT_EQ(f.wave_key(), "storm"); }},
        {"set_waves_name_key",
         {{"key", "night"}},
         [](Farm& f) { EXPECT_EQ(f.bug_arriver().variant(), "night"); }},
        {"set_max_boxes", {{"count", "2"}}, [](Farm& f) { EXPECT_EQ(f.product_storage().max_units(), 2); }},
        {"set_boxes", {{"count", "2"}}, [](Farm& f) { EXPECT_EQ(f.product_capacity(), 4); }},
        {"set_max_barrels", {{"count", "2"}}, [](Farm& f) { EXPECT_EQ(f.water_storage().max_units(), 2); }},
        {"set_barrels",
         {{"count", "2"}},
         [](Farm& f)
         {
             // Two barrels of 3 make 6, as the two boxes of 2 above made 4.
             EXPECT_EQ(f.water_capacity(), 6);
             const Water water;
             EXPECT_EQ(f.inventory()->count(&water), 6) << "the barrels are filled";
         }},
        {"add_vegetation",
         {{"name", "rose"}},
         [this](Farm& f)
         {
             // An ASSERT in a lambda leaves only the lambda, so a failure here skips the next line
             // while the later cases still run.
             ASSERT_EQ(planted(f), 1);
             EXPECT_TRUE(f.ridges()[2]->vegetation()) << "the rose's own bed first";
         }},
        {"set_ridges",
         {{"installed", "1"}, {"not_installed", "2"}},
         [](Farm& f)
         {
             // The bed with the rose was the third. It is kept as the one installed bed and so
             // moves to index 0; one installed and two on offer make the 3 counted next.
             EXPECT_EQ(f.installed_ridge_count(), 1);
             EXPECT_EQ(f.ridge_count(), 3);
             EXPECT_TRUE(f.ridges()[0]->vegetation()) << "the planted bed stays";
         }},
        {"remove_all_vegetations", {}, [this](Farm& f) { EXPECT_EQ(planted(f), 0); }},
    };
    Farm& farm = quest_farm();
    // Seeding after the farm is built gives the words the same random sequence, whatever the
    // building drew before.
    tavok::srand(5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        run(c.word, c.attributes);
        c.check(farm);
    }
}

TEST_F(FarmQuestWordsTest, PowerUpsRiseToTheirCapsAndResetToTheirFirstLevel)
{
    Farm& farm = quest_farm();
    // TestPowerUp has no cap of its own, so the limits come from outside it: five calls take the
    // clock from 1 to 2 and neptun from 1 to 3, and the remaining calls change nothing.
    for (int i = 0; i < 5; ++i)
    {
        run("add_clock");
        run("add_neptun");
    }
    EXPECT_EQ(farm.clock_level(), 2) << "the clock stops at 2";
    EXPECT_EQ(farm.neptun_level(), 3) << "the others at 3";
    // TestPowerUp::reset() leaves the level alone, so the 0 below cannot come from that call.
    farm.reset_neptun();
    EXPECT_EQ(farm.neptun_level(), 0);
}

TEST_F(FarmQuestWordsTest, ArrangingRidgesKeepsPlantedBedsAndMovesTheGrid)
{
    Farm& farm = quest_farm();
    const WayMap::NodeIndex first = farm.way_map().node_at(100, 300);
    ASSERT_FALSE(farm.way_map().is_free(first.column, first.row));
    // Plant the second bed only.
    auto rose = std::dynamic_pointer_cast<Vegetation>(game.item_creator().create_item("rose"));
    // The plant is set by hand because the test needs it on the second bed, a choice
    // plant_on_free_ridge() would make itself. Both links are set, bed to plant and plant to bed.
    farm.ridges()[1]->set_vegetation(rose);
    rose->set_ridge(farm.ridges()[1].get());
    Ridge* planted_bed = farm.ridges()[1].get();

    // Asks for one installed and one offered bed. The planted bed takes the installed place
    // although it was second, and the first bed becomes the offer.
    farm.arrange_ridges(1, 1);
    ASSERT_EQ(farm.installed_ridge_count(), 1);
    EXPECT_EQ(farm.ridges()[0].get(), planted_bed);
    EXPECT_TRUE(farm.way_map().is_free(first.column, first.row)) << "a bed taken off frees its cells";
    EXPECT_EQ(farm.buyable_ridges().size(), 1u);

    farm.arrange_ridges(9, 0);
    EXPECT_EQ(farm.installed_ridge_count(), 1) << "more beds than the farm has change nothing";

    // Installing takes the bed out of the offer and marks its cells again, so the grid tells which
    // bed it was.
    farm.install_ridge(farm.buyable_ridges()[0].get());
    EXPECT_EQ(farm.installed_ridge_count(), 2);
    EXPECT_TRUE(farm.buyable_ridges().empty());
    EXPECT_FALSE(farm.way_map().is_free(first.column, first.row)) << "the offered bed was the first";
}

TEST_F(FarmQuestWordsTest, AnEmptyRidgeIsFoundAndARemovedPlantTakenOff)
{
    Farm& farm = quest_farm();
    for (int i = 0; i < 3; ++i)
    {
        auto rose = std::dynamic_pointer_cast<Vegetation>(game.item_creator().create_item("rose"));
        ASSERT_TRUE(farm.plant_on_free_ridge(rose));
    }
    EXPECT_FALSE(farm.has_empty_ridge());
    // No step of the farm runs between the mark and the question, so a bed whose plant is marked
    // removed has to count as empty at once.
    farm.ridges()[1]->vegetation()->mark_removed();
    EXPECT_TRUE(farm.has_empty_ridge());
    EXPECT_FALSE(farm.ridges()[1]->vegetation()) << "the removed plant is taken off";
}

TEST_F(FarmQuestWordsTest, AStoredStateComesBackOnTheFarm)
{
    items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
    auto sword = std::make_shared<Weapon>();
    sword->load("simple_sword");
    game.set_weapon(sword);
    Farm& farm = quest_farm();
    run("set_boxes", {{"count", "2"}});
    run("add_vegetation", {{"name", "rose"}});
    run("enable_buy_vegetation", {{"name", "rose"}});
    // The state stored here has two boxes and one rose. The next two words undo both, so the
    // checks at the end can pass only through the restore. They use the same farm reference, so
    // the state has to come back into that object.
    run("store_state");
    run("remove_all_vegetations");
    run("set_boxes", {{"count", "1"}});
    run("restore_state");
    EXPECT_EQ(planted(farm), 1);
    EXPECT_EQ(farm.product_capacity(), 4);
}

} // namespace
} // namespace tavok::sunvale
