#pragma once

#include "sunvale/shop/ShopDialog.h"

namespace tavok::sunvale
{

// The sell dialog of a plant: its picture, name and price, a sell and a cancel button
// ("root/sell_vegetation_screen").
class SellShopVegetation : public ShopDialog
{
public:
    SellShopVegetation(Zest::Image* picture, const std::wstring& name, const std::wstring& price);
    ~SellShopVegetation() override;

    void set_on_sell(Callback callback) { on_sell_ = std::move(callback); }
    void set_on_cancel(Callback callback) { on_cancel_ = std::move(callback); }
    void press_sell() { run(on_sell_); }
    void press_cancel() { run(on_cancel_); }
    const std::wstring& price_text() const { return price_; }

protected:
    void on_escape_key() override { press_cancel(); }
    void on_enter_key() override { press_sell(); }

private:
    std::wstring price_;
    Callback on_sell_;
    Callback on_cancel_;
};

} // namespace tavok::sunvale
