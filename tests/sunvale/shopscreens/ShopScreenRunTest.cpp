// The farm shop of location 1 run by the game on its generated data: the story's signpost that a
// mark sets while the shop is open stands in the shop's picture from the next step on, and the
// ridge editor shows the location's beds while the shop is on top.
#include "FarmShopProbe.h"
#include "sunvale/bouquetscreen/BouquetsScreen.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/MarksObstacleObject.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Water.h"
#include "sunvale/plants/RidgeRectangleHolder.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/MemoryImage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

class MarksProbe : public FarmShopProbe
{
public:
    using FarmShopProbe::FarmShopProbe;

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            open_farm_shop([](Game& game) { game.hints().set_enabled(false); }, [] {});
            break;
        case 10:
            before_ = game_shots::shoot_window(*session_.app());
            look("before the mark");
            game_->set_mark("shop_well");
            break;
        case 12:
            look("after the mark");
            break;
        case 14:
            screen_system().pop_all_screens();
            break;
        default:
            break;
        }
    }

private:
    // The window's pixel format rounds a channel by a step or two.
    static bool alike(uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 4)
                return false;
        return true;
    }

    // Which entry stands, and how much of its picture the window shows where it stands.
    void look(const std::string& when)
    {
        const MarksObstacleObject& marks = game_->current_farm()->marks_obstacle();
        std::string seen = "none";
        if (marks.current() > 0 && marks.image())
        {
            const Zest::Image& picture = *marks.image();
            Zest::MemoryImage alone;
            alone.Create(picture.GetWidth(), picture.GetHeight());
            alone.ClearBits();
            Zest::Graphics graphics(&alone);
            graphics.DrawImage(marks.image(), 0, 0);
            const game_shots::Shot window = game_shots::shoot_window(*session_.app());
            const math::Point2<int> at = shop().absolute_position() + marks.current_position();
            int opaque = 0;
            int shown = 0;
            int changed = 0;
            for (int y = 0; y < alone.GetHeight(); ++y)
                for (int x = 0; x < alone.GetWidth(); ++x)
                {
                    const uint32_t pixel = alone.GetBits()[y * alone.GetWidth() + x];
                    const int wx = at.x() + x;
                    const int wy = at.y() + y;
                    if (pixel >> 24 != 0xFF || wx < 0 || wy < 0 || wx >= 800 || wy >= 600)
                        continue;
                    ++opaque;
                    const std::size_t i = static_cast<std::size_t>(wy * 800 + wx);
                    shown += alike(window[i], pixel);
                    changed += window[i] != before_[i];
                }
            seen = opaque > 0 && shown * 10 >= opaque * 9 && changed * 2 >= opaque ? "drawn" : "not drawn";
        }
        note(when + ": entry " + std::to_string(marks.current()) + ", " + seen);
    }

    game_shots::Shot before_;
};

// Notes whether the ridge editor shows a bed of location 1 while the shop is on top and after
// it closed.
class RidgeEditorProbe : public FarmShopProbe
{
public:
    using FarmShopProbe::FarmShopProbe;

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            open_farm_shop({}, [] {});
            break;
        case 10:
            look("the shop on top");
            shop_->close_to_town();
            break;
        case 14:
            look("the shop closed");
            screen_system().pop_all_screens();
            break;
        default:
            break;
        }
    }

private:
    void look(const std::string& when)
    {
        RidgeRectangleHolder bed("root/locations/location_1/farm/ridges/at_start/ridge_1", {0, 0}, {0, 0},
                                 "location_1");
        note(when + ": " + (bed.is_shown() ? "shown" : "hidden"));
    }
};

// Opens the bouquets screen as the shop's Sell panel does, and there the statistics panel's view
// button, as on the farm shop. The tutorial hints are off: the bouquets screen's own would come
// over it.
class BouquetsLevelUpProbe : public FarmShopProbe
{
public:
    using FarmShopProbe::FarmShopProbe;

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            open_farm_shop([](Game& game) { game.hints().set_enabled(false); }, [] {});
            break;
        case 10:
            shop().open_bouquets();
            break;
        case 20:
            bouquets_ = dynamic_cast<BouquetsScreen*>(screen_system().top_screen());
            note(bouquets_ ? "bouquets on top" : "no bouquets screen");
            if (bouquets_)
                bouquets_->stat_panel().open_level_up();
            break;
        case 30:
            note(dynamic_cast<LevelUpScreen*>(screen_system().top_screen()) ? "skills on top" : "no skills");
            screen_system().pop_all_screens();
            break;
        default:
            break;
        }
    }

private:
    BouquetsScreen* bouquets_ = nullptr;
};

// Opens the shop with the water hint due for a profile that has met the water seller: once with
// the barrels full, when the Water panel is not there to point at, and once with a barrel's worth
// drunk.
class WaterBalloonProbe : public FarmShopProbe
{
public:
    WaterBalloonProbe(GameSession& session, std::vector<std::string>& notes, int drunk)
        : FarmShopProbe(session, notes), drunk_(drunk)
    {
    }

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            open_farm_shop(
                [this](Game& game)
                {
                    game.current_farm()->set_buy_water_enabled(true);
                    session_.user()->mark_tutorial_shown("can_buy_water");
                    const Water sample;
                    if (InventoryGroup* water = game.inventory_for(&sample)->group("water"))
                        water->remove(&sample, drunk_);
                    game.purge_inventories();
                },
                [] {});
            break;
        case 10:
            note(shop().buy_water_balloon() ? "balloon" : "no balloon");
            screen_system().pop_all_screens();
            break;
        default:
            break;
        }
    }

private:
    int drunk_;
};

using ShopScreenRun = game_shots::GameShotFixture;

TEST_F(ShopScreenRun, AStoryMarkSetInTheOpenShopShowsItsPictureThere)
{
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<MarksProbe>(notes), 0);
    EXPECT_EQ(notes,
              (std::vector<std::string>{"before the mark: entry 0, none", "after the mark: entry 1, drawn"}));
}

TEST_F(ShopScreenRun, TheRidgeEditorShowsTheBedsWhileTheShopIsOnTop)
{
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<RidgeEditorProbe>(notes), 0);
    EXPECT_EQ(notes, (std::vector<std::string>{"the shop on top: shown", "the shop closed: hidden"}));
}

TEST_F(ShopScreenRun, TheBouquetsScreensPanelOpensTheSkillsAsTheShopsDoes)
{
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<BouquetsLevelUpProbe>(notes), 0);
    EXPECT_EQ(notes, (std::vector<std::string>{"bouquets on top", "skills on top"}));
}

TEST_F(ShopScreenRun, TheWaterBalloonShowsOnlyWithTheWaterPanel)
{
    for (const auto& [drunk, seen] : {std::pair(0, "no balloon"), std::pair(1, "balloon")})
    {
        SCOPED_TRACE(drunk);
        std::vector<std::string> notes;
        ASSERT_EQ(run_with_probe<WaterBalloonProbe>(notes, drunk), 0);
        EXPECT_EQ(notes, std::vector<std::string>{seen});
    }
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
