#pragma once

#include "sunvale/shop/ShopDialog.h"

namespace tavok::sunvale
{

// The buy dialog of a shop item: its picture, title, price and description, a buy button that
// exists only once a buy callback is set, and a cancel button ("root/buy_shop_item_screen").
class BuyShopItemControl : public ShopDialog
{
public:
    BuyShopItemControl(Zest::Image* picture, const std::wstring& title, const std::wstring& price,
                       const std::wstring& description);
    ~BuyShopItemControl() override;

    void set_on_buy(Callback callback);
    void set_on_cancel(Callback callback) { on_cancel_ = std::move(callback); }
    bool can_buy() const { return has_buy_button_; }
    // What the buttons do.
    void press_buy() { run(on_buy_); }
    void press_cancel() { run(on_cancel_); }
    const std::wstring& price_text() const { return price_; }

protected:
    // Escape cancels; Enter buys only while the buy button exists.
    void on_escape_key() override { press_cancel(); }
    void on_enter_key() override
    {
        if (has_buy_button_)
            press_buy();
    }

private:
    std::wstring price_;
    bool has_buy_button_ = false;
    Callback on_buy_;
    Callback on_cancel_;
};

} // namespace tavok::sunvale
