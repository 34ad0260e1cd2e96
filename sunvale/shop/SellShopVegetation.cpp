#include "sunvale/shop/SellShopVegetation.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{
const std::string sell_dialog_path = "root/sell_vegetation_screen";

std::unique_ptr<lumo::StringButton> sell_dialog_button(lumo::Control* parent, const char* name)
{
    auto button = std::make_unique<lumo::StringButton>(parent, sell_dialog_path + "/" + name,
                                                       "root/button_styles/shop", nullptr);
    button->set_text(lumo::skin()->text("root/button/" + std::string(name) + "/@label"));
    return button;
}
} // namespace

SellShopVegetation::SellShopVegetation(Zest::Image* picture, const std::wstring& name,
                                       const std::wstring& price)
    : picture_(picture), price_(price)
{
    const math::Dimensions2<int> size = lumo::skin()->dimensions(sell_dialog_path);
    set_dimensions({size.width() > 0 ? size.width() : 260, size.height() > 0 ? size.height() : 180});
    name_text_ = std::make_unique<lumo::TextSpotProp>(this, sell_dialog_path + "/name", std::string(),
                                                      "lang_property_manager_id");
    name_text_->spot().set_text(name);
    price_text_ = std::make_unique<lumo::TextSpotProp>(this, sell_dialog_path + "/price", std::string(),
                                                       "lang_property_manager_id");
    price_text_->spot().set_text(price);
    sell_button_ = sell_dialog_button(this, "sell");
    sell_button_->set_on_click([this] { press_sell(); });
    cancel_button_ = sell_dialog_button(this, "cancel");
    cancel_button_->set_on_click([this] { press_cancel(); });
}

SellShopVegetation::~SellShopVegetation() = default;

void SellShopVegetation::press_sell()
{
    const Callback sell = on_sell_;
    if (sell)
        sell();
}

void SellShopVegetation::press_cancel()
{
    const Callback cancel = on_cancel_;
    if (cancel)
        cancel();
}

void SellShopVegetation::on_draw(Zest::Graphics* graphics)
{
    if (picture_)
    {
        const math::Point2<int> at = lumo::skin()->position(sell_dialog_path + "/picture");
        graphics->DrawImage(picture_, at.x(), at.y());
    }
    name_text_->spot_ptr()->draw(graphics);
    price_text_->spot_ptr()->draw(graphics);
}

} // namespace tavok::sunvale
