// The farm shop of location 1 with the tutorial hints on, run by the game on its generated data
// and driven through the window's own mouse messages: the first-seed balloon leaves the empty
// bed in sight, the bed's Plant button opens the seed list under the pointer, and the selling
// balloon stands clear of the Sell panel until its button answers it.
#include "../GameShots.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/window/MessageIds.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/hints/ClosableBalloonText.h"
#include "sunvale/items/Product.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/GameMain.h"
#include "sunvale/shop/RidgesShopItem.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopRidgeNode.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "zest/app/AppTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

struct Box
{
    int x, y, width, height;
    bool contains(const math::Point2<int>& p) const
    {
        return p.x() >= x && p.x() < x + width && p.y() >= y && p.y() < y + height;
    }
    bool overlaps(const Box& other) const
    {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};

Box box_of(const lumo::Control& control)
{
    const math::Point2<int> at = control.absolute_position();
    return {at.x(), at.y(), control.dimensions().width(), control.dimensions().height()};
}

math::Point2<int> centre_of(const lumo::Control& control)
{
    const Box box = box_of(control);
    return {box.x + box.width / 2, box.y + box.height / 2};
}

// Stands for the town screen: opens the farm shop over itself and plays it step by step with the
// window's mouse messages, noting what the player would see.
class HintProbe : public lumo::BasicScreen
{
public:
    HintProbe(GameSession& session, std::vector<std::string>& notes)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), notes_(notes)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (steps_ > 1 && !game_)
            return;
        switch (++steps_)
        {
        case 1:
            build();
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
    void note(const std::string& text) { notes_.push_back(text); }
    ShopControl& shop() const { return shop_->shop_control(); }
    RidgesShopItem* ridges() const
    {
        for (const auto& item : shop().items())
            if (auto* found = dynamic_cast<RidgesShopItem*>(item.get()))
                return found;
        return nullptr;
    }

    void build()
    {
        lumo::skin()->load_resources("Common");
        lumo::skin()->load_resources("location_1");
        session_.start(session_.users().create_user("Ann"));
        session_.saved_games()->new_game("adventure");
        game_ = session_.game();
        if (!game_)
        {
            note("no game");
            screen_system().pop_screen();
            return;
        }
        // As the game's starter does: the profile's hint flags are reached through the session.
        game_->set_session(&session_);
        game_->hints().set_enabled(true);
        game_->set_location("location_1");
        game_->open_location("location_1");
        game_->farm("location_1");
        shop_ = std::make_unique<ShopScreenFarm>(session_, [] {});
        screen_system().push_modal_screen(shop_.get());
    }

    void move(const math::Point2<int>& p)
    {
        pointer_ = p;
        session_.app()->screen_system().input(platform::msg::WM_MOUSEMOVE, 0,
                                              static_cast<int32_t>(uint32_t(p.y()) << 16 | uint32_t(p.x())));
    }
    void click(const math::Point2<int>& p)
    {
        using namespace platform::msg;
        move(p);
        const auto at = static_cast<int32_t>(uint32_t(p.y()) << 16 | uint32_t(p.x()));
        session_.app()->screen_system().input(WM_LBUTTONDOWN, MK_LBUTTON, at);
        session_.app()->screen_system().input(WM_LBUTTONUP, 0, at);
    }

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

    GameSession& session_;
    std::vector<std::string>& notes_;
    int steps_ = 0;
    Game* game_ = nullptr;
    std::unique_ptr<ShopScreenFarm> shop_;
    math::Point2<int> pointer_{0, 0};
};

class ShopHintsRun : public game_shots::GameShotFixture
{
protected:
    ShopHintsRun() : GameShotFixture("sunvale_shop_hints") {}
};

TEST_F(ShopHintsRun, TheFarmShopsHintsLeaveWhatTheyTalkAboutInSightAndAnswerTheirButtons)
{
    ASSERT_TRUE(std::filesystem::exists("xml/en/skin_en.xml")) << "the generated data is missing";
    std::vector<std::string> notes;
    const auto push_probe = [&](GameSession& session) -> std::unique_ptr<screens::Screen>
    {
        auto probe = std::make_unique<HintProbe>(session, notes);
        session.app()->screen_system().push_screen(probe.get());
        return probe;
    };
    ASSERT_EQ(game_main(app_test::FakeServices(home), push_probe), 0);
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "first-seed balloon over the empty bed: no", "seed list after Plant: open",
                         "seed list, pointer on it: open", "seed list, pointer off it: closed",
                         "selling balloon over the Sell panel: no", "after its button: gone", "answered: yes",
                         "after a refresh: gone"}));
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
