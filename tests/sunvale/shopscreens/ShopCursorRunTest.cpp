// The farm shop of location 1 run by the game on its generated data with the drawn cursor on, the
// pointer moved by the window's own mouse messages: the cursor the game shows over a bed that can
// take a seed, over a plant that can be sold, over a button and over nothing.
#include "FarmShopProbe.h"
#include "lumo/buttons/StringButton.h"
#include "sunvale/cursor/CursorManager.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/FillProgressImage.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/items/Water.h"
#include "sunvale/settings/UserSettings.h"
#include "sunvale/shop/BuyVegetationControl.h"
#include "sunvale/shop/ShopButtonCtrl.h"
#include "sunvale/shop/ShopRidgeNode.h"
#include "sunvale/shop/WaterStorageShopItem.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

class CursorProbe : public FarmShopProbe
{
public:
    using FarmShopProbe::FarmShopProbe;

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            set_custom_cursor(true);
            session_.app()->apply_custom_cursor();
            // No tutorial comes over the shop.
            open_farm_shop([](Game& game) { game.hints().set_enabled(false); }, [] {});
            break;
        case 4:
            move(nowhere);
            break;
        case 6:
            look("nothing");
            move(start_day_point());
            break;
        case 8:
            look("the Start day button");
            move(bed_point(false));
            break;
        case 10:
            look("an empty bed");
            move(plant_button_point());
            break;
        case 12:
            look("its Plant button");
            move(bed_point(false));
            break;
        case 13:
            // The framework's plain cursor of the button left came up: the next move mends it.
            move(bed_point(false, 1));
            break;
        case 14:
            look("the bed again");
            // As the screen does when it comes back on top.
            shop().fill();
            move(nowhere);
            break;
        case 16:
            look("nothing after a refresh");
            click(plant_button_point());
            break;
        case 18:
            plant_first_seed();
            move(nowhere);
            break;
        case 20:
            move(bed_point(true));
            break;
        case 22:
            look("a plant for sale");
            move(nowhere);
            break;
        case 24:
            look("nothing again");
            pour_away_water();
            move(barrel_point());
            break;
        case 26:
            look("a barrel with room for water");
            // The story stops the water trade on this farm; the screen refills the shop.
            game_->current_farm()->set_buy_water_enabled(false);
            shop().fill();
            move(nowhere);
            break;
        case 28:
            move(barrel_point());
            break;
        case 30:
            look("a barrel while no water is sold");
            screen_system().pop_all_screens();
            break;
        default:
            break;
        }
    }

private:
    // The play waits for the pointer to arrive, and for a button set that glides to the bed
    // under it by fading out and in again to stand.
    bool holds() const override
    {
        if (step_ > 1 && !pointer_arrived())
            return true;
        if (ridges())
            for (const ShopButtonCtrl* set :
                 {ridges()->buy_veg_set(), ridges()->sell_veg_set(), ridges()->buy_ridge_set()})
                if (set && set->is_fading())
                    return true;
        return false;
    }

    void look(const std::string& over)
    {
        // As the next frame does before it is shown: a busy machine may have skipped the last.
        CursorManager& cursor = session_.app()->cursor_manager();
        Zest::MemoryImage frame;
        frame.Create(8, 8);
        Zest::Graphics graphics(&frame);
        cursor.draw(graphics);
        note(over + ": " + cursor_kind_name(cursor.cursor()));
    }

    const ShopRidgeNode* first_bed(bool planted) const
    {
        if (ridges())
            for (const auto& node : ridges()->nodes())
                if (node->owned() && !node->is_fixed() && (planted ? node->is_planted() : node->is_empty()))
                    return node.get();
        return nullptr;
    }

    // On the first empty or planted bed's hot spot, clear of the button sets that glide there:
    // the first such point, or the one after the given number of others.
    math::Point2<int> bed_point(bool planted, int skip = 0)
    {
        const ShopRidgeNode* bed = first_bed(planted);
        if (!bed)
            return {0, 0};
        const auto clear = [this](const math::Point2<int>& p)
        {
            for (const ShopButtonCtrl* set :
                 {ridges()->buy_veg_set(), ridges()->sell_veg_set(), ridges()->buy_ridge_set()})
                if (set && set->is_visible() && box_of(*set).contains(p))
                    return false;
            return true;
        };
        constexpr int r = ShopRidgeNode::hot_spot_radius;
        for (int dy = 1 - r; dy < r; ++dy)
            for (int dx = 1 - r; dx < r; ++dx)
            {
                const math::Point2<int> p = bed->centre() + math::Point2<int>{dx, dy};
                if (bed->is_near(p) && clear(p) && skip-- == 0)
                    return p;
            }
        note("no clear point on the bed");
        return bed->centre();
    }

    math::Point2<int> start_day_point() const { return centre_of(shop_->start_day_button()); }

    math::Point2<int> plant_button_point() const
    {
        const lumo::StringButton* plant = ridges() ? ridges()->buy_veg_button() : nullptr;
        return plant ? centre_of(*plant) : math::Point2<int>{0, 0};
    }

    void pour_away_water()
    {
        const Water sample;
        game_->remove_item(&sample, 100);
        game_->purge_inventories();
    }

    math::Point2<int> barrel_point() const
    {
        for (const auto& item : shop().items())
            if (const auto* barrels = dynamic_cast<const WaterStorageShopItem*>(item.get());
                barrels && !barrels->units().empty())
            {
                const FillProgressImage& barrel = *barrels->units().front();
                return barrel.position() +
                       math::Point2<int>{barrel.dimensions().width() / 2, barrel.dimensions().height() / 2};
            }
        return {0, 0};
    }

    // The seed list's first seed goes into the bed; then the farm sells no more seeds and the
    // story lets the player sell plants.
    void plant_first_seed()
    {
        if (!ridges() || !ridges()->seed_list())
        {
            note("no seed list");
            return;
        }
        ridges()->seed_list()->choose(0);
        if (!first_bed(true))
            note("nothing planted");
        const std::vector<std::string> seeds = game_->current_farm()->buy_vegetations();
        for (const std::string& seed : seeds)
            game_->current_farm()->remove_buy_vegetation(seed);
        game_->set_mark("shop_vegetation");
        shop().fill();
    }

    static constexpr math::Point2<int> nowhere{400, 10};
};

using ShopCursorRun = game_shots::GameShotFixture;

TEST_F(ShopCursorRun, TheCursorSaysWhatAPressOnTheShopWouldDo)
{
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<CursorProbe>(notes), 0);
    // A press on the Plant button buys a seed as a press on the bed does.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "nothing: normal", "the Start day button: select", "an empty bed: buy",
                         "its Plant button: buy", "the bed again: buy", "nothing after a refresh: normal",
                         "a plant for sale: sell", "nothing again: normal",
                         "a barrel with room for water: buy", "a barrel while no water is sold: normal"}));
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
