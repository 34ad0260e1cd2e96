// The bundled story of locations 2 to 5, played by the game's own quest managers on its own farms
// and the generated data: each town's quests, answered as the dialog screen answers them, with
// the goods each asks for handed in, open the next location and end in the second ending.
#include "../GameShots.h"
#include "StoryPlayer.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopItem.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "sunvale/towns/QuestManager.h"
#include "sunvale/towns/SimpleTown.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// Stands for the town and farm screens: starts a new game in the running program and plays the
// story of locations 2 to 5 in one step, then closes the program.
class StoryProbe : public lumo::BasicScreen
{
public:
    explicit StoryProbe(GameSession& session)
        : BasicScreen(session.app()->screen_system(), ""), session_(session)
    {
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (played_)
            return;
        played_ = true;
        if (Game* game = town_test::StoryPlayer::new_game(session_, "Ann"))
            play(*game);
        else
            ADD_FAILURE() << "no game";
        screen_system().pop_screen();
    }

private:
    using Story = town_test::StoryPlayer;

    // A seed bought and planted on the farm's first free bed, as the farm shop plants it.
    static bool plant_free_bed(Game& game, Farm& farm, const std::string& seed)
    {
        const auto vegetation = std::dynamic_pointer_cast<Vegetation>(game.item_creator().create_item(seed));
        if (!vegetation)
            return false;
        game.add_item(vegetation);
        return farm.plant_on_free_ridge(vegetation);
    }

    // The offers with a picture in the farm shop of the game's location, as the shop screen
    // builds it.
    int shop_offers() const
    {
        const ShopScreenFarm shop(session_, [] {});
        int offers = 0;
        for (const auto& item : shop.shop_control().items())
            offers += item->icon() != nullptr;
        return offers;
    }

