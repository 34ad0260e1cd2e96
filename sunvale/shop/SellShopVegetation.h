#pragma once

#include "sunvale/shop/ShopQuestionDialog.h"

namespace tavok::sunvale
{

// The sell dialog of a grown plant: its picture with its name and the price paid beside it, a
// sell and a cancel button.
class SellShopVegetation : public ShopQuestionDialog
{
public:
    SellShopVegetation(Zest::Image* picture, const std::wstring& name, const std::wstring& price);
    ~SellShopVegetation() override;

    void set_on_sell(Callback callback) { set_on_yes(std::move(callback)); }
    void press_sell() const { press_yes(); }
    const std::wstring& price_text() const { return price_.text; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    Line name_;
    Line price_;
};

} // namespace tavok::sunvale
