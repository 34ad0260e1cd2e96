#include "sunvale/shop/BuyShopItemControl.h"

#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{

BuyShopItemControl::BuyShopItemControl(Zest::Image* picture, const std::wstring& title,
                                       const std::wstring& price, const std::wstring& description)
    : ShopDialog("root/buy_shop_item_screen", picture,
                 {std::max(300, picture ? picture->GetWidth() : 0),
                  std::max(200, picture ? picture->GetHeight() : 0)}),
      price_(price)
{
    add_text("title", title);
    add_text("price", price);
    add_text("description", description);
    add_button("cancel", "cancel", [this] { press_cancel(); });
}

BuyShopItemControl::~BuyShopItemControl() = default;

void BuyShopItemControl::set_on_buy(Callback callback)
{
    on_buy_ = std::move(callback);
    if (!has_buy_button_)
        add_button("buy", "buy", [this] { press_buy(); });
    has_buy_button_ = true;
}

} // namespace tavok::sunvale