    void play(Game& game) const
    {
        game.set_mark("location_1_won");
        game.set_mark("win");
        game.set_mark("highscored");
        game.open_location("location_2");

        game.set_location("location_2");
        const int offers_before = shop_offers();
        ASSERT_TRUE(Story::answer(game, "location_2", "dry_fields", "ask"));
        EXPECT_TRUE(game.global_map_allowed("location_2"));
        EXPECT_GE(shop_offers(), offers_before + 3) << "a well, a barrel and a box for sale";
        EXPECT_NE(game.helper(), nullptr) << "the gardener's nephew helps from the start";
        const std::shared_ptr<Farm> brookhill = game.farm("location_2");
        EXPECT_EQ(brookhill->water_held(), brookhill->water_capacity()) << "the lent farm's barrel is full";
        EXPECT_EQ(brookhill->buy_vegetations(), (std::vector<std::string>{"romashka", "tulip"}))
            << "the seed list offers the flowers its story needs";
        EXPECT_FALSE(Story::answer(game, "location_2", "dry_fields", "harvest")) << "no tulips yet";
        Story::give(game, "p_tulip_1", 4);
        Story::play_day(game, "location_2");
        ASSERT_TRUE(Story::answer(game, "location_2", "dry_fields", "harvest"));
        ASSERT_NE(game.weapon(), nullptr);
        EXPECT_STREQ(game.weapon()->name(), "sharp_sword");
        ASSERT_TRUE(game.is_location_open("location_3"));

        ASSERT_TRUE(Story::answer(game, "location_3", "stone_garden", "meet"));
        const std::shared_ptr<Farm> greystone = game.farm("location_3");
        EXPECT_FALSE(greystone->has_well()) << "the moles buried it";
        EXPECT_EQ(greystone->water_held(), greystone->water_capacity()) << "a full barrel instead";
        EXPECT_EQ(greystone->buy_vegetations(), (std::vector<std::string>{"romashka", "tulip", "sunflower"}));
        EXPECT_FALSE(Story::answer(game, "location_3", "stone_garden", "key"));
        const int offers_buried = shop_offers();
        // A mole killed on the farm drops the key, and a click on it takes it.
        const std::shared_ptr<Bug> mole = greystone->create_bug("krot", {300, 300});
        ASSERT_NE(mole, nullptr);
        mole->hit(mole->max_life(), 1.0f);
        ASSERT_EQ(greystone->quest_items().size(), 1u) << "the mole dropped nothing";
        const std::shared_ptr<QuestItem> key = greystone->quest_items().begin()->second;
        EXPECT_STREQ(key->name(), "old_key");
        EXPECT_TRUE(greystone->on_click(key->position()));
        ASSERT_TRUE(Story::answer(game, "location_3", "stone_garden", "key"));
        EXPECT_TRUE(greystone->has_well());
        EXPECT_EQ(shop_offers(), offers_buried + 1) << "the deep well for sale";
        Story::give(game, "p_sunflower_1", 5);
        ASSERT_TRUE(Story::answer(game, "location_3", "stone_garden", "sunflowers"));
        ASSERT_TRUE(game.is_location_open("location_4"));

        ASSERT_TRUE(Story::answer(game, "location_4", "orchard", "welcome"));
        // The player plants every bed: the keeper's owl and altar come the day after all the same.
        const std::shared_ptr<Farm> amberfield = game.farm("location_4");
        while (amberfield->has_free_ridge())
            ASSERT_TRUE(plant_free_bed(game, *amberfield, "pumpkin"));
        Story::play_day(game, "location_4");
        EXPECT_EQ(amberfield->owl_level(), 0);
        Story::play_day(game, "location_4");
        EXPECT_EQ(amberfield->owl_level(), 1);
        EXPECT_EQ(amberfield->altar_level(), 1);
        Story::give(game, "p_sunflower_1", 5);
        EXPECT_TRUE(Story::answer(game, "location_4", "dragon_fire", "embers"));
        Story::give(game, "p_pumpkin_1", 5);
        ASSERT_TRUE(Story::answer(game, "location_4", "orchard", "pumpkins"));
        EXPECT_FALSE(game.is_location_open("location_2")) << "the gardener took his farm back";
        ASSERT_TRUE(game.is_location_open("location_5"));

        ASSERT_TRUE(Story::answer(game, "location_5", "moon_harvest", "arrive"));
        EXPECT_EQ(game.money(), 80) << "crystals to start with";
        const std::shared_ptr<Farm> moonmere = game.farm("location_5");
        EXPECT_EQ(moonmere->water_held(), moonmere->water_capacity()) << "the cleared farm's barrel is full";
        EXPECT_EQ(moonmere->buy_vegetations(), (std::vector<std::string>{"sunflower", "pumpkin"}))
            << "the seed list offers what grows in moon soil";
        for (const char* location : {"location_3", "location_4", "location_5"})
        {
            game.set_location(location);
            EXPECT_GT(shop_offers(), 0) << location;
        }
        game.set_location("location_5");
        Story::give(game, "p_pumpkin_1", 3);
        ASSERT_TRUE(Story::answer(game, "location_5", "moon_harvest", "harvest"));
        EXPECT_TRUE(game.has_mark("finish_quest"));
        ASSERT_TRUE(Story::answer(game, "location_5", "last_nights", "wait"));
        EXPECT_FALSE(Story::answer(game, "location_5", "last_nights", "finale"));
        // Each day change marks a night; the day after the third ends with the keeper's call.
        for (int night = 1; night <= 3; ++night)
        {
            Story::play_day(game, "location_5");
            EXPECT_TRUE(game.has_mark("end_day" + std::to_string(night)));
        }
        EXPECT_FALSE(Story::answer(game, "location_5", "last_nights", "finale"));
        Story::play_day(game, "location_5");
        ASSERT_TRUE(Story::answer(game, "location_5", "last_nights", "finale"));
        EXPECT_TRUE(game.has_mark("win_var_2"));
        EXPECT_TRUE(game.has_mark("win"));
        EXPECT_FALSE(game.has_mark("highscored")) << "the map records the final score";
    }

    GameSession& session_;
    bool played_ = false;
};

class BundledStory : public game_shots::GameShotFixture
{
protected:
    BundledStory() : GameShotFixture("sunvale_bundled_story") {}
};

TEST_F(BundledStory, TheLaterLocationsOpenOneAnotherAndEndInTheSecondEnding)
{
    EXPECT_EQ(run_with_probe<StoryProbe>(), 0);
}

} // namespace
} // namespace tavok::sunvale
