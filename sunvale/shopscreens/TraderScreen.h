#pragma once

#include "lumo/screens/BasicScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class BasicSpot;
class Control;
class StringSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class Game;
class GameSession;
class InventoryItem;
class Trader;

// What a town trader's buy and sell screens share: the rows stacked in the skin file's table
// "root/shop_screens/table" (cells "item_1", "item_2" ...), the player's money below them, Escape
// to leave and the 0.25 s fader.
class TraderScreen : public lumo::BasicScreen
{
public:
    ~TraderScreen() override;

    Game& game() const;
    const std::wstring& money_text() const;

    void on_escape() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    // A row text in the trader's font ("root/button/shop/font"), black, sized to its text.
    static std::unique_ptr<lumo::StringSpot> make_row_text();
    static void set_row_text(lumo::StringSpot& spot, const std::wstring& text);
    // "root/shop_item/@price" with the grouped price, empty for 0 or less. Rows show the amount
    // charged or paid, the difficulty's coefficient included.
    static std::wstring price_line(int shown);
    // The item's icon for its row, playing from its first frame; empty for an item without one.
    static std::shared_ptr<lumo::BasicSpot> row_icon(const InventoryItem& item);

protected:
    TraderScreen(GameSession& session, Trader& trader, const std::string& path);

    // Puts the rows into the table, in order, and the money under them.
    void lay_out(const std::vector<lumo::Control*>& rows);

    GameSession& session_;
    Trader& trader_;
    float step_seconds_;

private:
    std::unique_ptr<lumo::StringSpot> money_;
    int shown_money_ = -1;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
