#pragma once

#include "sunvale/shop/ShopQuestionDialog.h"

namespace tavok::lumo
{
class TextSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The buy dialog of a shop item: its picture, title, price line and description, a buy button
// that shows only once a buy action is set (the opener sets it when the money covers the price),
// and a cancel button.
class BuyShopItemControl : public ShopQuestionDialog
{
public:
    BuyShopItemControl(Zest::Image* picture, const std::wstring& title, const std::wstring& price,
                       const std::wstring& description);
    ~BuyShopItemControl() override;

    // Enables and shows the buy button.
    void set_on_buy(Callback callback);
    // Without a buy button the card says why: the reason stands under the description.
    void refuse(const std::wstring& reason);
    const std::wstring& reason() const { return reason_; }
    bool can_buy() const;
    void press_buy() const { press_yes(); }
    const std::wstring& price_text() const { return price_.text; }

    void on_draw(Zest::Graphics* graphics) override;

    // The picture fitted into the rectangle: a picture taller than wide and wider than the
    // rectangle is scaled to its width, then one higher than the rectangle to its height, each
    // keeping its ratio; a wide picture keeps its width in the first step. Drawn centred.
    static void draw_fitted(Zest::Graphics* graphics, Zest::Image* picture, const math::Point2<int>& at,
                            const math::Dimensions2<int>& size);

private:
    Line title_;
    Line price_;
    // Lays the description (and the reason under it) out and the buttons under them.
    void lay_out_text();

    int text_right_ = 0;
    std::wstring description_text_;
    std::wstring reason_;
    std::unique_ptr<lumo::TextSpot> description_;
};

} // namespace tavok::sunvale
