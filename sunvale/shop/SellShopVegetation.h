#pragma once

#include "sunvale/farmscreens/ShopItemOnClickControl.h"

#include <functional>
#include <memory>
#include <string>

namespace tavok::lumo
{
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The sell dialog of a plant: its picture, name and price, a sell and a cancel button. Laid out
// by the skin under "root/sell_vegetation_screen".
class SellShopVegetation : public ShopItemOnClickControl
{
public:
    using Callback = std::function<void()>;

    SellShopVegetation(Zest::Image* picture, const std::wstring& name, const std::wstring& price);
    ~SellShopVegetation() override;

    void set_on_sell(Callback callback) { on_sell_ = std::move(callback); }
    void set_on_cancel(Callback callback) { on_cancel_ = std::move(callback); }
    void press_sell();
    void press_cancel();
    const std::wstring& price_text() const { return price_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    Zest::Image* picture_; // the skin's
    std::wstring price_;
    std::unique_ptr<lumo::TextSpotProp> name_text_;
    std::unique_ptr<lumo::TextSpotProp> price_text_;
    std::unique_ptr<lumo::StringButton> sell_button_;
    std::unique_ptr<lumo::StringButton> cancel_button_;
    Callback on_sell_;
    Callback on_cancel_;
};

} // namespace tavok::sunvale
