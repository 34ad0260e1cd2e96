// The farm's signs on the generated data, in every location: with no water and every box full
// the farm screen puts up both signs, each with its board, inside the window and clear of the
// statistics panel and the clock at the top of the screen.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/farmscreens/StorageFullSignControl.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/questscreens/ItemStatControl.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tavok::sunvale::farm_signs_place_test
{
namespace
{

struct SignBox
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const SignBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

SignBox box_of(const lumo::Control& control)
{
    const math::Point2<int> at = control.absolute_position();
    return {at.x(), at.y(), at.x() + control.dimensions().width(), at.y() + control.dimensions().height()};
}

// Each location's farm in turn with its water gone and its boxes full; every location checked is
// noted, and every fault is told by location and sign.
class FarmSignsProbe : public lumo::BasicScreen
{
public:
    FarmSignsProbe(GameSession& session, std::vector<std::string>& checked, std::vector<std::string>& faults)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), checked_(checked),
          faults_(faults)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        screens::Screen* top = screen_system().top_screen();
        if (auto* tutorial = dynamic_cast<TutorialScreen*>(top))
        {
            // The first farm's hints: the player reads and closes them.
            tutorial->request_close();
            return;
        }
        if (top == this)
        {
            // Pops wait for the next frame: the farm screen is gone once the probe is on top.
            screen_.reset();
            if (location_ > 5)
                screen_system().pop_all_screens();
            else
                open(location_);
            steps_ = 0;
            return;
        }
        if (top != screen_.get() || ++steps_ < 10)
            return;
        check();
        ++location_;
        screen_system().pop_screen();
    }

private:
    void open(int n)
    {
        const std::string location = "location_" + std::to_string(n);
        if (n == 1)
            game_shots::start_location_1_farm(session_);
        Game* game = session_.game();
        game->set_location(location);
        game->open_location(location);
        Farm* farm = game->enter_farm().get();
        farm->prepare_day();
        game->remove_item(std::make_shared<Water>().get(), 1000);
        game->purge_inventories();
        for (int i = 0; i < farm->product_capacity(); ++i)
        {
            auto product = std::make_shared<Product>();
            product->load("p_romashka_1");
            game->add_item(product);
        }
        screen_ = std::make_unique<GameScreen>(session_);
        screen_system().push_modal_screen(screen_.get());
    }

    void check()
    {
        const std::string where = "location_" + std::to_string(location_);
        checked_.push_back(where);
        const SignBox panel = box_of(screen_->stat_panel());
        const SignBox clock{696, 6, 796, 102};
        const std::pair<const char*, StorageFullSignControl*> signs[] = {
            {"the storage-full sign", screen_->storage_full_sign()},
            {"the no-water sign", screen_->no_water_sign()}};
        for (const auto& [name, sign] : signs)
        {
            const std::string what = where + ": " + name;
            if (!sign)
            {
                faults_.push_back(what + " is not shown");
                continue;
            }
            const SignBox box = box_of(*sign);
            if (box.x1 <= box.x0 || box.y1 <= box.y0)
                faults_.push_back(what + " has no board");
            if (box.x0 < 0 || box.y0 < 0 || box.x1 > 800 || box.y1 > 600)
                faults_.push_back(what + " leaves the window");
            if (box.overlaps(panel))
                faults_.push_back(what + " lies under the statistics panel");
            if (box.overlaps(clock))
                faults_.push_back(what + " lies under the clock");
        }
    }

    GameSession& session_;
    std::vector<std::string>& checked_;
    std::vector<std::string>& faults_;
    std::unique_ptr<GameScreen> screen_;
    int location_ = 1;
    int steps_ = 0;
};

using FarmSignsPlace = game_shots::GameShotFixture;

TEST_F(FarmSignsPlace, EveryLocationsSignsStandWithTheirBoardsClearOfTheTopPanels)
{
    std::vector<std::string> checked;
    std::vector<std::string> faults;
    ASSERT_EQ(run_with_probe<FarmSignsProbe>(checked, faults), 0);
    EXPECT_EQ(checked, (std::vector<std::string>{"location_1", "location_2", "location_3", "location_4",
                                                 "location_5"}));
    EXPECT_EQ(faults, std::vector<std::string>{});
}

} // namespace
} // namespace tavok::sunvale::farm_signs_place_test
