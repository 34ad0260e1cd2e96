#pragma once

#include "sunvale/shop/ShopDialog.h"

namespace tavok::sunvale
{

class Game;

// The water dialog: one unit of water, or as many as the barrels and the money allow, at the
// location's water price ("root/buy_water_screen").
class BuyWaterControl : public ShopDialog
{
public:
    BuyWaterControl(Game* game, Callback on_change);
    ~BuyWaterControl() override;

    // What the buttons do; each purchase is followed by the change callback.
    void buy_one();
    void buy_all();
    // The units that fit in the barrels and the purse now.
    int affordable() const;

private:
    void buy(int count);

    Game* game_; // the session's
    Callback on_change_;
};

} // namespace tavok::sunvale
