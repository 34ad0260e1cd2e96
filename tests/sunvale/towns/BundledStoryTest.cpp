// The bundled story from a new game to its end, played by the game's own quest managers on its
// own farms and the generated data: each town's quests answered as the dialog screen answers
// them, with the goods each asks for handed in. The game is won once, at the end of the last
// location, with the ending that the player's road chose; no location's end says that every
// quest is done while another location's quests wait; the last watch is lost by a farm left to
// itself and won by one kept.
#include "../GameShots.h"
#include "../game/SavedGame.h"
#include "StoryPlayer.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/MarksObstacleObject.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/powerups/PowerUpShopItem.h"
#include "sunvale/profiles/User.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/questscreens/QuestScreen.h"
#include "sunvale/questscreens/QuestsInfoControl.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shop/ProductStorageShopItem.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopItem.h"
#include "sunvale/shop/WellShopItem.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// A later location's goal: the step that hands in the goods, and the goods it asks for.
struct Goal
{
    std::string location;
    std::string quest;
    std::string step;
    std::string goods;
    int count;
};

// How the player's road went, and the ending it earns.
struct Road
{
    const char* what;
    bool warm_dragon;
    const char* ending;
    const char* other_ending;
};

// Stands for the town and farm screens: starts a new game in the running program and plays the
// whole story in one step, then closes the program.
class StoryProbe : public lumo::BasicScreen
{
public:
    StoryProbe(GameSession& session, const Road& road)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), road_(road)
    {
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (played_)
            return;
        played_ = true;
        if (Game* game = Story::new_game(session_, "Ann"))
        {
            // The game's start hands it its session, through which the medals reach the player.
            game->set_session(&session_);
            play(*game);
        }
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

    static int plants_named(const Farm& farm, const std::string& kind)
    {
        int count = 0;
        for (const std::shared_ptr<Ridge>& ridge : farm.ridges())
            if (const Vegetation* plant = ridge->vegetation())
                count += !plant->is_dead() && plant->name_string() == kind;
        return count;
    }

    static int living_plants(const Farm& farm)
    {
        int count = 0;
        for (const std::shared_ptr<Ridge>& ridge : farm.ridges())
            if (const Vegetation* plant = ridge->vegetation())
                count += !plant->is_dead();
        return count;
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

    // The power-ups for sale in the farm shop of the game's location, by title, each with the
    // label of its Buy button, as the shop builds them.
    static std::map<std::wstring, std::wstring> power_ups_for_sale(Game& game)
    {
        ShopControl shop(&game);
        shop.fill();
        std::map<std::wstring, std::wstring> offers;
        for (const auto& item : shop.items())
            if (const auto* power_up = dynamic_cast<const PowerUpShopItem*>(item.get());
                power_up && !power_up->is_locked() && power_up->buy_button())
                offers[power_up->title()] = power_up->buy_button()->text();
        return offers;
    }

    // The keeper's fountain, horn and clock are the player's: what the shop sells of them is a
    // next level, and says so; a game saved at the welcome and loaded sells what the live one does.
    static void moonmere_power_ups_sold_as_upgrades(Game& game)
    {
        const std::map<std::wstring, std::wstring> live = power_ups_for_sale(game);
        for (const auto& [title, label] : live)
            EXPECT_EQ(label, title.back() == L'1' ? L"Buy" : L"Boost") << Zest::WStringToString(title);
        for (const wchar_t* given : {L"Neptun 1", L"Horn 1", L"Clock 1"})
            EXPECT_EQ(live.count(given), 0u) << "a second one of what the keeper gave";
        const std::unique_ptr<Game> loaded =
            gametest_saved::load_game(gametest_saved::save_game(game), usable_skills_document());
        EXPECT_EQ(power_ups_for_sale(*loaded), live) << "the loaded game sells other things";
    }

    // Words the player reads, not a key or a path of the data shown raw.
    static bool reads_as_words(const std::wstring& words)
    {
        return !words.empty() && words.find_first_of(L"/_@") == std::wstring::npos;
    }

    // The words of the tasks the quest list tells in words, as the quest screen builds it; every
    // other task shows its picture.
    static std::vector<std::wstring> task_words(const QuestScreenControl& list)
    {
        std::vector<std::wstring> told;
        for (const auto& panel : list.panels())
            for (const QuestsInfoControl::TaskSpot& spot : panel->task_spots())
            {
                if (!spot.words)
                {
                    EXPECT_GT(spot.icon->image_size().width(), 0) << "a task of the list without its picture";
                    continue;
                }
                EXPECT_TRUE(reads_as_words(spot.words->text()))
                    << "a task of the list told as \"" << Zest::WStringToString(spot.words->text()) << "\"";
                told.push_back(spot.words->text());
            }
        return told;
    }
    static std::vector<std::wstring> task_words(Game& game)
    {
        return task_words(QuestScreenControl(nullptr, &game));
    }

    // The tasks the quest list shows for a quest, as the quest screen builds it; each shows its
    // picture or its words.
    static std::vector<std::string> listed_tasks(Game& game, const std::string& quest)
    {
        const QuestScreenControl list(nullptr, &game);
        task_words(list);
        std::vector<std::string> items;
        if (const auto entry = list.entries().find(quest); entry != list.entries().end())
            for (const QuestsInfo::Task& task : entry->second.tasks)
                items.push_back(task.item);
        return items;
    }

    // A later location's goal: more goods than the farm's one box keeps, fetched after the third
    // farm day since the location's quest began (`days_played` of them are behind). The goods
    // gathered with one box stay short of the count; a second box bought, the count is kept, and
    // the step still waits for the third day.
    void goal_needs_a_box_and_three_days(Game& game, const Goal& goal, int days_played) const
    {
        SCOPED_TRACE(goal.location);
        EXPECT_LT(Story::gather(game, goal.goods, goal.count), goal.count) << "one box keeps them all";
        EXPECT_FALSE(Story::answer(game, goal.location, goal.quest, goal.step));
        const int money = game.money();
        ASSERT_TRUE(Story::buy_box(session_));
        EXPECT_LT(game.money(), money) << "the box is paid for";
        Story::gather(game, goal.goods, goal.count);
        for (int day = days_played; day < 3; ++day)
        {
            EXPECT_FALSE(Story::answer(game, goal.location, goal.quest, goal.step)) << "after day " << day;
            Story::play_day(game, goal.location);
        }
        ASSERT_TRUE(Story::answer(game, goal.location, goal.quest, goal.step));
    }

    // A location's end: the story goes on, so the game is not won, and the town's check of every
    // quest (the one that says "every quest is done") finds the next location's quest waiting.
    static void chapter_closed(const Game& game, const std::string& location)
    {
        SCOPED_TRACE(location);
        EXPECT_TRUE(game.has_mark(location + "_won"));
        for (const char* mark : {"win", "win_var_1", "win_var_2"})
            EXPECT_FALSE(game.has_mark(mark)) << mark << " before the last location's end";
        EXPECT_FALSE(game.all_quests_done()) << "the town would say every quest is done";
    }

    void play(Game& game) const
    {
        // Sunvale: ten camomiles, two days of rest, and the road to Brookhill.
        ASSERT_TRUE(Story::answer(game, "location_1", "first_harvest", "welcome"));
        Story::give(game, "p_romashka_1", 10);
        Story::play_day(game, "location_1");
        const std::shared_ptr<Farm> sunvale = game.farm("location_1");
        // The day drank the barrel dry.
        const std::shared_ptr<InventoryItem> water = game.item_creator().create_item("water");
        ASSERT_NE(water, nullptr);
        game.remove_item(water.get(), sunvale->water_held());
        game.purge_inventories();
        ASSERT_EQ(sunvale->water_held(), 0);
        ASSERT_TRUE(Story::answer(game, "location_1", "first_harvest", "harvest"));
        EXPECT_EQ(sunvale->water_held(), sunvale->water_capacity())
            << "with no goods the shop sells no water: the mayor fills the barrel";
        // Two days of rest.
        Story::play_day(game, "location_1");
        EXPECT_FALSE(Story::answer(game, "location_1", "first_harvest", "celebrate")) << "after one day";
        Story::play_day(game, "location_1");
        ASSERT_TRUE(Story::answer(game, "location_1", "first_harvest", "celebrate"));
        chapter_closed(game, "location_1");
        ASSERT_TRUE(game.is_location_open("location_2"));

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
        goal_needs_a_box_and_three_days(game, {"location_2", "dry_fields", "harvest", "p_tulip_1", 12}, 0);
        if (testing::Test::HasFatalFailure())
            return;
        ASSERT_NE(game.weapon(), nullptr);
        EXPECT_STREQ(game.weapon()->name(), "sharp_sword");
        chapter_closed(game, "location_2");
        ASSERT_TRUE(game.is_location_open("location_3"));

        ASSERT_TRUE(Story::answer(game, "location_3", "stone_garden", "meet"));
        const std::shared_ptr<Farm> greystone = game.farm("location_3");
        EXPECT_FALSE(greystone->has_well()) << "the moles buried it";
        EXPECT_EQ(greystone->water_held(), greystone->water_capacity()) << "a full barrel instead";
        EXPECT_EQ(greystone->buy_vegetations(), (std::vector<std::string>{"romashka", "tulip", "sunflower"}));
        EXPECT_FALSE(Story::answer(game, "location_3", "stone_garden", "key"));
        const int offers_buried = shop_offers();
        // The key is hunted for some farm days.
        for (int day = 0; day < 3; ++day)
            Story::play_day(game, "location_3");
        EXPECT_EQ(listed_tasks(game, "stone_garden"),
                  (std::vector<std::string>{"old_key", "root/quests/location_3/tasks/find_key"}))
            << "the key, and in words how it is found";
        // A mole killed on the farm drops the key, and a click on it takes it: at once the quest
        // list asks for a talk with the dragon instead, and its button has news.
        const std::shared_ptr<Bug> mole = greystone->create_bug("krot", {300, 300});
        ASSERT_NE(mole, nullptr);
        mole->hit(mole->max_life(), 1.0f);
        ASSERT_EQ(greystone->quest_items().size(), 1u) << "the mole dropped nothing";
        const std::shared_ptr<QuestItem> key = greystone->quest_items().begin()->second;
        EXPECT_STREQ(key->name(), "old_key");
        EXPECT_FALSE(game.quests_info().is_changed());
        EXPECT_TRUE(greystone->on_click(key->position()));
        EXPECT_TRUE(game.quests_info().is_changed());
        EXPECT_EQ(listed_tasks(game, "stone_garden"), std::vector<std::string>{"talk"});
        ASSERT_TRUE(Story::answer(game, "location_3", "stone_garden", "return_key"));
        EXPECT_TRUE(greystone->has_well());
        EXPECT_EQ(shop_offers(), offers_buried + 1) << "the deep well for sale";
        // The dragon fetches them after the third farm day from its words, not from the first talk.
        goal_needs_a_box_and_three_days(game,
                                        {"location_3", "stone_garden", "sunflowers", "p_sunflower_1", 8}, 0);
        if (testing::Test::HasFatalFailure())
            return;
        chapter_closed(game, "location_3");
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
        if (road_.warm_dragon)
        {
            Story::give(game, "p_sunflower_1", 5);
            EXPECT_TRUE(Story::answer(game, "location_4", "dragon_fire", "embers"));
        }
        goal_needs_a_box_and_three_days(game, {"location_4", "orchard", "pumpkins", "p_pumpkin_1", 10}, 2);
        if (testing::Test::HasFatalFailure())
            return;
        EXPECT_FALSE(game.global_map_allowed("location_2")) << "the gardener took his farm back";
        EXPECT_TRUE(game.is_location_open("location_2")) << "a won town stays on the map";
        chapter_closed(game, "location_4");
        ASSERT_TRUE(game.is_location_open("location_5"));

        ASSERT_TRUE(Story::answer(game, "location_5", "moon_harvest", "arrive"));
        EXPECT_EQ(game.money(), 110) << "crystals to start with";
        moonmere_power_ups_sold_as_upgrades(game);
        const std::shared_ptr<Farm> moonmere = game.farm("location_5");
        EXPECT_EQ(moonmere->water_held(), moonmere->water_capacity()) << "the cleared farm's barrel is full";
        EXPECT_EQ(moonmere->buy_vegetations(), (std::vector<std::string>{"sunflower", "pumpkin"}))
            << "the seed list offers what grows in moon soil";
        for (const char* location : {"location_3", "location_4", "location_5"})
        {
            game.set_location(location);
            EXPECT_GT(shop_offers(), 0) << location;
        }
        // The well-and-box road: the keeper's crystals buy the well and the second box, as the
        // keeper and the shop suggest. The keeper's pumpkins on every bed grow the harvest, and
        // a pumpkin lost (to thirst or pests) is planted again with the crystals left.
        ASSERT_TRUE(Story::buy_well(session_)) << "the crystals do not reach the well";
        ASSERT_TRUE(Story::buy_box(session_));
        EXPECT_GE(game.money(), 0);
        EXPECT_EQ(plants_named(*moonmere, "pumpkin"), moonmere->installed_ridge_count())
            << "a pumpkin on every bed";
        moonmere->ridges().front()->remove_vegetation();
        game.purge_inventories();
        EXPECT_EQ(Story::plant_beds(session_, "pumpkin"), 1) << "no seed for the lost pumpkin";
        EXPECT_EQ(plants_named(*moonmere, "pumpkin"), moonmere->installed_ridge_count());
        Story::give(game, "p_pumpkin_1", 3);
        ASSERT_TRUE(Story::answer(game, "location_5", "moon_harvest", "harvest"));
        EXPECT_TRUE(game.has_mark("finish_quest"));
        chapter_closed_but_watching(game);
        ASSERT_TRUE(Story::answer(game, "location_5", "last_nights", "wait"));
        EXPECT_FALSE(task_words(game).empty()) << "the keeper's nights are not told on the list";

        // Left to itself the farm loses its plants to thirst and pests, and the nights begin
        // again: however many days pass, the keeper does not call.
        for (int night = 1; night <= 8; ++night)
            Story::live_day(game, "location_5");
        EXPECT_EQ(living_plants(*moonmere), 0) << "the farm left to itself kept a plant";
        EXPECT_FALSE(game.has_mark("end_day3"));
        EXPECT_FALSE(finale_offered(game));
        lost_night_told(game, *moonmere);
        // Each night lost is told again, and a night with no plant praises no care of plants.
        const auto care_before = care_medals(game);
        for (int night = 1; night <= 3; ++night)
        {
            lumo::quests::SubQuest* told = keeper_step(game, "watching_again");
            if (told)
                told->set_opened(false); // the town showed it
            Story::live_day(game, "location_5");
            EXPECT_TRUE(told && told->is_opened()) << "night " << night << " not told";
        }
        EXPECT_EQ(care_medals(game), care_before) << "a care medal counted nights with no plant";

        const std::string hidden_moon = moon_shown(*moonmere);
        // The second chance: the beds planted again and kept alive for three nights.
        for (const std::shared_ptr<Ridge>& ridge : moonmere->ridges())
            ridge->remove_vegetation();
        game.purge_inventories();
        while (moonmere->has_free_ridge())
            ASSERT_TRUE(plant_free_bed(game, *moonmere, "pumpkin"));
        for (int night = 1; night <= 3; ++night)
        {
            Story::play_day(game, "location_5");
            EXPECT_TRUE(game.has_mark("end_day" + std::to_string(night)));
            EXPECT_NE(moon_shown(*moonmere), hidden_moon) << "night " << night << " kept, the moon still hid";
            EXPECT_EQ(finale_offered(game), night == 3) << "night " << night;
        }
        chapter_closed_but_watching(game);
        const char* finale = road_.warm_dragon ? "finale" : "finale_alone";
        const char* other = road_.warm_dragon ? "finale_alone" : "finale";
        EXPECT_FALSE(Story::answer(game, "location_5", "last_nights", other));
        ASSERT_TRUE(Story::answer(game, "location_5", "last_nights", finale));
        EXPECT_TRUE(game.has_mark("win"));
        EXPECT_TRUE(game.has_mark(road_.ending));
        EXPECT_FALSE(game.has_mark(road_.other_ending)) << "one ending only";
        EXPECT_FALSE(game.has_mark("highscored")) << "the map records the final score";
        EXPECT_EQ(game.all_quests_done(), road_.warm_dragon) << "the dragon's quest is the one left";
    }

    // The last location's story runs on: not won yet, and its own quest still waits.
    static void chapter_closed_but_watching(const Game& game)
    {
        for (const char* mark : {"win", "win_var_1", "win_var_2"})
            EXPECT_FALSE(game.has_mark(mark)) << mark << " before the keeper's last words";
        EXPECT_FALSE(game.all_quests_done());
    }

    static lumo::quests::SubQuest* keeper_step(Game& game, const std::string& step)
    {
        lumo::quests::Quest* quest = game.town("location_5")->quests().find("last_nights");
        lumo::quests::SubQuest* found = quest ? quest->find_sub_quest(step) : nullptr;
        EXPECT_NE(found, nullptr) << step;
        return found;
    }

    // The picture of the moon the field shows now; empty while it shows none.
    static std::string moon_shown(Farm& farm)
    {
        MarksObstacleObject& moon = farm.marks_obstacle();
        moon.refresh(0.0f);
        return moon.current() > 0 ? moon.marks()[static_cast<std::size_t>(moon.current())].image
                                  : std::string();
    }

    // A lost night is told where the player looks: the town opens the keeper's word on it by
    // itself, the quest list's title says it, and the moon over the field is not a kept night's.
    static void lost_night_told(Game& game, Farm& farm)
    {
        lumo::quests::SubQuest* told = keeper_step(game, "watching_again");
        ASSERT_NE(told, nullptr);
        EXPECT_TRUE(told->is_active() && told->is_opened()) << "the keeper does not say the night was lost";
        EXPECT_FALSE(keeper_step(game, "watching")->is_active()) << "two steps of the keeper at once";
        const auto entry = game.quests_info().entries().find("location_5/last_nights");
        ASSERT_NE(entry, game.quests_info().entries().end());
        const std::string title =
            "root/quests/location_5/quests/last_nights/sub_quests/watching_again/@header";
        EXPECT_EQ(entry->second.title, title) << "the quest list's title does not change";
        EXPECT_NE(lumo::skin()->text(title), Zest::StringToWString(title)) << "no text";
        EXPECT_FALSE(task_words(game).empty()) << "the lost night is not told on the list";
        const std::string shown = moon_shown(farm);
        EXPECT_FALSE(shown.empty()) << "no moon over the field";
        for (const MarksObstacleObject::Entry& night : farm.marks_obstacle().marks())
        {
            if (night.mark.rfind("end_day", 0) == 0)
            {
                EXPECT_NE(night.image, shown) << "the lost night's moon looks like " << night.mark << "'s";
            }
        }
    }

    // How far a medal for care of plants has come: its count, and how often it was queued.
    template <class Kind> std::pair<int, long> progress_of(const Game& game) const
    {
        const auto* medal =
            dynamic_cast<const Kind*>(find_medal(session_.user()->medals(), Kind::key()).get());
        return {medal ? medal->count() : -1,
                std::count(game.gained_medals().begin(), game.gained_medals().end(), Kind::key())};
    }
    std::pair<std::pair<int, long>, std::pair<int, long>> care_medals(const Game& game) const
    {
        return {progress_of<DontDieVegetationMedal>(game), progress_of<DontHitVegetationMedal>(game)};
    }

    static bool finale_offered(Game& game)
    {
        game.town("location_5")->quest_manager().update_quests();
        const lumo::quests::Quest* quest = game.town("location_5")->quests().find("last_nights");
        return quest && (quest->find_sub_quest("finale")->is_active() ||
                         quest->find_sub_quest("finale_alone")->is_active());
    }

    GameSession& session_;
    const Road& road_;
    bool played_ = false;
};

class BundledStory : public game_shots::GameShotFixture, public testing::WithParamInterface<Road>
{
protected:
    BundledStory() : GameShotFixture("sunvale_bundled_story") {}
};

TEST_P(BundledStory, IsWonOnceAtTheLastLocationsEndWithTheEndingOfThePlayersRoad)
{
    const Road road = GetParam();
    EXPECT_EQ(run_with_probe<StoryProbe>(road), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, BundledStory,
                         testing::Values(Road{"warmed_the_dragon", true, "win_var_2", "win_var_1"},
                                         Road{"passed_the_dragon_by", false, "win_var_1", "win_var_2"}),
                         [](const testing::TestParamInfo<Road>& info)
                         { return std::string(info.param.what); });

} // namespace
} // namespace tavok::sunvale
