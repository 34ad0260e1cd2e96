// The farm shop of location 1 with the tutorial hints on, run by the game on its generated data
// and driven through the window's own mouse messages: the first-seed balloon leaves the empty
// bed in sight, the bed's Plant button opens the seed list under the pointer, and the selling
// balloon stands clear of the Sell panel until its button answers it.
#include "FarmShopProbe.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/hints/ClosableBalloonText.h"
#include "sunvale/items/Product.h"
#include "sunvale/profiles/User.h"
#include "sunvale/shop/ShopRidgeNode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

// Plays the shop with the tutorial hints on.
class HintProbe : public FarmShopProbe
{
public:
    using FarmShopProbe::FarmShopProbe;

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            open_farm_shop([](Game& game) { game.hints().set_enabled(true); }, [] {});
            break;
        case 10:
            look_at_first_seed_balloon();
            press_plant();
            break;
        case 12:
            note(std::string("seed list after Plant: ") +
                 (ridges()->seed_balloon_shown() ? "open" : "closed"));
            move(pointer_ - math::Point2<int>{6, 6});
            break;
        case 13:
            note(std::string("seed list, pointer on it: ") +
                 (ridges()->seed_balloon_shown() ? "open" : "closed"));
            move({400, 100});
            break;
        case 14:
            note(std::string("seed list, pointer off it: ") +
                 (ridges()->seed_balloon_shown() ? "open" : "closed"));
            store_products();
            break;
        case 16:
            look_at_sell_balloon();
            break;
        case 20:
            note(std::string("after its button: ") + (shop().sell_products_balloon() ? "shown" : "gone"));
            note(std::string("answered: ") + (session_.user()->tutorial_shown("sell_prod") ? "yes" : "no"));
            shop().fill();
            note(std::string("after a refresh: ") + (shop().sell_products_balloon() ? "shown" : "gone"));
            break;
        case 22:
            screen_system().pop_all_screens();
            break;
        default:
            break;
        }
    }

private:
    // From the Plant button's click on, a step looks only once the shop has seen the pointer: a
    // busy machine runs several steps before the posted move is handled.
    bool holds() const override { return step_ >= 10 && !pointer_arrived(); }

    void look_at_first_seed_balloon()
    {
        const lumo::Tooltip* balloon = shop().first_vegetation_balloon();
        if (!balloon || !ridges())
        {
            note("no first-seed balloon");
            return;
        }
        for (const auto& node : ridges()->nodes())
            if (node->owned() && node->is_empty())
            {
                // The bed's picture reaches from its top edge down past its hot spot.
                const Box bed{node->top().x() - 30, node->top().y(), 60,
                              node->centre().y() - node->top().y() + ShopRidgeNode::hot_spot_radius};
                note(std::string("first-seed balloon over the empty bed: ") +
                     (box_of(*balloon).overlaps(bed) ? "yes" : "no"));
                return;
            }
        note("no empty bed");
    }

    void press_plant()
    {
        lumo::StringButton* plant = ridges() ? ridges()->buy_veg_button() : nullptr;
        if (!plant || !plant->is_visible())
        {
            note("no Plant button");
            return;
        }
        click(centre_of(*plant));
    }

    void store_products()
    {
        for (int i = 0; i < 2; ++i)
        {
            auto product = std::make_shared<Product>();
            product->load("p_romashka_1");
            game_->add_item(product);
        }
        shop().fill();
    }

    void look_at_sell_balloon()
    {
        lumo::Tooltip* balloon = shop().sell_products_balloon();
        if (!balloon)
        {
            note("no selling balloon");
            return;
        }
        lumo::LumoPropertyHolder panel(
            "root/locations/location_1/shop_control/click_obj_buttons/product_storage/sell_prod",
            lumo::lang_property_manager_id);
        const math::Point2<int> at = panel.get_point("position", {0, 0});
        const math::Dimensions2<int> size = panel.get_dimensions("dimensions", {0, 0});
        note(std::string("selling balloon over the Sell panel: ") +
             (box_of(*balloon).overlaps({at.x(), at.y(), size.width(), size.height()}) ? "yes" : "no"));
        auto* content = dynamic_cast<ClosableBalloonText*>(balloon->content().get());
        if (!content)
        {
            note("selling balloon without a button");
            return;
        }
        click(centre_of(content->close_button()));
    }
};

// Opens the shop as the player meets it after a day that won a medal, with goods in store and
// the selling hint not yet answered: the medal comes alone, the balloon after it.
class MedalProbe : public FarmShopProbe
{
public:
    using FarmShopProbe::FarmShopProbe;

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            open_farm_shop(
                [](Game& game)
                {
                    game.hints().set_enabled(true);
                    for (int i = 0; i < 2; ++i)
                    {
                        auto product = std::make_shared<Product>();
                        product->load("p_romashka_1");
                        game.add_item(product);
                    }
                    game.push_gained_medal("bug_kill");
                },
                [] {});
            break;
        case 30:
            note(std::string("medal on top: ") +
                 (dynamic_cast<GainMedalScreen*>(screen_system().top_screen()) ? "yes" : "no"));
            note_balloon("while the medal shows");
            post(platform::msg::WM_KEYDOWN, 27, {0, 0}); // Escape closes the medal
            break;
        case 60:
            note(std::string("medal on top: ") +
                 (dynamic_cast<GainMedalScreen*>(screen_system().top_screen()) ? "yes" : "no"));
            note_balloon("after the medal");
            break;
        case 62:
            screen_system().pop_all_screens();
            break;
        default:
            break;
        }
    }

private:
    void note_balloon(const std::string& when)
    {
        const lumo::Tooltip* balloon = shop().sell_products_balloon();
        note("selling balloon " + when + ": " + (balloon && balloon->is_visible() ? "shown" : "hidden"));
    }
};

using ShopHintsRun = game_shots::GameShotFixture;

TEST_F(ShopHintsRun, TheFarmShopsHintsLeaveWhatTheyTalkAboutInSightAndAnswerTheirButtons)
{
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<HintProbe>(notes), 0);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "first-seed balloon over the empty bed: no", "seed list after Plant: open",
                         "seed list, pointer on it: open", "seed list, pointer off it: closed",
                         "selling balloon over the Sell panel: no", "after its button: gone", "answered: yes",
                         "after a refresh: gone"}));
}

TEST_F(ShopHintsRun, AMedalOverTheShopComesAloneAndTheSellingHintAfterIt)
{
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<MedalProbe>(notes), 0);
    EXPECT_EQ(notes,
              (std::vector<std::string>{"medal on top: yes", "selling balloon while the medal shows: hidden",
                                        "medal on top: no", "selling balloon after the medal: shown"}));
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
