#include "sunvale/shop/SellShopVegetation.h"

namespace tavok::sunvale
{

SellShopVegetation::SellShopVegetation(Zest::Image* picture, const std::wstring& name,
                                       const std::wstring& price)
    : ShopDialog("root/sell_vegetation_screen", picture, {260, 180}), price_(price)
{
    add_text("name", name);
    add_text("price", price);
    add_button("sell", "sell", [this] { press_sell(); });
    add_button("cancel", "cancel", [this] { press_cancel(); });
}

SellShopVegetation::~SellShopVegetation() = default;

} // namespace tavok::sunvale
