// What the game hands its farms and what they hand back: each case goes through the game or the
// farm as play does, never by calling the receiving piece by hand.
#include "../farm/FarmWorld.h"
#include "SavedGame.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/shop/WellShopItem.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

constexpr uint32_t signpost_colour = 0xFF20C040u;

// Joins the farm test world, which brings the property managers, images and location files, with a
// game under test. A case first sets the location and then enters or fetches its farm.
class GameHandOver : public testing::Test, protected farm_test::FarmWorld
{
protected:
    GameHandOver()
    {
        resources.add_image("root/bug/target", 25, 25);
        for (const auto& [key, value] :
             std::vector<std::pair<const char*, const char*>>{{"life", "2"}, {"exp", "4"}, {"speed", "60"}})
            put(common_manager, "root/bugs/snail", key, value);
        // The gathering case below expects exactly these 5 points.
        put(common_manager, "root/products/petal", "exp", "5");
        resources.add_image("root/products/petal", 10, 8);
        add_file_image("pictures/signpost.png", 40, 60, signpost_colour);
        // The location has room for products and water and two obstacle entries, chosen by mark.
        // Their index follows the document: "nothing" is 0 and "signpost" is 1.
        name = location(R"(<farm time="600">
            <product_storage><place object="box_1" position="640,188" progress_height="38" capacity="6" price="0"/></product_storage>
            <water_storage><place object="barrel_1" position="40,188" progress_height="38" capacity="5" price="0"/></water_storage>
            <marks_obstacle>
              <entry mark="nothing" position="0,0" dimensions="0,0" image="pictures/signpost.png"/>
              <entry mark="signpost" position="200,100" dimensions="50,50" image="pictures/signpost.png"/>
            </marks_obstacle></farm>)");
    }
    ~GameHandOver() override
    {
        // The destructor's body runs before the members and the FarmWorld base are destroyed, so
        // the farm is left and the helper let go while the world they use still stands.
        played.leave_farm();
        played.set_helper(nullptr);
    }

    // Clicks on the pest until it dies.
    static void kill(Farm& farm, const FarmPest& pest)
    {
        // Adding 0.5 before the cast rounds to the nearest pixel, 300.6 to 301; this holds for
        // positions that are not negative. The point is taken once, as the farm is not updated
        // between the clicks.
        const math::Point2<int> at{static_cast<int>(pest.position().x() + 0.5f),
                                   static_cast<int>(pest.position().y() + 0.5f)};
        // The limit of ten clicks turns a pest that will not die into a failure instead of an
        // endless loop.
        for (int i = 0; i < 10 && !pest.is_dead(); ++i)
            farm.on_click(at);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(pest.is_dead());
    }

    // Must stay above the game: members are initialised in declaration order, and the start weapon
    // has to be known when the game is constructed.
    const bool sword_known = gametest_saved::know_start_weapon();
    // A new game: only a new one has the holder that a saved game needs.
    Game played{"adventure", *skills};
    std::string name;
};

TEST_F(GameHandOver, ABusyFarmComesBackFromTheSaveWithItsMarksObstacleShownAndDrawn)
{
    played.set_location(name);
    Farm& farm = *played.enter_farm();
    played.set_helper(std::make_shared<Helper>());
    played.set_mark("signpost");
    // The mark was set after the farm was entered; the obstacle is checked after an update, which
    // lets the farm take it up.
    farm.update(0.1f);
    ASSERT_EQ(farm.marks_obstacle().current(), 1);
    ASSERT_NE(farm.create_bug("snail", {300, 420}), nullptr);
    farm.upgrade_owl();
    played.add_quest_item_goal("old_key", 2);
    const int owl = farm.owl_level();
    // Read while the player stands on the global map.
    played.leave_farm();
    // With no current location, the reader cannot borrow the farm's name from the game; the last
    // check of this case depends on that.
    played.set_location("");

    const std::unique_ptr<Game> loaded =
        gametest_saved::load_game(gametest_saved::save_game(played), *skills);
    // Looked up by name, because the loaded game stands on the global map and has no current farm.
    const std::shared_ptr<Farm> back = loaded->find_farm(name);
    ASSERT_NE(back, nullptr);
    const MarksObstacleObject& marks = back->marks_obstacle();
    EXPECT_EQ(marks.marks().size(), 2u) << "the entries come from the location again";
    EXPECT_EQ(marks.current(), 1);
    ASSERT_NE(marks.image(), nullptr);
    // The entry lies at y = 100 and its picture is 60 high, so the order is 100 + 30 = 130.
    EXPECT_EQ(marks.draw_order(), 100 + 60 / 2) << "drawn at the bottom of its picture";
    // The point 210,110 lies inside the signpost's 50 by 50 area at 200,100; a counter above 0
    // marks the cell as taken.
    const WayMap::NodeIndex cell = back->way_map().node_at(210, 110);
    EXPECT_GT(back->way_map().counter(cell.column, cell.row), 0) << "and blocking its cells";

    EXPECT_EQ(back->bugs().size(), 1u);
    EXPECT_EQ(back->owl_level(), owl);
    ASSERT_NE(loaded->helper(), nullptr);
    EXPECT_EQ(loaded->quest_item_left("old_key"), 2);
    // The counters alone would not be enough: the loaded game's catalogue must be able to make the
    // item again.
    EXPECT_NE(std::dynamic_pointer_cast<QuestItem>(loaded->item_creator().create_item("old_key")), nullptr);
    EXPECT_EQ(back->auto_bouquet_level().config_path(), "root/auto_bouquet_level/" + name)
        << "its own location's levels, not those of the location current while reading";
}

