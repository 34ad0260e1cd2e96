/*
 * Gathers free functions that the shop items call for skin paths, price texts, hints and pictures.
 * They keep no state of their own: what they read or change lives in the game, its user or the
 * objects passed in. The functions that render a FillProgressImage into a picture of their own
 * move it for a moment and put it back before they return.
 */
#include "sunvale/shop/ShopSupport.h"

#include "lumo/controls/Control.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/field/FillProgressImage.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/BltClipped.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/NumberFormat.h"
#include "sunvale/shop/ShopItem.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>

namespace tavok::sunvale::shop
{

std::string panel_path(const Game& game, const std::string& key)
{
    // A town's skin block is keyed by its location's name.
    return "root/locations/" + game.location() + "/shop_control/click_obj_buttons/" + key;
}

std::wstring price_text(int price, bool grouped, const char* path)
{
    TextParams params;
    if (grouped)
        set_text_param(params, L"%price%", format_number(price, lumo::skin()->text("root/delimiter/@text")));
    else
        set_text_param_int(params, L"%price%", price);
    return lumo::skin()->formatted_text(path, params);
}

std::wstring shortfall_text(const Game& game, int price)
{
    // With 60 in the purse a price of 100 gives 40; with 150 it gives 0 rather than -50.
    return price_text(std::max(0, price - game.money()), true, shortfall_path(game));
}

const char* shortfall_path(const Game& game)
{
    // Both results are string literals, so the caller may keep the pointer.
    return game.pays_in_crystals() ? "root/shop_screen_farm/short_money/@crystals"
                                   : "root/shop_screen_farm/short_money/@gold";
}

int buy_price(const Game& game, int base)
{
    return calc_buy_price(base, game.skills());
}

void set_panel_background(ControlsHolder& panel, lumo::LumoPropertyHolder& holder,
                          const std::string& property)
{
    const std::string path = holder.get_value(property, std::string());
    panel.set_background(ResourceManager::instance()->get_image("shop", path), path);
}

// A control at (100, 50) of 75 x 31 has its centre at (137, 65).
math::Point2<int> centre_of(const lumo::Control& control)
{
    const math::Point2<int> at = control.absolute_position();
    return {at.x() + control.dimensions().width() / 2, at.y() + control.dimensions().height() / 2};
}

bool tutorial_shown(const Game& game, const std::string& flag)
{
    const GameSession* session = game.session();
    // The order of the tests matters: the user is reached only once a session and a user are known
    // to exist.
    return session && session->has_user() && session->user()->tutorial_shown(flag);
}

void mark_tutorial_shown(const Game& game, const std::string& flag)
{
    const GameSession* session = game.session();
    if (session && session->has_user())
        session->user()->mark_tutorial_shown(flag);
}

bool offer_hint(Game& game, const std::string& hint, bool on_sale)
{
    // The queue is keyed by the location, so without one it is left untouched, even when the hint
    // is not on sale.
    if (game.location().empty())
        return false;
    const std::string screen = "shop_" + game.location();
    if (on_sale)
    {
        game.hints().queue(screen, hint);
        return true;
    }
    game.hints().unqueue(screen, hint);
    return false;
}

void offer_panel_hint(Game& game, const std::string& key, bool on_sale)
{
    // The call comes first in either case, because it also takes the hint off the queue when the
    // offer is gone. Only a queued hint is given a position.
    if (!offer_hint(game, key, on_sale))
        return;
    lumo::LumoPropertyHolder panel(panel_path(game, key), false);
    game.hints().set_position("shop_" + game.location(), key, panel.get_point("position", {0, 0}));
}

namespace
{
// Adding 0.5 rounds to the nearest step: 0.5 gives 128 and 0.25 gives 64. The alpha must lie in 0
// to 1 for the result to stay within 0 to 255.
int shop_alpha(float alpha)
{
    return static_cast<int>(alpha * 255.0f + 0.5f);
}
} // namespace

// The picture is put together at full strength first and blended once as a whole; fading its
// layers one by one would let the back show through the content.
void draw_faded(Zest::Graphics* graphics, FillProgressImage& picture, float alpha)
{
    if (alpha == 1.0f)
    {
        picture.draw(graphics);
        return;
    }
    // Has to be a copy, since the position is overwritten below and then needed both to restore it
    // and to place the result.
    const math::Point2<int> at = picture.position();
    const math::Dimensions2<int> size = picture.dimensions();
    Zest::MemoryImage faded;
    // An empty picture still gets a buffer of one pixel by one.
    faded.Create(std::max(1, size.width()), std::max(1, size.height()));
    faded.ClearBits();
    // The buffer is only as large as the picture, so the drawing has to start at its corner.
    picture.set_position({0, 0});
    Zest::Graphics into(&faded);
    picture.draw(&into);
    picture.set_position(at);
    blt_clipped(graphics, &faded, at.x(), at.y(), Zest::Color(255, 255, 255, shop_alpha(alpha)));
}

void draw_faded(Zest::Graphics* graphics, Zest::Image* picture, const math::Point2<int>& at, float alpha)
{
    if (!picture)
        return;
    if (alpha == 1.0f)
        graphics->DrawImage(picture, at.x(), at.y());
    else
        blt_clipped(graphics, picture, at.x(), at.y(), Zest::Color(255, 255, 255, shop_alpha(alpha)));
}

// The result is a snapshot owned by the caller: later changes to the vessel's fill or place do not
// reach it.
std::unique_ptr<Zest::MemoryImage> full_picture(FillProgressImage& picture)
{
    const math::Point2<int> at = picture.position();
    const float fill = picture.fill();
    const math::Dimensions2<int> size = picture.dimensions();
    auto icon = std::make_unique<Zest::MemoryImage>();
    icon->Create(std::max(1, size.width()), std::max(1, size.height()));
    icon->ClearBits();
    picture.set_position({0, 0});
    picture.set_fill(1.0f);
    Zest::Graphics graphics(icon.get());
    picture.draw(&graphics);
    picture.set_position(at);
    picture.set_fill(fill);
    return icon;
}

} // namespace tavok::sunvale::shop
