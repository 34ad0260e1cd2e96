// The farm shop and the town traders' screens run by the game on its generated data and location
// 1: a seed bought, the start-day warning answered, water bought, goods bought from and sold to
// the traders. Each screen is saved as a screenshot under the build's "screenshots" folder and
// compared with its reference picture, within a tolerance.
#include "FarmShopProbe.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/screens/ScreenEffect.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/hints/HintBalloon.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/menus/MessageScreen.h"
#include "sunvale/shop/BuyVegetationControl.h"
#include "sunvale/shop/BuyWaterControl.h"
#include "sunvale/shop/ShopRidgeNode.h"
#include "sunvale/shopscreens/BuyShopScreen.h"
#include "sunvale/shopscreens/SellShopScreen.h"
#include "sunvale/towns/SimpleTown.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

using ShopShot = game_shots::Shot;

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Stands for the town screen: opens the farm shop of location 1 and the traders' screens over
// itself (modal, so that it keeps being calculated), plays them step by step, noting what the
// game did and taking a shot of each screen.
class ShopProbe : public FarmShopProbe
{
public:
    ShopProbe(GameSession& session, std::map<std::string, ShopShot>& shots, std::vector<std::string>& notes)
        : FarmShopProbe(session, notes), shots_(shots)
    {
    }

    void on_calculate() override
    {
        controllers_.update(0.01f);
        FarmShopProbe::on_calculate();
    }

    // A screen fades in, and the panel's sparks move, only on drawn frames, which a busy machine
    // skips: hold the count on a shot's step until the screens shown stand whole and still.
    bool holds() const override
    {
        return shop_shot_steps.count(step_ + 1) && (still_fading() || sparkling());
    }

    void play(int step) override
    {
        switch (step)
        {
        case 1:
            build();
            break;
        case 20:
            shoot("farm_shop");
            shop_->press_start_day();
            note("no seed yet: days started ", days_started_);
            note("the button says: " + start_day_balloon());
            break;
        case 22:
            buy_seed();
            break;
        case 24:
            note("after the seed the button says: " + start_day_balloon());
            pour_away_water();
            shop_->press_start_day();
            note(std::string("question: ") + (shop_->warning_screen() ? "asked" : "none"));
            break;
        case 60:
            shoot("warning");
            if (shop_->warning_screen())
                shop_->warning_screen()->close_with(MessageScreen::no);
            break;
        case 64:
            note("after no: days started ", days_started_);
            buy_water();
            break;
        case 100:
            shoot("buy_water");
            water_->buy_all();
            note("water after buy all: ", water_count());
            note("water dialog closes: ", water_closes_);
            break;
        case 104:
            shop_->press_start_day();
            note("after water: days started ", days_started_);
            break;
        case 110:
            open_traders_buy();
            break;
        case 150:
            shoot("trader_buy");
            buy_from_trader();
            break;
        case 152:
            note(std::string("top at the trader: ") +
                 (screen_system().top_screen() == buying_.get() ? "yes" : "no"));
            note("buy rows after: ", static_cast<int>(buying_->shown_rows().size()));
            screen_system().pop_screen();
            break;
        case 156:
            open_traders_sell();
            break;
        case 196:
            shoot("trader_sell");
            sell_to_trader();
            break;
        case 198:
            note("sell rows after: ", static_cast<int>(selling_->rows().size()));
            screen_system().pop_screen();
            break;
        case 202:
            // Whatever is still open, the run ends here.
            screen_system().pop_all_screens();
            break;
        default:
            break;
        }
    }

private:
    static inline const std::set<int> shop_shot_steps = {20, 60, 100, 150, 196};

    bool still_fading() const
    {
        std::vector<lumo::BasicScreen*> screens = {shop_.get(), buying_.get(), selling_.get()};
        if (shop_)
            screens.push_back(shop_->warning_screen());
        for (lumo::BasicScreen* screen : screens)
        {
            const lumo::ScreenEffect* effect = screen ? screen->show_effect() : nullptr;
            if (effect && effect->is_running())
                return true;
        }
        return false;
    }

    std::string start_day_balloon() const
    {
        const auto* balloon = dynamic_cast<const HintBalloon*>(shop_->start_day_balloon());
        return balloon ? narrow(lumo::skin()->text(balloon->name())) : "nothing";
    }

    using FarmShopProbe::note;
    void note(const std::string& text, int value) { note(text + std::to_string(value)); }

    void build()
    {
        // The goods' prices and the well's settings this run counts on, whatever the data says.
        const struct
        {
            const char* path;
            const char* attribute;
            const wchar_t* value;
        } catalogue[] = {
            {"weapons/simple_sword", "attack", L"1"},
            {"weapons/simple_sword", "price", L"0"},
            {"weapons/sharp_sword", "attack", L"1.5"},
            {"weapons/sharp_sword", "price", L"300"},
            {"items/water", "price", L"3"},
            {"items/wells/well_1", "price", L"50"},
            {"items/wells/well_1", "pail", L"pail_1"},
            {"items/wells/well_1", "pail_height", L"24"},
            {"items/wells/well_1", "delay", L"10"},
            {"items/wells/well_1", "fill_time", L"10"},
            {"items/wells/well_1", "water_capacity", L"5"},
            {"items/ridges/location_1", "price", L"120"},
            {"items/upgrade_farm_items/fence", "price", L"80"},
        };
        for (const auto& entry : catalogue)
            items_document()->set_attribute(entry.path, entry.attribute, entry.value);
        open_farm_shop([](Game& game) { game.set_money(1234); }, [this] { ++days_started_; });
    }

