#include "sunvale/shop/SellShopVegetation.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
// Between the picture and the text column beside it.
constexpr int sell_text_gap = 20;
} // namespace

SellShopVegetation::SellShopVegetation(Zest::Image* picture, const std::wstring& name,
                                       const std::wstring& price)
    : ShopQuestionDialog(picture, "sell")
{
    lumo::Skin& skin = *lumo::skin();
    name_ = {name, skin.font("root/shop_large/font"), skin.position(layout_prefix + "item_name_text")};
    price_ = {price, skin.font("root/shop_medium/font"), skin.position(layout_prefix + "item_price_text")};
    // Name and price centred in a column beside the picture, as wide as the wider of them.
    const int left = picture_position_.x() + picture_size_.width() + sell_text_gap;
    const int column = std::max(name_.width(), price_.width());
    name_.position = {left + column / 2, name_.position.y()};
    price_.position = {left + column / 2, price_.position.y()};
    place_buttons(left + column, price_.position.y() + (price_.font ? price_.font->GetHeight() : 0));
}

SellShopVegetation::~SellShopVegetation() = default;

void SellShopVegetation::on_draw(Zest::Graphics* graphics)
{
    draw_button_faces(graphics);
    if (picture_)
    {
        // Each side capped by the place on its own, so a large picture may lose its ratio.
        const int width = std::min(picture_->GetWidth(), picture_size_.width());
        const int height = std::min(picture_->GetHeight(), picture_size_.height());
        graphics->DrawImage(picture_, picture_position_.x() + (picture_size_.width() - width) / 2,
                            picture_position_.y() + (picture_size_.height() - height) / 2, width, height);
    }
    draw_line(graphics, name_);
    draw_line(graphics, price_);
}

} // namespace tavok::sunvale