TEST_F(GameHandOver, ALocationsFarmComesIntoBeingWhenTheGameFirstNeedsIt)
{
    items_document()->set_attribute("items/water", "price", L"3");
    // The attribute named after the location takes precedence over the general price, 2 instead of
    // 3, as long as the player is there.
    items_document()->set_attribute("items/water", name + "_price", L"2");
    played.set_location(name);
    EXPECT_EQ(Water().buy_price(), 2) << "the location's own water price";
    // find_farm() just looks, while current_farm() builds the farm and keeps it; the order of the
    // two calls is what shows the difference.
    ASSERT_EQ(played.find_farm(name), nullptr);
    const std::shared_ptr<Farm> farm = played.current_farm();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->location_name(), name);
    played.add_item(std::make_shared<Water>());
    EXPECT_EQ(farm->water_held(), 1) << "farm goods reach the new farm";

    played.set_location("");
    EXPECT_EQ(played.current_farm(), nullptr) << "the global map has no farm";
    EXPECT_EQ(Water().buy_price(), 3);
}

TEST_F(GameHandOver, AQuestItemGoalMakesItsItemAtOnce)
{
    played.add_quest_item_goal("old_key", 2);
    // Nothing registered old_key by hand; the goal alone put it into the catalogue. Adding the
    // item then takes the count from 2 to 1.
    const std::shared_ptr<InventoryItem> key = played.item_creator().create_item("old_key");
    ASSERT_NE(std::dynamic_pointer_cast<QuestItem>(key), nullptr);
    played.add_item(key);
    EXPECT_EQ(played.quest_item_left("old_key"), 1);
    played.clear_quest_item("old_key");
    EXPECT_EQ(played.quest_item_left("old_key"), 0);
}

TEST_F(GameHandOver, KillingAPestCountsTowardsThatPestsAttackSkill)
{
    // The steps are worked off in document order, not by value: two kills meet the first step,
    // value 2, and make 0.25 pending, while the step of value 1 is left over.
    const std::unique_ptr<lumo::xml::Document> steps = gametest::document(
        R"(<character><events><kill_bugs_specific><step value="2"><attack k="0.25"/></step>
           <step value="1"><attack k="0.5"/></step></kill_bugs_specific></events></character>)");
    played.skill_events().load_events(*steps);
    played.set_location(name);
    Farm& farm = *played.enter_farm();
    for (int i = 0; i < 2; ++i)
    {
        const std::shared_ptr<Bug> snail = farm.create_bug("snail", {300, 420});
        ASSERT_NE(snail, nullptr);
        kill(farm, *snail);
        // The dead pest is taken off the farm before the next is made; the shared pointer keeps it
        // alive until the end of the turn.
        farm.remove_bug(snail.get());
    }
    EXPECT_EQ(played.skill_events().pending(),
              (std::map<std::string, float>{{"attack_specific_snail", 0.25f}}));
    EXPECT_EQ(played.skill_events().steps().at("attack_specific_snail").size(), 1u);
}

TEST_F(GameHandOver, GatheringAProductFromTheFieldPaysItsExperience)
{
    played.set_location(name);
    Farm& farm = *played.enter_farm();
    auto product = std::make_shared<Product>();
    product->load("petal");
    // Start and end are the same point and the drop is finished at once, so the product lies at
    // 400,500, where the click goes.
    auto landed =
        std::make_shared<DropProductController>(math::Point2<int>{400, 500}, math::Point2<int>{400, 500});
    landed->finish();
    farm.add_flying_product(std::make_shared<FlyingProduct>(farm.way_map().reserve_around({400, 500}, 25),
                                                            landed, product, nullptr));
    // The difference is compared, so the check does not depend on the experience a new game starts
    // with.
    const int before = played.experience();
    ASSERT_TRUE(farm.on_click({400, 500}));
    EXPECT_TRUE(farm.flying_products().empty());
    EXPECT_EQ(played.experience() - before, 5);
}

TEST_F(GameHandOver, TheShopOffersTheWellOnlyWhileTheFarmAllowsIt)
{
    played.set_location(name);
    Farm& farm = *played.current_farm();
    played.set_mark("shop_well");
    WellShopItem well(&played);
    EXPECT_TRUE(well.can_upgrade());
    // The mark and the shop item stay as they were, so the refusal comes from the farm's switch,
    // which the existing item reads anew.
    farm.set_well_enabled(false);
    EXPECT_FALSE(well.can_upgrade());
}

} // namespace
} // namespace tavok::sunvale
