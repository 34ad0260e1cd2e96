#pragma once

#include "sunvale/shop/ShopDialog.h"

namespace tavok::lumo
{
class TextSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Game;

// The water dialog ("root/controls/buy_water"): the water held against the barrels' room, the
// money and the unit price; buys one unit or as many as the barrels and the money allow. A
// purchase that fills the barrels closes it; one opened on full barrels shows its buy buttons
// disabled.
class BuyWaterControl : public ShopDialog
{
public:
    BuyWaterControl(Game* game, Callback bought);
    ~BuyWaterControl() override;

    // What the buttons do; each purchase is followed by the bought callback.
    void buy_one();
    void buy_all();
    // The units that fit in the barrels and the purse now.
    int affordable() const;
    // The location's water price with the skills and the difficulty; never below 1.
    int unit_price() const;
    bool can_buy() const;
    const lumo::StringButton& buy_button() const { return *buy_; }
    const lumo::StringButton& buy_all_button() const { return *buy_all_; }
    const std::wstring& water_text() const;
    const std::wstring& money_text() const;
    const std::wstring& title_text() const;

protected:
    void on_escape_key() override { notify_clicked(); }

private:
    void add_unit(int price);
    void after_purchase();
    void refresh_buttons();
    void refresh_texts();
    std::wstring text(const char* item) const;

    Game* game_; // the session's
    Callback bought_;
    std::string texts_path_;
    lumo::TextSpot* title_;
    lumo::TextSpot* water_;
    lumo::TextSpot* money_;
    lumo::TextSpot* price_;
    lumo::StringButton* buy_;
    lumo::StringButton* buy_all_;
};

} // namespace tavok::sunvale
