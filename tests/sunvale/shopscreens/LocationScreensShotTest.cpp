// Each location's first-visit comic and its farm shop with every offer on, drawn by the game on its
// generated data: each frame is saved as a screenshot and compared with its reference picture.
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

std::string location_name(int n)
{
    return "location_" + std::to_string(n);
}

// Opens, for each location in turn, the comic a first visit shows and the farm shop with every
// offer its data makes (the well, each storage's next unit, the beds, the seeds and every
// power-up), and shoots each once it has settled. The hints are off: they would come over what
// the shots are for.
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
        // Each location takes two screens in turn: its comic, then its shop.
        const int turn = steps_ / settle_steps - 1;
        const int location = turn / 2 + 1;
        if (turn > 0)
            shoot_and_close((turn - 1) % 2 == 0 ? "comic_" + location_name((turn - 1) / 2 + 1)
                                                : "farm_shop_" + location_name((turn - 1) / 2 + 1));
        if (location > location_count)
        {
            comic_.reset();
            screen_system().pop_all_screens();
            return;
        }
        if (turn % 2 == 0)
            open_comic(location);
        else
            open_shop(location);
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
};

using LocationScreenShots = game_shots::GameShotFixture;

TEST_F(LocationScreenShots, EachLocationsComicAndFullShopLookLikeTheirReferences)
{
    std::vector<std::string> names;
    for (int n = 1; n <= location_count; ++n)
    {
        names.push_back("comic_" + location_name(n));
        names.push_back("farm_shop_" + location_name(n));
    }
    shoot_and_compare<LocationShotProbe>(names, "locations");
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