    void buy_seed()
    {
        RidgesShopItem* ridges = this->ridges();
        if (!ridges)
        {
            note("no ridges item");
            return;
        }
        for (const auto& node : ridges->nodes())
        {
            if (!node->owned() || !node->is_empty())
                continue;
            shop_->shop_control().mouse_move(node->centre());
            shop_->shop_control().press(node->centre());
            break;
        }
        if (!ridges->seed_list())
        {
            note("no seed list");
            return;
        }
        const int before = game_->money();
        ridges->seed_list()->choose(0);
        note("seed bought for ", before - game_->money());
        note(std::string("first vegetation: ") + (game_->has_mark("first_vegetation") ? "yes" : "no"));
    }

    // The new game's start water goes, so that the one plant has too little.
    void pour_away_water()
    {
        const Water sample;
        game_->remove_item(&sample, 100);
        game_->purge_inventories();
    }

    int water_count() const
    {
        const Water sample;
        return game_->inventory_for(&sample)->count(&sample);
    }

    void buy_water()
    {
        water_ = std::make_shared<BuyWaterControl>(game_, nullptr);
        water_->set_on_click([this] { ++water_closes_; });
        frame_ = shop_->shop_control().open_framed(water_, {60, 420}, controllers_);
        water_->buy_one();
        note("water after one: ", water_count());
        note(std::string("water text: ") + narrow(water_->water_text()));
    }

    void open_traders_buy()
    {
        trader_ = &game_->current_town()->trader("smith");
        buying_ = std::make_unique<BuyShopScreen>(session_, *trader_);
        screen_system().push_modal_screen(buying_.get());
    }

    void buy_from_trader()
    {
        std::ostringstream rows;
        for (const auto& row : buying_->shown_rows())
            rows << narrow(row->name_text()) << " / " << narrow(row->count_text()) << " / "
                 << narrow(row->price_text()) << "; ";
        note("buy rows: " + rows.str());
        if (buying_->shown_rows().empty())
            return;
        for (const auto& row : std::vector<std::shared_ptr<BuyShopScreen::GoodsUnit>>(
                 buying_->shown_rows().begin(), buying_->shown_rows().end()))
        {
            const int before = game_->money();
            row->buy();
            note(narrow(row->name_text()) + " bought for ", before - game_->money());
        }
    }

    void open_traders_sell()
    {
        // Tulips: the easy difficulty's pay for them rounds above their price.
        for (int i = 0; i < 3; ++i)
        {
            auto product = std::make_shared<Product>();
            product->load("p_tulip_1");
            game_->add_item(product);
        }
        // A row's icon shows from the start and stays: a still picture is an animation that loops.
        Product camomile;
        camomile.load("p_romashka_1");
        const std::shared_ptr<lumo::BasicSpot> icon = TraderScreen::row_icon(camomile);
        auto* animation = dynamic_cast<lumo::AnimationSpot*>(icon.get());
        if (animation)
            animation->calculate(5.0f);
        note("row icon shown after 5 s: ", animation && animation->is_playing());
        selling_ = std::make_unique<SellShopScreen>(session_, game_->current_town()->trader("grocer"));
        screen_system().push_modal_screen(selling_.get());
    }

    void sell_to_trader()
    {
        if (selling_->rows().empty())
        {
            note("no sell rows");
            return;
        }
        const auto& row = selling_->rows().front();
        note("sell row: " + narrow(row->name_text()) + " / " + narrow(row->count_text()) + " / " +
             narrow(row->price_text()));
        const int before = game_->money();
        row->sell_one();
        note("sell one count: " + narrow(row->count_text()));
        row->sell_all();
        note("sold for ", game_->money() - before);
    }

    void shoot(const std::string& name) { shots_[name] = game_shots::shoot_window(*session_.app()); }

    std::map<std::string, ShopShot>& shots_;
    int days_started_ = 0;
    int water_closes_ = 0;
    Trader* trader_ = nullptr;
    std::shared_ptr<BuyWaterControl> water_;
    std::shared_ptr<lumo::Tooltip> frame_;
    ControllerList controllers_;
    std::unique_ptr<BuyShopScreen> buying_;
    std::unique_ptr<SellShopScreen> selling_;
};

class ShopScreensRun : public game_shots::GameShotFixture
{
protected:
    ShopScreensRun() : GameShotFixture("sunvale_shop_screens") {}
};

TEST_F(ShopScreensRun, TheShopAndTheTradersPlayOnTheGeneratedData)
{
    std::map<std::string, ShopShot> shots;
    std::vector<std::string> notes;
    ASSERT_EQ(run_with_probe<ShopProbe>(shots, notes), 0);
    // The start waits for a first seed and asks about the short water; a "no" keeps the shop.
    // The traders' rows show the goods' prices without the difficulty's coefficient, which the
    // charge and the pay apply.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "no seed yet: days started 0",
                         "the button says: Plant a seed first!",
                         "seed bought for 7",
                         "first vegetation: yes",
                         "after the seed the button says: nothing",
                         "question: asked",
                         "after no: days started 0",
                         "water after one: 1",
                         "water text: Water: 1 of 10",
                         "water after buy all: 10",
                         "water dialog closes: 1",
                         "after water: days started 1",
                         "buy rows: Fence / Owned: 0 / Price: 80; Sharp sword /  / Price: 300; ",
                         "Fence bought for 72",
                         "Sharp sword bought for 270",
                         "top at the trader: yes",
                         "buy rows after: 1",
                         "row icon shown after 5 s: 1",
                         "sell row: Tulip / Owned: 3 / Price: 5",
                         "sell one count: Owned: 2",
                         "sold for 18",
                         "sell rows after: 0"}));

    game_shots::save_and_compare(shots, {"farm_shop", "warning", "buy_water", "trader_buy", "trader_sell"},
                                 "shopscreens_", "shopscreens");
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
