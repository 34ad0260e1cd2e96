// The bouquets screen on the generated data and location 1's orders, opened as the farm shop opens
// it: the tutorial's start, then a bouquet filled by the bouquet level and a flower dragged by
// hand; the last frame is compared with its reference picture, within a tolerance.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/StringSpot.h"
#include "platform/window/MessageIds.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquets/BouquetItem.h"
#include "sunvale/bouquets/BouquetItems.h"
#include "sunvale/bouquets/ProductBouquetItem.h"
#include "sunvale/bouquetscreen/BouquetsScreen.h"
#include "sunvale/bouquetscreen/BouquetsScreenOpener.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/GameMain.h"
#include "tavok/random/Random.h"
#include "zest/app/AppTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <string_view>

namespace tavok::sunvale::bouquetscreen_test
{
namespace
{

// What the probe saw on its way, checked after the run.
struct BouquetsRun
{
    std::map<std::string, game_shots::Shot> shots;
    int tutorial_flowers = 0;
    bool tutorial_filter_is_daisy = false;
    int bouquet_level = -1;
    int money_before = 0;
    int money_after_fill = 0;
    int bouquet_medal_count = -1;
    bool tulip_in_order = false;
    int tulips_left = -1;
    math::Point2<int> label_offset{0, 0};
    std::wstring label_text;
    std::wstring expected_label;
    bool medal_screen_at_last_level = true;
    unsigned game_win_level = 0;
    bool medal_shown = false;
    int medal_stale_pixels = -1;
};

// Stands for the farm shop: starts a game on location 1's farm with a few flowers, opens the
// bouquets screen with the tutorial on, then again through the shop's opener with hints off, and
// plays it.
class BouquetsProbe : public lumo::BasicScreen
{
public:
    BouquetsProbe(GameSession& session, BouquetsRun& run)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), run_(run)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        // The shot waits for the sparks of the goods just taken.
        if (steps_ == 169 && screen_ && game_shots::sparks_live(screen_->stat_panel()))
            return;
        switch (++steps_)
        {
        case 1:
            build();
            tutorial();
            break;
        case 3:
            game_->hints().set_enabled(false);
            opener_ = make_bouquets_opener(session_);
            opener_();
            break;
        case 40:
            screen_ = dynamic_cast<BouquetsScreen*>(screen_system().top_screen());
            if (!screen_)
            {
                screen_system().pop_screen();
                break;
            }
            run_.money_before = game_->money();
            note_price_label();
            farm_->auto_bouquet_level().add_points(24);
            run_.bouquet_level = farm_->auto_bouquet_level().level();
            press(farm_->bouquet(0).place_position(0));
            break;
        case 160:
            run_.money_after_fill = game_->money();
            if (auto medal = find_medal(session_.user()->medals(), BouqetMedal::key()))
                run_.bouquet_medal_count = dynamic_cast<BouqetMedal&>(*medal).count();
            drag_tulip();
            break;
        case 170:
            // The balloon by Back comes some seconds after the last press, and the wait for the
            // sparks lasts as long as the machine takes to draw them: a press on the title starts
            // its seconds afresh, so the shot does not hang on the machine's speed.
            press({400, 18});
            shoot("bouquets");
            // A medal at its last level queued again is not raised past it, nor shown.
            medal("game_win").raise_level();
            game_->push_gained_medal("game_win");
            break;
        case 171:
            run_.medal_screen_at_last_level = screen_->medal_screen() != nullptr;
            run_.game_win_level = medal("game_win").level();
            // A medal gained while the flower shop is open is shown over it.
            game_->push_gained_medal("bug_kill");
            break;
        default:
            wait_for_medal();
            break;
        }
    }

private:
    void build()
    {
        farm_ = game_shots::start_location_1_farm(session_);
        game_ = session_.game();
        for (const char* name : {"p_romashka_1", "p_romashka_1", "p_tulip_1", "p_tulip_1", "p_sunflower_1"})
        {
            auto product = std::make_shared<Product>();
            product->load(name);
            game_->add_item(product);
        }
    }

    // A fresh profile on location 1 with hints on gets the tutorial's daisies on top of its own, and
    // may lift only one.
    void tutorial()
    {
        // The flowers keep the basket places they get here.
        tavok::srand(11);
        BouquetsScreen screen(session_);
        auto daisy = std::make_shared<Product>();
        daisy->load("p_romashka_1");
        run_.tutorial_flowers = game_->inventory_for(daisy.get())->count(daisy.get());
        const auto* filter = dynamic_cast<const ProductBouquetItem*>(screen.bouquet_items().pick_filter());
        run_.tutorial_filter_is_daisy =
            filter && std::string_view(filter->product()->name()) == "p_romashka_1";
        // Played through elsewhere; the next opening goes without it.
        for (const char* flag : {"bouquets", "full_bouquet", "bouquet_sell_showed"})
            session_.user()->mark_tutorial_shown(flag);
    }

    Medal& medal(const std::string& key) { return *find_medal(session_.user()->medals(), key); }

    void note_price_label()
    {
        Bouquet& order = farm_->bouquet(0);
        if (const lumo::StringSpot* label = screen_->price_label(&order))
        {
            run_.label_offset = {label->position().x() - order.position().x(),
                                 label->position().y() - order.position().y()};
            run_.label_text = label->text();
        }
        const float sell_goods = game_->skills().value("sell_goods");
        run_.expected_label =
            std::to_wstring(static_cast<int>(static_cast<float>(order.price()) * sell_goods + 0.5f));
    }

