// Each location's first-visit comic, its farm shop with every offer on and its town, drawn by the
// game on its generated data: each frame is saved as a screenshot and compared with its reference
// picture.
#include "../GameShots.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenEffect.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/gamemenu/ComicsScreen.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "sunvale/story/TownScreen.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

constexpr int location_count = 5;
// Steps a screen is given to come up and settle before its shot.
constexpr int settle_steps = 30;
// Each location's comic, farm shop and town.
constexpr int screens_per_location = 3;

std::string location_name(int n)
{
    return "location_" + std::to_string(n);
}

// Opens, for each location in turn, the comic a first visit shows, the farm shop with every
// offer its data makes (the well, each storage's next unit, the beds, the seeds and every
// power-up) and the town, and shoots each once it has settled. The hints are off: they would come
// over what the shots are for.
class LocationShotProbe : public lumo::BasicScreen
{
public:
    LocationShotProbe(GameSession& session, std::map<std::string, game_shots::Shot>& shots)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), shots_(shots)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        // A screen fades in only on drawn frames, which a busy machine skips: the count holds
        // until the comic stands whole.
        const lumo::ScreenEffect* effect = comic_ ? comic_->show_effect() : nullptr;
        if (effect && effect->is_running())
            return;
        if (++steps_ == 1)
            start_game();
        if (!game_ || steps_ % settle_steps != 0)
            return;
        // Each location takes its screens in turn: its comic, its shop, then its town.
        const int turn = steps_ / settle_steps - 1;
        const int location = turn / screens_per_location + 1;
        if (turn > 0)
            shoot_and_close(shot_name(turn - 1));
        if (location > location_count)
        {
            comic_.reset();
            screen_system().pop_all_screens();
            return;
        }
        switch (turn % screens_per_location)
        {
        case 0:
            open_comic(location);
            break;
        case 1:
            open_shop(location);
            break;
        default:
            open_town(location);
            break;
        }
    }

    static std::string shot_name(int turn)
    {
        static const char* const kinds[screens_per_location] = {"comic_", "farm_shop_", "town_"};
        return kinds[turn % screens_per_location] + location_name(turn / screens_per_location + 1);
    }

private:
    void start_game()
    {
        lumo::skin()->load_resources("Common");
        session_.start(session_.users().create_user("Ann"));
        session_.saved_games()->new_game("adventure");
        game_ = session_.game();
        if (!game_)
        {
            screen_system().pop_screen();
            return;
        }
        game_->set_session(&session_);
        game_->hints().set_enabled(false);
        game_->add_money(5000);
    }

    void open_comic(int location)
    {
        comic_ = std::make_unique<ComicsScreen>(session_, location == 1 ? std::string("first_comics")
                                                                        : location_name(location) + "_comix");
        screen_system().push_modal_screen(comic_.get());
    }

    void open_shop(int location)
    {
        // The farm loads its location's pictures.
        const std::string name = location_name(location);
        game_->set_location(name);
        game_->open_location(name);
        game_->farm(name);
        for (const char* mark :
             {"shop_well", "shop_barrel", "shop_box", "shop_ridges", "shop_vegetation", "shop_owl_1",
              "shop_altar_1", "shop_neptun_1", "shop_horn_1", "shop_clock_1", "first_vegetation"})
            game_->set_mark(mark);
        shop_ = std::make_unique<ShopScreenFarm>(session_, [] {});
        screen_system().push_modal_screen(shop_.get());
    }

    // As the map enters it, once the farm shop has shown the location's farm.
    void open_town(int location)
    {
        game_->set_location(location_name(location));
        game_->clear_new_location_opened();
        game_->enter_town();
        town_ = std::make_unique<TownScreen>(
            session_, [] {}, [] {});
        screen_system().push_modal_screen(town_.get());
    }

    void shoot_and_close(const std::string& name)
    {
        shots_[name] = game_shots::shoot_window(*session_.app());
        screen_system().pop_screen();
    }

    GameSession& session_;
    std::map<std::string, game_shots::Shot>& shots_;
    Game* game_ = nullptr;
    int steps_ = 0;
    std::unique_ptr<ComicsScreen> comic_;
    std::unique_ptr<ShopScreenFarm> shop_;
    std::unique_ptr<TownScreen> town_;
};

using LocationScreenShots = game_shots::GameShotFixture;

TEST_F(LocationScreenShots, EachLocationsComicFullShopAndTownLookLikeTheirReferences)
{
    std::vector<std::string> names;
    for (int turn = 0; turn < location_count * screens_per_location; ++turn)
        names.push_back(LocationShotProbe::shot_name(turn));
    shoot_and_compare<LocationShotProbe>(names, "locations");
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
