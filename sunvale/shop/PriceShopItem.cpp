/*
 * Builds the panel beside a shop item, with its background, buy button and price, and keeps it in
 * step with the player's money. attach makes the parts under the host; update compares the money
 * with the amount last seen and, on a change, picks the background and writes the price again. A
 * press on the button asks the host for the popup of this item.
 */
#include "sunvale/shop/PriceShopItem.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/game/Game.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/ShopSupport.h"

namespace tavok::sunvale
{

PriceShopItem::PriceShopItem(Game* game, std::string key)
    : game_(game), key_(std::move(key)), last_money_(game->money())
{
}

PriceShopItem::~PriceShopItem() = default;

void PriceShopItem::choose_background()
{
    shop::set_panel_background(*click_object_, *click_holder_,
                               game_->money() >= price() ? "buy_img" : "cant_buy_img");
}

void PriceShopItem::attach(ShopControl* host)
{
    // A second attach starts from nothing: the old parts are let go before new ones are made from
    // the skin's path.
    buy_button_.reset();
    click_object_.reset();
    click_holder_.reset();
    price_text_.reset();
    const std::string path = shop::panel_path(*game_, key_);
    click_object_ = std::make_shared<ControlsHolder>();
    host->add_child(click_object_.get());
    click_holder_ = std::make_shared<lumo::PropertyControlHolder>(click_object_.get(), path, false);
    // Needs both the click object and its holder, and must come before fit_to_background, which
    // takes the panel's size from the picture chosen here.
    choose_background();
    buy_button_ = std::make_shared<lumo::StringButton>(click_object_.get(), path + "/button",
                                                       "root/button_styles/shop", nullptr);
    buy_button_->set_text(lumo::skin()->text("root/button/buy_" + key_ + "/@label"));
    buy_button_->relayout();
    price_text_ = std::make_shared<lumo::TextSpotProp>(click_object_.get(), path + "/price", std::string(),
                                                       "lang_property_manager_id");
    price_text_->spot().set_line_alignment(1);
    show_price();
    click_object_->add_control(buy_button_);
    click_object_->add_spot(price_text_->spot_ptr());
    click_object_->fit_to_background();
    // The callback keeps bare pointers to this item and the host, so both must live as long as the
    // button can be pressed.
    buy_button_->set_on_click(
        [this, host]
        {
            // Where the button stands when pressed: the click object may have moved since.
            host->show_item_popup(this, shop::centre_of(*buy_button_));
        });
    click_holder_->set_dimensions(click_object_->dimensions());
}

bool PriceShopItem::update(float)
{
    // The first comparison is with the money at construction; the result is true just when the
    // amount has changed since.
    const int money = game_->money();
    if (money == last_money_)
        return false;
    if (click_object_ && click_holder_)
        choose_background();
    // Grouped as at attach: the same price must not change its looks with the money.
    if (price_text_)
        show_price();
    last_money_ = money;
    return true;
}

void PriceShopItem::show_price()
{
    shown_price_ = shop::price_text(price(), true);
    price_text_->spot().set_text(shown_price_);
}

void PriceShopItem::hide_click_object()
{
    if (click_object_)
        click_object_->set_visible(false);
}

void PriceShopItem::button_label(const std::string& name)
{
    if (buy_button_)
        buy_button_->set_text(lumo::skin()->text("root/button/buy_" + name + "/@label"));
}

} // namespace tavok::sunvale
