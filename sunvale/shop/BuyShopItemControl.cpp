#include "sunvale/shop/BuyShopItemControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
const std::string buy_dialog_path = "root/buy_shop_item_screen";
const char* const buy_dialog_manager = "lang_property_manager_id";

std::unique_ptr<lumo::TextSpotProp> buy_dialog_text(lumo::Control* parent, const char* name,
                                                    const std::wstring& text)
{
    auto spot = std::make_unique<lumo::TextSpotProp>(parent, buy_dialog_path + "/" + name, std::string(),
                                                     buy_dialog_manager);
    spot->spot().set_text(text);
    return spot;
}
} // namespace

BuyShopItemControl::BuyShopItemControl(Zest::Image* picture, const std::wstring& title,
                                       const std::wstring& price, const std::wstring& description)
    : picture_(picture), title_(title), price_(price)
{
    const math::Dimensions2<int> size = lumo::skin()->dimensions(buy_dialog_path);
    const int width = std::max(size.width(), picture ? picture->GetWidth() : 0);
    const int height = std::max(size.height(), picture ? picture->GetHeight() : 0);
    set_dimensions({width > 0 ? width : 300, height > 0 ? height : 200});
    title_text_ = buy_dialog_text(this, "title", title);
    price_text_ = buy_dialog_text(this, "price", price);
    description_text_ = buy_dialog_text(this, "description", description);
    cancel_button_ = std::make_unique<lumo::StringButton>(this, buy_dialog_path + "/cancel",
                                                          "root/button_styles/shop", nullptr);
    cancel_button_->set_text(lumo::skin()->text("root/button/cancel/@label"));
    cancel_button_->set_on_click([this] { press_cancel(); });
}

BuyShopItemControl::~BuyShopItemControl() = default;

void BuyShopItemControl::set_on_buy(Callback callback)
{
    on_buy_ = std::move(callback);
    if (!buy_button_)
    {
        buy_button_ = std::make_unique<lumo::StringButton>(this, buy_dialog_path + "/buy",
                                                           "root/button_styles/shop", nullptr);
        buy_button_->set_text(lumo::skin()->text("root/button/buy/@label"));
        buy_button_->set_on_click([this] { press_buy(); });
    }
}

void BuyShopItemControl::set_on_cancel(Callback callback)
{
    on_cancel_ = std::move(callback);
}

void BuyShopItemControl::press_buy()
{
    // The callback may close the popup that owns this dialog.
    const Callback buy = on_buy_;
    if (buy)
        buy();
}

void BuyShopItemControl::press_cancel()
{
    const Callback cancel = on_cancel_;
    if (cancel)
        cancel();
}

void BuyShopItemControl::on_draw(Zest::Graphics* graphics)
{
    if (picture_)
    {
        const math::Point2<int> at = lumo::skin()->position(buy_dialog_path + "/picture");
        graphics->DrawImage(picture_, at.x(), at.y());
    }
    for (const auto* text : {title_text_.get(), price_text_.get(), description_text_.get()})
        text->spot_ptr()->draw(graphics);
}

} // namespace tavok::sunvale
