/*
 * Lays out the card of a shop item and keeps its buttons below the text. The constructor fixes the
 * text column's width and right edge, then lay_out_text() fills the description and places the
 * buttons under it; refuse() repeats that step with a reason added. The buy button starts disabled
 * and hidden until set_on_buy() turns it on, and can_buy() reads that same button state.
 */
#include "sunvale/shop/BuyShopItemControl.h"

#include "lumo/buttons/StringPushButton.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{

BuyShopItemControl::BuyShopItemControl(Zest::Image* picture, const std::wstring& title,
                                       const std::wstring& price, const std::wstring& description)
    : ShopQuestionDialog(picture, "buy"), description_text_(description),
      description_(std::make_unique<lumo::TextSpot>())
{
    lumo::Skin& skin = *lumo::skin();
    title_ = {title, skin.font("root/font/default"), skin.position(layout_prefix + "item_name_text")};
    price_ = {price, skin.font("root/font/default"), skin.position(layout_prefix + "item_price_text")};
    const std::string description_node = layout_prefix + "item_desc_text";
    const math::Point2<int> text_at = skin.position(description_node);
    // The description is as wide as the widest of its place, the title and the price.
    const int width = std::max({skin.dimensions(description_node).width(), title_.width(), price_.width()});
    // The x is the middle of the column: text at 40 with a width of 200 puts both lines at 140.
    // Each keeps the y of its own skin node.
    title_.position = {text_at.x() + width / 2, title_.position.y()};
    price_.position = {text_at.x() + width / 2, price_.position.y()};

    description_->set_rect(
        {text_at, {text_at.x() + width, text_at.y() + skin.dimensions(description_node).height()}});
    description_->set_font(skin.font("root/font/default_text"));
    description_->set_color(text_color_);
    // Must be set before lay_out_text(), which hands it to place_buttons().
    text_right_ = text_at.x() + width;
    lay_out_text();
    yes_button().disable();
    yes_button().hide();
}

BuyShopItemControl::~BuyShopItemControl() = default;

void BuyShopItemControl::lay_out_text()
{
    // Built from the stored description each time, so a second refusal replaces the first reason
    // rather than adding to it.
    description_->set_text(reason_.empty() ? description_text_ : description_text_ + L"\n" + reason_);
    description_->relayout();
    place_buttons(text_right_, description_->position().y() + description_->dimensions().height());
}

void BuyShopItemControl::refuse(const std::wstring& reason)
{
    reason_ = reason;
    lay_out_text();
}

void BuyShopItemControl::set_on_buy(Callback callback)
{
    yes_button().set_enabled(true);
    yes_button().set_visible(true);
    set_on_yes(std::move(callback));
}

bool BuyShopItemControl::can_buy() const
{
    return yes_button().is_enabled();
}

void BuyShopItemControl::draw_fitted(Zest::Graphics* graphics, Zest::Image* picture,
                                     const math::Point2<int>& at, const math::Dimensions2<int>& size)
{
    if (!picture)
        return;
    int width = picture->GetWidth();
    int height = picture->GetHeight();
    // A 100x200 picture in a 50x80 rectangle becomes 50x100 here, then 40x80 in the next step, and
    // is drawn 5 pixels in from the left.
    if (height > width && width > size.width())
    {
        // The height goes first because it needs the width before scaling.
        height = height * size.width() / width;
        width = size.width();
    }
    if (height > size.height() && height > 0)
    {
        width = width * size.height() / height;
        height = size.height();
    }
    // Integer division can bring a thin picture down to nothing: 1x300 in a height of 80 gets the
    // width 80 / 300 = 0.
    if (width <= 0 || height <= 0)
        return;
    graphics->DrawImage(picture, at.x() + (size.width() - width) / 2, at.y() + (size.height() - height) / 2,
                        width, height);
}

void BuyShopItemControl::on_draw(Zest::Graphics* graphics)
{
    draw_button_faces(graphics);
    draw_fitted(graphics, picture_, picture_position_, picture_size_);
    draw_line(graphics, title_);
    draw_line(graphics, price_);
    description_->draw(graphics);
}

} // namespace tavok::sunvale