    void drag_tulip()
    {
        const BouquetItems& items = screen_->bouquet_items();
        for (const auto& item : items.items())
        {
            const auto* flower = dynamic_cast<const ProductBouquetItem*>(item.get());
            if (!flower || std::string_view(flower->product()->name()) != "p_tulip_1")
                continue;
            const math::Point2<int> from = flower->point();
            const math::Point2<int> target = farm_->bouquet(1).place_position(1);
            move(from);
            input(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON, from);
            move({target.x() + 40, target.y() + 40});
            move({target.x() + 3, target.y() + 2});
            input(platform::msg::WM_LBUTTONUP, 0, target);
            break;
        }
        run_.tulip_in_order = farm_->bouquet(1).flower(1) != nullptr;
        auto tulip = std::make_shared<Product>();
        tulip->load("p_tulip_1");
        run_.tulips_left = game_->inventory_for(tulip.get())->count(tulip.get());
    }

    void input(uint32_t message, uint32_t keys, const math::Point2<int>& at)
    {
        const auto point = static_cast<int32_t>(uint32_t(at.y()) << 16 | uint32_t(at.x()));
        session_.app()->screen_system().input(message, keys, point);
    }
    void move(const math::Point2<int>& at) { input(platform::msg::WM_MOUSEMOVE, 0, at); }
    void press(const math::Point2<int>& at)
    {
        move(at);
        input(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON, at);
        input(platform::msg::WM_LBUTTONUP, 0, at);
    }
    void shoot(const std::string& name) { run_.shots[name] = game_shots::shoot_window(*session_.app()); }

    // Some steps after the medal's text stands still, and once a frame is drawn after them (a busy
    // machine runs several steps before it draws), the frame the loop drew is shot and compared
    // with the whole tree; then the medal and the flower shop close.
    void wait_for_medal()
    {
        if (steps_ <= 171 || closing_)
            return;
        const auto* medal = screen_ ? screen_->medal_screen() : nullptr;
        const int32_t drawn = session_.app()->frame.drawCount.load();
        if (medal && !medal->in_motion() && !game_shots::sparks_live(screen_->stat_panel()) &&
            ++landed_steps_ == 4)
            landed_at_ = drawn;
        if (landed_steps_ > 4 && (drawn > landed_at_ + 1 || landed_steps_ > 500))
        {
            run_.medal_shown = true;
            run_.medal_stale_pixels = game_shots::stale_pixels(*session_.app());
            run_.shots["medal"] = game_shots::shoot_frame(*session_.app());
            close();
        }
        else if (steps_ > 1500)
            close();
    }

    void close()
    {
        closing_ = true;
        screen_system().pop_all_screens();
    }

    GameSession& session_;
    BouquetsRun& run_;
    int steps_ = 0;
    Game* game_ = nullptr;
    Farm* farm_ = nullptr;
    std::function<void()> opener_;
    BouquetsScreen* screen_ = nullptr;
    int landed_steps_ = 0;
    int32_t landed_at_ = 0;
    bool closing_ = false;
};

class BouquetsScreenShot : public game_shots::GameShotFixture
{
protected:
    BouquetsScreenShot() : GameShotFixture("sunvale_bouquets_shot") {}
};

TEST_F(BouquetsScreenShot, TheScreenFillsSellsAndLooksLikeItsReference)
{
    ASSERT_TRUE(std::filesystem::exists("xml/en/skin_en.xml")) << "the generated data is missing";
    BouquetsRun run;
    const auto push_probe = [&](GameSession& session) -> std::unique_ptr<screens::Screen>
    {
        auto probe = std::make_unique<BouquetsProbe>(session, run);
        session.app()->screen_system().push_screen(probe.get());
        return probe;
    };
    const int status = game_main(app_test::FakeServices(home), push_probe);
    for (const auto& box : boxes.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    ASSERT_EQ(status, 0);

    EXPECT_EQ(run.tutorial_flowers, 5) << "the tutorial brings the three daisies it puts in";
    EXPECT_TRUE(run.tutorial_filter_is_daisy);
    EXPECT_EQ(run.bouquet_level, 2) << "location 1's levels";
    EXPECT_GT(run.money_after_fill, run.money_before) << "the order the bouquet level filled was sold";
    EXPECT_EQ(run.bouquet_medal_count, 1) << "one bouquet counted once";
    EXPECT_TRUE(run.tulip_in_order);
    EXPECT_EQ(run.tulips_left, 1) << "the tulip in the order left the storage";
    EXPECT_EQ(run.label_offset, (math::Point2<int>{0, -8}));
    EXPECT_EQ(run.label_text, run.expected_label) << "a new player's price, without the difficulty";
    EXPECT_FALSE(run.medal_screen_at_last_level);
    EXPECT_EQ(run.game_win_level, 1u);
    EXPECT_TRUE(run.medal_shown) << "a medal gained in the flower shop is shown over it";
    EXPECT_EQ(run.medal_stale_pixels, 0) << "the medal's frame is the flower shop dimmed under the medal";
    game_shots::save_and_compare(run.shots, {"bouquets", "medal"}, "bouquetscreen_", "bouquetscreen");
}

} // namespace
} // namespace tavok::sunvale::bouquetscreen_test
