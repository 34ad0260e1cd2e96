/*
 * Builds the water dialog and carries out its purchases. A press passes can_buy, add_unit puts a
 * unit of water into the inventory and takes its price from the money, and after_purchase
 * refreshes the barrels' fill, the buttons and the texts before it runs the bought callback. The
 * amounts shown are read from the game again at each refresh, so the dialog holds no totals that
 * could go stale. Throwaway Water objects serve as samples to ask for the price, the limit and the
 * inventory.
 */
#include "sunvale/shop/BuyWaterControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/items/Water.h"
#include "sunvale/shell/NumberFormat.h"
#include "sunvale/shop/ShopItem.h"

#include <algorithm>
#include <string>

namespace tavok::sunvale
{

BuyWaterControl::BuyWaterControl(Game* game, Callback bought)
    : ShopDialog("root/controls/buy_water", {400, 300}), game_(game), bought_(std::move(bought)),
      texts_path_(game->location() == "location_5" ? "root/buy_water_loc5/@" : "root/buy_water/@")
{
    title_ = &add_text("title", text("title"));
    add_text("desc", text("desc"));
    // The amounts start out empty; refresh_texts fills them at the end of the constructor.
    water_ = &add_text("water", std::wstring());
    money_ = &add_text("money", std::wstring());
    price_ = &add_text("water_price", std::wstring());
    buy_ = &add_button("buy", "buy_water", [this] { buy_one(); });
    buy_all_ = &add_button("buy_all", "buy_water_all", [this] { buy_all(); });
    add_button("exit", "buy_water_exit", [this] { notify_clicked(); });
    // The close callback is not set yet: a dialog opened on full barrels stays open.
    refresh_buttons();
    refresh_texts();
}

BuyWaterControl::~BuyWaterControl() = default;

// The stored path already ends in "@", so the item is simply appended: "title" gives
// "root/buy_water/@title", or "root/buy_water_loc5/@title" at location_5.
std::wstring BuyWaterControl::text(const char* item) const
{
    return lumo::skin()->text(texts_path_ + item);
}

const std::wstring& BuyWaterControl::title_text() const
{
    return title_->text();
}

const std::wstring& BuyWaterControl::water_text() const
{
    return water_->text();
}

const std::wstring& BuyWaterControl::money_text() const
{
    return money_->text();
}

int BuyWaterControl::unit_price() const
{
    const Water sample(game_->location());
    // The floor of 1 keeps the division in affordable defined and makes each unit of buy_all cost
    // something.
    return std::max(1, calc_buy_price(sample, game_->skills()));
}

bool BuyWaterControl::can_buy() const
{
    const Water sample;
    return game_->money() >= unit_price() && !sample.is_limit_reached(game_);
}

int BuyWaterControl::affordable() const
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    if (!farm)
        return 0;
    const Water sample;
    const int room = farm->water_capacity() - game_->inventory_for(&sample)->count(&sample);
    // The tighter limit wins: with room for 8 units and 50 money at a price of 12, min(8, 50 / 12
    // = 4) gives 4. The outer max turns a negative room, more water held than the barrels take,
    // into 0.
    return std::max(0, std::min(room, game_->money() / unit_price()));
}

void BuyWaterControl::add_unit(int price)
{
    game_->add_item(std::make_shared<Water>());
    game_->add_money(-price);
}

void BuyWaterControl::buy_one()
{
    // The button is disabled then; a press that slips through buys nothing.
    if (!can_buy())
        return;
    lumo::play_sound("data/sounds/buy_water", false);
    add_unit(unit_price());
    after_purchase();
}

void BuyWaterControl::buy_all()
{
    if (!can_buy())
        return;
    lumo::play_sound("data/sounds/buy_water_all", false);
    const int price = unit_price();
    const Water sample;
    // The first unit needs no test, as can_buy has just passed; limit and money are asked again
    // after each one. With room enough, 30 money at a price of 12 buys two units and leaves 6.
    do
        add_unit(price);
    while (!sample.is_limit_reached(game_) && game_->money() >= price);
    after_purchase();
}

void BuyWaterControl::after_purchase()
{
    if (const std::shared_ptr<Farm> farm = game_->current_farm())
        farm->water_storage().update_fill();
    refresh_buttons();
    refresh_texts();
    run(bought_);
}

void BuyWaterControl::refresh_buttons()
{
    const bool possible = can_buy();
    buy_->set_enabled(possible);
    buy_all_->set_enabled(possible);
    // Full barrels end the dialog through the same notification as the exit button.
    if (Water().is_limit_reached(game_))
        notify_clicked();
}

void BuyWaterControl::refresh_texts()
{
    TextParams price;
    set_text_param_int(price, L"%price%", unit_price());
    price_->set_text(lumo::skin()->formatted_text("root/button/water_price/@label", price));
    const Water sample;
    const std::shared_ptr<Farm> farm = game_->current_farm();
    // Without a farm there is no inventory that keeps water.
    const InventoryManager* held = game_->inventory_for(&sample);
    TextParams water;
    set_text_param_int(water, L"%current%", held ? held->count(&sample) : 0);
    set_text_param_int(water, L"%total%", farm ? farm->water_capacity() : 0);
    water_->set_text(lumo::skin()->formatted_text(texts_path_ + "water", water));
    TextParams money;
    set_text_param(money, L"%money%",
                   format_number(game_->money(), lumo::skin()->text("root/delimiter/@text")));
    money_->set_text(lumo::skin()->formatted_text(texts_path_ + "money", money));
    mark_dirty();
}

} // namespace tavok::sunvale
