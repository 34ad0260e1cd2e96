/*
 * Fits the rows of a trader's screen and the money line into a skin table and keeps that line
 * current while drawing. A derived screen makes its texts, prices and icons with the static
 * helpers and hands the finished rows to lay_out, which places the shared money spot with them.
 * lay_out and on_draw are tied together by shown_money_: the first resets it, the second compares
 * it with the game's money and formats the text again when they differ.
 */
#include "sunvale/shopscreens/TraderScreen.h"

#include "lumo/controls/Control.h"
#include "lumo/layout/TableLayout.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/AnimationSpot.h"
#include "lumo/text/StringSpot.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/NumberFormat.h"
#include "zest/graphics/Color.h"

#include <stdexcept>

namespace tavok::sunvale
{
namespace
{
constexpr float trader_fade_seconds = 0.25f;
const char* const trader_font = "root/button/shop/font";

std::wstring trader_delimiter()
{
    return lumo::skin()->text("root/delimiter/@text");
}
} // namespace

TraderScreen::TraderScreen(GameSession& session, Trader& trader, const std::string& path)
    : BasicScreen(session.app()->screen_system(), path), session_(session), trader_(trader),
      step_seconds_(static_cast<float>(session.app()->calculation_period()) / 1000.0f),
      money_(make_row_text()),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, *session.app(), trader_fade_seconds))
{
    // game() dereferences the session's game without a check, so a session without one is refused
    // here, before on_draw can get there.
    if (!session.game())
        throw std::logic_error("A trader's screen opened without a running game");
}

TraderScreen::~TraderScreen() = default;

Game& TraderScreen::game() const
{
    return *session_.game();
}

const std::wstring& TraderScreen::money_text() const
{
    return money_->text();
}

std::unique_ptr<lumo::StringSpot> TraderScreen::make_row_text()
{
    auto spot = std::make_unique<lumo::StringSpot>();
    spot->set_font(lumo::skin()->font_or_null(trader_font));
    spot->set_color(Zest::Color(0, 0, 0, 255));
    return spot;
}

void TraderScreen::set_row_text(lumo::StringSpot& spot, const std::wstring& text)
{
    spot.set_text(text);
    // The size is taken after the new text is in, because text_size measures what the spot holds
    // at that moment.
    spot.set_dimensions(spot.text_size());
}

std::shared_ptr<lumo::BasicSpot> TraderScreen::row_icon(const InventoryItem& item)
{
    std::shared_ptr<lumo::BasicSpot> icon = item.create_icon();
    // An animation that was never started draws nothing.
    if (auto* animation = dynamic_cast<lumo::AnimationSpot*>(icon.get()))
        animation->play();
    if (icon)
        icon->calculate(0.0f);
    return icon;
}

std::wstring TraderScreen::price_line(int shown)
{
    if (shown <= 0)
        return {};
    return lumo::skin()->formatted_text("root/shop_item/@price",
                                        {{L"%price%", format_number(shown, trader_delimiter())}});
}

void TraderScreen::lay_out(const std::vector<lumo::Control*>& rows)
{
    // -1 stands for "no amount shown yet", so the next on_draw finds a difference and writes the
    // money text anew.
    shown_money_ = -1;
    lumo::TableLayout table(skin_file_path(), "root/shop_screens/table");
    // Cells count from 1 while the vector counts from 0: rows[0] goes to "item_1" and rows[2] to
    // "item_3". With no rows the money is laid out alone.
    for (size_t i = 0; i < rows.size(); ++i)
        table.set_control(rows[i], "item_" + std::to_string(i + 1));
    table.set_spot(money_.get(), "money");
    table.layout();
    control().mark_dirty();
}

void TraderScreen::on_escape()
{
    screen_system().pop_screen();
}

void TraderScreen::on_draw(Zest::Graphics* graphics)
{
    const int money = game().money();
    // Drawing happens far more often than the money changes, so the text is looked up, formatted
    // and measured only for a new amount.
    if (money != shown_money_)
    {
        shown_money_ = money;
        set_row_text(*money_,
                     lumo::skin()->formatted_text("root/shop_item/@money",
                                                  {{L"%money%", format_number(money, trader_delimiter())}}));
    }
    money_->draw(graphics);
}

lumo::ScreenEffect* TraderScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
