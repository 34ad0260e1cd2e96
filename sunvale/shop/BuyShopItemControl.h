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

// The buy dialog of a shop item: its picture, title, price and description, a buy button that
// exists only once a buy callback is set, and a cancel button. Laid out by the skin under
// "root/buy_shop_item_screen".
class BuyShopItemControl : public ShopItemOnClickControl
{
public:
    using Callback = std::function<void()>;

    BuyShopItemControl(Zest::Image* picture, const std::wstring& title, const std::wstring& price,
                       const std::wstring& description);
    ~BuyShopItemControl() override;

    void set_on_buy(Callback callback);
    void set_on_cancel(Callback callback);
    bool can_buy() const { return buy_button_ != nullptr; }
    // What the buttons do; the tests press them through these.
    void press_buy();
    void press_cancel();
    const std::wstring& title() const { return title_; }
    const std::wstring& price_text() const { return price_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    Zest::Image* picture_; // the item's
    std::wstring title_;
    std::wstring price_;
    std::unique_ptr<lumo::TextSpotProp> title_text_;
    std::unique_ptr<lumo::TextSpotProp> price_text_;
    std::unique_ptr<lumo::TextSpotProp> description_text_;
    std::unique_ptr<lumo::StringButton> buy_button_;
    std::unique_ptr<lumo::StringButton> cancel_button_;
    Callback on_buy_;
    Callback on_cancel_;
};

} // namespace tavok::sunvale
