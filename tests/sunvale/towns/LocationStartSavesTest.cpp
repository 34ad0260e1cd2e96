// The starting saves of the scripted runs of locations 2 to 5: the bundled story played by the
// game's own quest managers up to the start of the location, with the experience its goods and
// chased pests paid and the tutorial hints its road showed, then written by the game's own save
// code as a player's autosave and profile. With SUNVALE_LOCATION_HOMES set, each player's home (its data and
// settings folders as the game wrote them) is kept there as "location_N".
#include "../GameShots.h"
#include "StoryPlayer.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/game/Game.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavok::sunvale
{
namespace
{

using Story = town_test::StoryPlayer;

// One step of the story: the seed the player buys in the farm shop for the empty beds, the goods
// the farm gathered (after a second box bought in the farm shop, where the goods are more than one
// box keeps) and the days it played first, then the answer in the town of the location.
struct StoryStep
{
    int location;
    const char* seed;
    const char* goods;
    int count;
    bool second_box;
    int days;
    const char* quest;
    const char* sub_quest;
};

// The story from a new game to the win of location_4, each location's quests in turn.
const std::vector<StoryStep> story = {
    {1, "", "", 0, false, 0, "first_harvest", "welcome"},
    {1, "romashka", "p_romashka_1", 10, false, 1, "first_harvest", "harvest"},
    {1, "", "", 0, false, 2, "first_harvest", "celebrate"},
    {2, "", "", 0, false, 0, "dry_fields", "ask"},
    {2, "tulip", "p_tulip_1", 12, true, 3, "dry_fields", "harvest"},
    {3, "", "", 0, false, 0, "stone_garden", "meet"},
    {3, "sunflower", "old_key", 1, false, 0, "stone_garden", "key"},
    {3, "", "", 0, false, 0, "stone_garden", "return_key"},
    {3, "", "p_sunflower_1", 8, true, 3, "stone_garden", "sunflowers"},
    {4, "", "", 0, false, 0, "orchard", "welcome"},
    {4, "pumpkin", "p_sunflower_1", 5, false, 2, "dragon_fire", "embers"},
    {4, "", "p_pumpkin_1", 10, true, 1, "orchard", "pumpkins"},
};

// The tutorial hints each location's road shows a player (the first location's teach the game),
// by the flags the profile keeps them under.
const std::map<int, std::vector<const char*>> hints_shown = {
    {1, {"first_town",      "town_talker",  "town_talker_large",
         "quest_button_tt", "start_day",    "first_flower",
         "bug_0",           "flower",       "water",
         "first_no_room",   "owl",          "sell_prod",
         "bouquets",        "bouquets_1",   "bouquets_2",
         "bouquets_3",      "full_bouquet", "bouquet_sell_showed",
         "can_buy_water",   "buy_water"}},
    {2, {"well", "barrel", "box", "new_ridge", "altar", "helper", "neptun", "horn"}},
    {3, {"clock", "bug_1"}},
};

std::string location_name(int number)
{
    return "location_" + std::to_string(number);
}

// What the saved game holds, read back by the game's own load.
struct Loaded
{
    std::string autosave;
    bool loaded = false;
    bool open = false;
    bool previous_won = false;
    bool won = false;
    std::string location = "?";
    int level = 0;
    int experience = 0;
    int skill_points = -1;
    std::set<std::string> hints_seen;
};

// Plays the story up to the start of location `start`, saves the game as the session does, loads
// the autosave back and closes the program.
class StartSaveProbe : public lumo::BasicScreen
{
public:
    StartSaveProbe(GameSession& session, int& start, Loaded& loaded)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), start_(start), loaded_(loaded)
    {
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (played_)
            return;
        played_ = true;
        if (Game* game = Story::new_game(session_, "Farmer"))
        {
            play(*game);
            session_.save();
            read_back();
        }
        else
            ADD_FAILURE() << "no game";
        screen_system().pop_screen();
    }

private:
    void play(Game& game) const
    {
        // What the global map does on the first start: the intro comic shown.
        game.set_intro_shown(true);
        game.set_mark("location_1_comix");
        int played = 0;
        for (const StoryStep& step : story)
        {
            if (step.location >= start_)
                break;
            const std::string location = location_name(step.location);
            game.set_location(location);
            if (const auto hints = hints_shown.find(step.location);
                step.location > played && hints != hints_shown.end())
                for (const char* hint : hints->second)
                    session_.user()->mark_tutorial_shown(hint);
            played = step.location;
            if (*step.seed)
            {
                const int money = game.money();
                EXPECT_GT(Story::plant_beds(session_, step.seed), 0) << location << " " << step.seed;
                EXPECT_LT(game.money(), money) << "the seeds are paid for";
            }
            if (step.second_box)
            {
                ASSERT_TRUE(Story::buy_box(session_)) << location;
                ASSERT_EQ(Story::gather(game, step.goods, step.count), step.count) << location;
            }
            else
                Story::give(game, step.goods, step.count);
            for (int day = 0; day < step.days; ++day)
                Story::chase_day(game, location);
            Story::level_up(session_);
            ASSERT_TRUE(Story::answer(game, location, step.quest, step.sub_quest))
                << location << " " << step.quest << "/" << step.sub_quest;
        }
        // The player stands on the global map.
        game.set_location("");
    }

    void read_back() const
    {
        SavedGames& store = *session_.saved_games();
        loaded_.autosave = store.autosave_path("adventure");
        loaded_.loaded = store.load_autosave("adventure");
        if (!loaded_.loaded)
            return;
        const Game& game = *store.game();
        loaded_.open = game.is_location_open(location_name(start_));
        loaded_.previous_won = game.has_mark(location_name(start_ - 1) + "_won");
        loaded_.won = game.has_mark(location_name(start_) + "_won");
        loaded_.location = game.location();
        loaded_.level = game.level();
        loaded_.experience = game.experience();
        loaded_.skill_points = game.skill_points();
        if (const std::shared_ptr<User> user = session_.users().load_user("Farmer"))
            loaded_.hints_seen = user->tutorials_shown();
    }

    GameSession& session_;
    const int start_;
    Loaded& loaded_;
    bool played_ = false;
};

class LocationStartSave : public game_shots::GameShotFixture, public testing::WithParamInterface<int>
{
protected:
    LocationStartSave() : GameShotFixture("sunvale_location_start_" + std::to_string(GetParam())) {}
};

TEST_P(LocationStartSave, TheAutosaveOpensTheLocationWithItsQuestsAhead)
{
    int start = GetParam();
    Loaded loaded;
    ASSERT_EQ(run_with_probe<StartSaveProbe>(start, loaded), 0);

    // The saved game loads with the location open, its story not begun and the one before won.
    ASSERT_TRUE(std::filesystem::exists(loaded.autosave)) << loaded.autosave;
    ASSERT_TRUE(loaded.loaded);
    EXPECT_TRUE(loaded.open);
    EXPECT_TRUE(loaded.previous_won);
    EXPECT_FALSE(loaded.won);
    EXPECT_EQ(loaded.location, "") << "the player stands on the global map";

    // The experience the farm days paid; from Greystone on the level Brookhill brought, its
    // point spent as the Level up screen asked.
    EXPECT_GT(loaded.experience, 0);
    // The statistics panel shows the level counted from 1.
    EXPECT_GE(loaded.level + 1, start >= 3 ? 2 : 1) << loaded.experience << " points";
    EXPECT_EQ(loaded.skill_points, 0);
    EXPECT_EQ(loaded.hints_seen.count("level_up_tt_showed"), loaded.level > 0 ? 1u : 0u)
        << "the Level up screen's balloon shows with its first opening";
    // The hints of the locations played are seen; those of the location ahead still come.
    for (const auto& [location, hints] : hints_shown)
        for (const char* hint : hints)
            EXPECT_EQ(loaded.hints_seen.count(hint), location < start ? 1u : 0u)
                << hint << " of " << location_name(location);

    if (const char* homes = std::getenv("SUNVALE_LOCATION_HOMES"))
    {
        const std::filesystem::path kept = std::filesystem::path(homes) / location_name(start);
        std::filesystem::remove_all(kept);
        std::filesystem::create_directories(kept);
        std::filesystem::copy(folders.app_data, kept / "data", std::filesystem::copy_options::recursive);
        if (std::filesystem::exists(folders.settings))
            std::filesystem::copy(folders.settings, kept / "config",
                                  std::filesystem::copy_options::recursive);
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, LocationStartSave, testing::Values(2, 3, 4, 5),
                         [](const testing::TestParamInfo<int>& info) { return location_name(info.param); });

} // namespace
} // namespace tavok::sunvale
