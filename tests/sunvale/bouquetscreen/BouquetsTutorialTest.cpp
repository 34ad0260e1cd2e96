// The bouquets tutorial as a new player meets it: location 1, hints on, the screen opened by the
// farm shop's storage with the shop's sell panel. The player closes each hint and does what the
// balloon asks, flower after flower, until the first bouquet is sold.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenEffect.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/text/StringSpot.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/window/MessageIds.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquets/BouquetItem.h"
#include "sunvale/bouquets/BouquetItems.h"
#include "sunvale/bouquets/ProductBouquetItem.h"
#include "sunvale/bouquetscreen/BouquetsScreen.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/HintBalloon.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shopscreens/SellProductsControl.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Image.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace tavok::sunvale::bouquetscreen_test
{
namespace
{

struct Box
{
    int x0, y0, x1, y1;
    bool overlaps(const Box& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
};

// What the player met on the way.
struct TutorialRun
{
    // Camomiles the player gathered before the screen opened, and the seed that lays the basket out.
    int camomiles_gathered = 0;
    uint32_t seed = 1;
    int camomiles_after = -1;
    // The balloon a press on the sleeping panel's Sell button brought, by its text's name.
    std::string sell_press_answer;
    // Each hint with the number of flowers the player had put into the order when it showed.
    std::vector<std::pair<std::string, int>> hints;
    int flowers_placed = 0;
    int balloons_over_their_flower = 0;
    // Balloons over another flower or place, and balloons not beside what they mean.
    int balloons_over_others = 0;
    std::string first_over_others;
    int balloons_away = 0;
    // Balloons asking to take a flower beside another basket flower than the one that may be
    // taken, or beside none: the player takes the flower the balloon stands at.
    int balloons_beside_another = 0;
    std::string first_beside_another;
    int balloons_seen = 0;
    bool panel_listed_camomiles = false;
    bool panel_enabled_during_tutorial = false;
    bool panel_enabled_after = false;
    // The selling balloon after the tutorial and the first slot's Sell button it is about.
    Box sell_balloon{0, 0, 0, 0};
    Box sell_button{0, 0, 0, 0};
    int money_before = 0;
    int money_after = 0;
    bool finished = false;
};

class TutorialProbe : public lumo::BasicScreen
{
public:
    TutorialProbe(GameSession& session, TutorialRun& run)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), run_(run)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (++frames_ == 1)
        {
            open();
            return;
        }
        if (frames_ > 3000 || run_.finished)
        {
            // The bouquets screen, the shop, then the probe: the game ends.
            screen_system().pop_screen();
            return;
        }
        screens::Screen* top = screen_system().top_screen();
        if (auto* tutorial = dynamic_cast<TutorialScreen*>(top))
        {
            if (tutorial != last_tutorial_ || tutorial->hint() != last_hint_)
            {
                last_tutorial_ = tutorial;
                last_hint_ = tutorial->hint();
                run_.hints.emplace_back(last_hint_, run_.flowers_placed);
                tutorial->request_close();
            }
            return;
        }
        if (auto* bouquets = dynamic_cast<BouquetsScreen*>(top))
            screen_ = bouquets;
        if (!screen_ || top != screen_ || screen_->show_effect()->is_running())
            return;
        // A frame to let the screen show what comes next.
        if (++idle_ < 3)
            return;
        idle_ = 0;
        if (run_.flowers_placed == 3)
        {
            // The selling balloon follows the last hint.
            if (!screen_->sell_balloon() && ++waited_ < 100)
                return;
            look_at_sell_balloon();
            run_.money_after = session_.game()->money();
            run_.panel_enabled_after = screen_->sell_panel()->control().is_enabled();
            run_.camomiles_after = camomiles();
            run_.finished = true;
            return;
        }
        look_at_panel();
        if (run_.flowers_placed == 1 && run_.sell_press_answer.empty())
            press_sell_button();
        place_next_flower();
    }

private:
    void open()
    {
        tavok::srand(run_.seed);
        game_shots::start_location_1_farm(session_);
        for (int i = 0; i < run_.camomiles_gathered; ++i)
        {
            auto camomile = std::make_shared<Product>();
            camomile->load("p_romashka_1");
            session_.game()->add_item(camomile);
        }
        run_.money_before = session_.game()->money();
        shop_ = std::make_unique<ShopScreenFarm>(session_, [] {});
        screen_system().push_modal_screen(shop_.get());
        shop_->shop_control().open_bouquets();
    }

    void look_at_panel()
    {
        auto* panel = dynamic_cast<SellProductsControl*>(&screen_->sell_panel()->control());
        ASSERT_NE(panel, nullptr);
        run_.panel_enabled_during_tutorial |= panel->is_enabled();
        for (const auto& slot : panel->slots())
            if (!slot->products().empty() && slot->products().front()->name() == std::string("p_romashka_1"))
                run_.panel_listed_camomiles = true;
    }

    int camomiles() const
    {
        Product camomile;
        camomile.load("p_romashka_1");
        return session_.game()->inventory_for(&camomile)->count(&camomile);
    }

    void press_sell_button()
    {
        const Box button = first_sell_button();
        const math::Point2<int> at{(button.x0 + button.x1) / 2, (button.y0 + button.y1) / 2};
        move(at);
        input(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON, at);
        input(platform::msg::WM_LBUTTONUP, 0, at);
        const auto* balloon = dynamic_cast<const HintBalloon*>(screen_->sell_later_balloon().get());
        run_.sell_press_answer = balloon ? balloon->name() : "none";
    }

    void look_at_sell_balloon()
    {
        if (const std::shared_ptr<lumo::Tooltip>& balloon = screen_->sell_balloon())
            run_.sell_balloon = box_of(balloon->absolute_position(), balloon->dimensions());
        run_.sell_button = first_sell_button();
    }

    // The first slot's Sell button, where the slot stands; nothing without a slot.
    Box first_sell_button() const
    {
        auto* panel = dynamic_cast<SellProductsControl*>(&screen_->sell_panel()->control());
        if (!panel || panel->slots().empty())
            return {0, 0, 0, 0};
        // The Sell button stands in the slot up to the Sell all button.
        lumo::LumoPropertyHolder sell("root/shop_screen_farm/sell_products/sell",
                                      lumo::lang_property_manager_id);
        lumo::LumoPropertyHolder sell_all("root/shop_screen_farm/sell_products/sell_all",
                                          lumo::lang_property_manager_id);
        const math::Point2<int> slot = panel->slots().front()->absolute_position();
        const math::Point2<int> from = slot + sell.get_point("position", {0, 0});
        return {from.x(), from.y(), slot.x() + sell_all.get_point("position", {0, 0}).x(), from.y() + 22};
    }

    static Box box_of(const math::Point2<int>& at, const math::Dimensions2<int>& size)
    {
        return {at.x(), at.y(), at.x() + size.width(), at.y() + size.height()};
    }

    static Box picture_box(BouquetItem& item, const math::Point2<int>& centre)
    {
        const Zest::Image* picture = item.image();
        const int w = picture ? picture->GetWidth() : 0;
        const int h = picture ? picture->GetHeight() : 0;
        return {centre.x() - w / 2, centre.y() - h / 2, centre.x() + w / 2, centre.y() + h / 2};
    }

    bool covers(const math::Point2<int>& at, const math::Dimensions2<int>& size, const Box& flower) const
    {
        const Box balloon{at.x(), at.y(), at.x() + size.width(), at.y() + size.height()};
        return balloon.overlaps(flower);
    }

    // Every flower of the basket, every place of the orders and every order's price on the screen.
    std::vector<Box> things_to_keep_free() const
    {
        std::vector<Box> things;
        for (const auto& item : screen_->bouquet_items().items())
            things.push_back(picture_box(*item, item->point()));
        Farm& farm = *session_.game()->current_farm();
        for (int j = 0; j < farm.bouquet_count(); ++j)
        {
            Bouquet& order = farm.bouquet(j);
            for (int place = 0; place < order.place_count(); ++place)
                things.push_back(picture_box(*order.place(place), order.place_position(place)));
            if (const lumo::StringSpot* price = screen_->price_label(&order))
                things.push_back(box_of(price->position(), price->text_size()));
        }
        return things;
    }

    void note_balloon(const Box& flower)
    {
        const std::shared_ptr<lumo::Tooltip>& balloon = screen_->drag_balloon();
        if (!balloon)
            return;
        ++run_.balloons_seen;
        if (covers(balloon->absolute_position(), balloon->dimensions(), flower))
            ++run_.balloons_over_their_flower;
        const Box shown = box_of(balloon->absolute_position(), balloon->dimensions());
        for (const Box& thing : things_to_keep_free())
            if (!(thing.x0 == flower.x0 && thing.y0 == flower.y0) && shown.overlaps(thing))
            {
                if (run_.balloons_over_others == 0)
                    run_.first_over_others = "a balloon at " + std::to_string(shown.x0) + ", " +
                                             std::to_string(shown.y0) + " over the box at " +
                                             std::to_string(thing.x0) + ", " + std::to_string(thing.y0);
                ++run_.balloons_over_others;
                break;
            }
        // Beside: a few pixels from the flower's picture, across or along one of its edges.
        const int dx = std::max({0, flower.x0 - shown.x1, shown.x0 - flower.x1});
        const int dy = std::max({0, flower.y0 - shown.y1, shown.y0 - flower.y1});
        if (std::max(dx, dy) > 4)
            ++run_.balloons_away;
    }

    // The one basket flower the take balloon stands beside (within ten pixels of its picture, left
    // or right of it and level with its middle), as the player sees it; null when it stands beside
    // none or several.
    BouquetItem* flower_beside_balloon()
    {
        const std::shared_ptr<lumo::Tooltip>& balloon = screen_->drag_balloon();
        if (!balloon)
            return nullptr;
        const Box shown = box_of(balloon->absolute_position(), balloon->dimensions());
        std::vector<BouquetItem*> beside;
        for (const auto& item : screen_->bouquet_items().items())
        {
            const Box flower = picture_box(*item, item->point());
            const int dx = std::max({0, flower.x0 - shown.x1, shown.x0 - flower.x1});
            const int dy = std::max({0, flower.y0 - shown.y1, shown.y0 - flower.y1});
            if (std::max(dx, dy) > 10)
                continue;
            // Beside means level with the flower's middle, left or right of it: a balloon above or
            // under a flower stands as much beside the flowers next to it, over or under it.
            const int cy = (flower.y0 + flower.y1) / 2;
            const bool level = dx > 0 && shown.y0 <= cy && cy < shown.y1;
            beside.push_back(level ? item.get() : nullptr);
        }
        return beside.size() == 1 ? beside.front() : nullptr;
    }

    // Takes the flower the balloon stands beside and drops it on the place the next balloon shows.
    void place_next_flower()
    {
        BouquetItem* flower = screen_->bouquet_items().pick_filter();
        ASSERT_NE(flower, nullptr) << "the tutorial names no flower to take";
        BouquetItem* seen = flower_beside_balloon();
        if (seen != flower)
        {
            if (run_.balloons_beside_another == 0)
                run_.first_beside_another =
                    "flower " + std::to_string(run_.flowers_placed + 1) + ": the balloon stands beside " +
                    (seen ? "the flower at " + std::to_string(seen->point().x()) + ", " +
                                std::to_string(seen->point().y())
                          : std::string("no one flower")) +
                    ", the flower to take lies at " + std::to_string(flower->point().x()) + ", " +
                    std::to_string(flower->point().y());
            ++run_.balloons_beside_another;
        }
        math::Point2<int> from = (seen ? seen : flower)->point();
        note_balloon(picture_box(*flower, flower->point()));
        save_screen("take_" + std::to_string(run_.flowers_placed + 1));
        move(from);
        input(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON, from);
        if (!screen_->bouquet_items().dragged())
        {
            // That flower may not be taken: the player looks for the one that may.
            input(platform::msg::WM_LBUTTONUP, 0, from);
            from = flower->point();
            move(from);
            input(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON, from);
        }
        Bouquet& order = session_.game()->current_farm()->bouquet(screen_->tutorial_order());
        const int place = screen_->tutorial_place();
        const math::Point2<int> target = order.place_position(place);
        note_balloon(picture_box(*order.place(place), target));
        move({target.x() + 40, target.y() + 40});
        move({target.x() + 3, target.y() + 2});
        input(platform::msg::WM_LBUTTONUP, 0, target);
        if (order.flower(static_cast<unsigned>(place)))
            ++run_.flowers_placed;
        else
            ADD_FAILURE() << "the flower did not go into place " << place;
    }

    // The screen as the player sees it, saved as
    // build/test/screenshots/bouquets_tutorial_<camomiles gathered>_<seed>_<what>.png.
    void save_screen(const std::string& what)
    {
        const std::filesystem::path out = std::filesystem::path(SUNVALE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(out);
        platform::ddraw::save_png((out / ("bouquets_tutorial_" + std::to_string(run_.camomiles_gathered) +
                                          "_" + std::to_string(run_.seed) + "_" + what + ".png"))
                                      .string(),
                                  800, 600, game_shots::shoot_window(*session_.app()));
    }

    void input(uint32_t message, uint32_t keys, const math::Point2<int>& at)
    {
        const auto point = static_cast<int32_t>(uint32_t(at.y()) << 16 | uint32_t(at.x()));
        screen_system().input(message, keys, point);
    }
    void move(const math::Point2<int>& at) { input(platform::msg::WM_MOUSEMOVE, 0, at); }

    GameSession& session_;
    TutorialRun& run_;
    int frames_ = 0;
    int idle_ = 0;
    int waited_ = 0;
    std::unique_ptr<ShopScreenFarm> shop_;
    BouquetsScreen* screen_ = nullptr;
    const TutorialScreen* last_tutorial_ = nullptr;
    std::string last_hint_;
};

using BouquetsTutorial = game_shots::GameShotFixture;

TEST_F(BouquetsTutorial, TheTutorialAsksThePlayerDoesAndTheNextHintComes)
{
    TutorialRun run;
    ASSERT_EQ(run_with_probe<TutorialProbe>(run), 0);
    ASSERT_TRUE(run.finished) << "the tutorial was not played through";

    // One hint at the start, one after each of the first two flowers, and the full bouquet's:
    // never two of them without a flower put in between.
    const std::vector<std::pair<std::string, int>> expected = {
        {"bouquets_1", 0}, {"bouquets_2", 1}, {"bouquets_3", 2}, {"full_bouquet", 3}};
    EXPECT_EQ(run.hints, expected);

    EXPECT_EQ(run.balloons_seen, 6) << "a balloon to take each flower and one to its place";
    EXPECT_EQ(run.balloons_over_their_flower, 0) << "a balloon covers the flower or place it means";
    EXPECT_EQ(run.balloons_over_others, 0)
        << "a balloon covers another flower, place or price: " << run.first_over_others;
    EXPECT_EQ(run.balloons_away, 0) << "a balloon stands away from the flower or place it means";
    EXPECT_EQ(run.balloons_beside_another, 0) << run.first_beside_another;

    EXPECT_TRUE(run.panel_listed_camomiles) << "the sell panel lists the basket's camomiles";
    EXPECT_FALSE(run.panel_enabled_during_tutorial);
    EXPECT_EQ(run.sell_press_answer, "root/tutorial/@bouquet_sell_later")
        << "a press on the sleeping Sell button is told why";
    EXPECT_TRUE(run.panel_enabled_after);
    EXPECT_GT(run.money_after, run.money_before) << "the first bouquet was sold";

    // The selling balloon hangs just below the Sell button it is about, leaving it free.
    const Box& balloon = run.sell_balloon;
    const Box& button = run.sell_button;
    ASSERT_GT(balloon.x1, balloon.x0) << "no selling balloon";
    EXPECT_FALSE(balloon.overlaps(button)) << "the selling balloon covers the Sell button";
    EXPECT_TRUE(balloon.overlaps({button.x0, button.y0, button.x1, button.y1 + 10}))
        << "the selling balloon stands away from the Sell button, at " << balloon.x0 << ", " << balloon.y0;
}

TEST_F(BouquetsTutorial, TheTutorialBringsTheFlowersItPutsInAndLeavesTheHarvestWhole)
{
    // The ten camomiles the mayor asked for, in store when the shop's Sell panel is first opened.
    TutorialRun run;
    run.camomiles_gathered = 10;
    ASSERT_EQ(run_with_probe<TutorialProbe>(run), 0);
    ASSERT_TRUE(run.finished) << "the tutorial was not played through";
    EXPECT_GT(run.money_after, run.money_before) << "the first bouquet was sold";
    EXPECT_EQ(run.camomiles_after, 10);
}

// The camomiles the player gathered and the tutorial's own crowd the basket, wherever they fall.
class CrowdedBasket : public game_shots::GameShotFixture,
                      public testing::WithParamInterface<std::tuple<int, uint32_t>>
{
protected:
    CrowdedBasket() : GameShotFixture("sunvale_shots_BouquetsTutorial") {}
};

TEST_P(CrowdedBasket, EachBalloonStandsBesideTheOneFlowerToTake)
{
    TutorialRun run;
    run.camomiles_gathered = std::get<0>(GetParam());
    run.seed = std::get<1>(GetParam());
    ASSERT_EQ(run_with_probe<TutorialProbe>(run), 0);
    ASSERT_TRUE(run.finished) << "the tutorial was not played through";
    EXPECT_EQ(run.balloons_beside_another, 0) << run.first_beside_another;
    EXPECT_EQ(run.balloons_over_others, 0)
        << "a balloon covers another flower, place or price: " << run.first_over_others;
    EXPECT_EQ(run.balloons_away, 0) << "a balloon stands away from the flower or place it means";
}

// A new player's harvest of none, some or all of the mayor's camomiles, laid out by several seeds.
INSTANTIATE_TEST_SUITE_P(Seeds, CrowdedBasket,
                         testing::Combine(testing::Values(0, 5, 7, 10), testing::Values(1u, 2u, 3u, 4u)));

} // namespace
} // namespace tavok::sunvale::bouquetscreen_test
