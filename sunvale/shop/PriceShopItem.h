#pragma once

#include "sunvale/shop/ShopItem.h"

#include <memory>
#include <string>

namespace tavok::lumo
{
class PropertyControlHolder;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class ControlsHolder;

// A shop item with a click object: a panel laid out by the town's skin next to what it sells,
// whose background shows whether the money suffices, with a buy button and the price.
class PriceShopItem : public ShopItem
{
public:
    ~PriceShopItem() override;

    bool update(float seconds) override;
    void attach(ShopControl* host) override;

    // When nothing more can be bought.
    void hide_click_object();
    // The label of "root/button/buy_" + name.
    void button_label(const std::string& name);

    ControlsHolder* click_object() const { return click_object_.get(); }
    lumo::StringButton* buy_button() const { return buy_button_.get(); }
    lumo::TextSpotProp* price_text() const { return price_text_.get(); }
    const std::wstring& shown_price() const { return shown_price_; }

protected:
    PriceShopItem(Game* game, std::string key);

    Game* game() const { return game_; }
    const std::string& key() const { return key_; }

private:
    void choose_background();
    void show_price();

    Game* game_; // the session's
    std::string key_;
    std::shared_ptr<ControlsHolder> click_object_;
    std::shared_ptr<lumo::StringButton> buy_button_;
    std::shared_ptr<lumo::TextSpotProp> price_text_;
    std::shared_ptr<lumo::PropertyControlHolder> click_holder_;
    std::wstring shown_price_;
    int last_money_;
};

} // namespace tavok::sunvale
