#include "sunvale/shop/BuyWaterControl.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/items/Water.h"
#include "sunvale/shop/ShopSupport.h"

#include <algorithm>

namespace tavok::sunvale
{

BuyWaterControl::BuyWaterControl(Game* game, Callback on_change)
    : ShopDialog("root/buy_water_screen", nullptr, {260, 140}), game_(game), on_change_(std::move(on_change))
{
    add_text("price", shop::price_text(calc_buy_price(Water(), game_->skills()), true,
                                       "root/buy_water_screen/@price"));
    add_button("one", "buy_water_one", [this] { buy_one(); });
    add_button("all", "buy_water_all", [this] { buy_all(); });
    add_button("close", "buy_water_close", [this] { notify_clicked(); });
}

BuyWaterControl::~BuyWaterControl() = default;

int BuyWaterControl::affordable() const
{
    const std::shared_ptr<Farm> farm = game_->current_farm();
    if (!farm)
        return 0;
    const Water sample;
    const int room = farm->water_capacity() - game_->inventory_for(&sample)->count(&sample);
    const int price = calc_buy_price(sample, game_->skills());
    const int purse = price > 0 ? game_->money() / price : room;
    return std::max(0, std::min(room, purse));
}

void BuyWaterControl::buy(int count)
{
    if (count <= 0)
        return;
    const int price = calc_buy_price(Water(), game_->skills());
    for (int i = 0; i < count; ++i)
    {
        game_->add_money(-price);
        game_->add_item(std::make_shared<Water>());
    }
    if (const std::shared_ptr<Farm> farm = game_->current_farm())
        farm->water_storage().update_fill();
    run(on_change_);
}

void BuyWaterControl::buy_one()
{
    buy(std::min(1, affordable()));
}

void BuyWaterControl::buy_all()
{
    buy(affordable());
}

} // namespace tavok::sunvale
