#pragma once

#include "sunvale/farmscreens/ShopItemOnClickControl.h"

#include <functional>
#include <memory>

namespace tavok::lumo
{
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Game;

// The water dialog: one unit of water, or as many as the barrels and the money allow, at the
// location's water price. Laid out by the skin under "root/buy_water_screen".
class BuyWaterControl : public ShopItemOnClickControl
{
public:
    BuyWaterControl(Game* game, std::function<void()> on_change);
    ~BuyWaterControl() override;

    // What the buttons do; each purchase is followed by the change callback.
    void buy_one();
    void buy_all();
    // The units that fit in the barrels and the purse now.
    int affordable() const;

    void on_draw(Zest::Graphics* graphics) override;

private:
    void buy(int count);

    Game* game_; // the session's
    std::function<void()> on_change_;
    std::unique_ptr<lumo::TextSpotProp> price_text_;
    std::unique_ptr<lumo::StringButton> one_button_;
    std::unique_ptr<lumo::StringButton> all_button_;
    std::unique_ptr<lumo::StringButton> close_button_;
};

} // namespace tavok::sunvale
