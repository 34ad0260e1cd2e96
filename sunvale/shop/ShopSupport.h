#pragma once

#include "tavok/math/Point2.h"

#include <memory>
#include <string>

namespace Zest
{
class Graphics;
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class Control;
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class ControlsHolder;
class FillProgressImage;
class Game;

// What the shop items share: where their panels are laid out, how prices read, which pictures
// the panels show and the player's tutorial flags.
namespace shop
{

// "root/locations/" + the current town + "/shop_control/click_obj_buttons/" + key.
std::string panel_path(const Game& game, const std::string& key);
// The skin text "root/shop_screen_farm/price/@text" (or another path) with "%price%" set: with
// the skin's digit group delimiter, or as plain digits.
std::wstring price_text(int price, bool grouped, const char* path = "root/shop_screen_farm/price/@text");
// What the purse lacks for the price, in the money of the location: "You need 40 more gold."
std::wstring shortfall_text(const Game& game, int price);
// The skin text it is made from.
const char* shortfall_path(const Game& game);
// trunc(base x skill "buy_goods" x the difficulty's buy coefficient + 0.5).
int buy_price(const Game& game, int base);
// The panel's background: the picture named by the holder's property (empty by default) in
// resource group "shop".
void set_panel_background(ControlsHolder& panel, lumo::LumoPropertyHolder& holder,
                          const std::string& property);
// The control's centre on the screen, halves truncated.
math::Point2<int> centre_of(const lumo::Control& control);
// The player's tutorial flags; without a player nothing is shown and nothing is kept.
bool tutorial_shown(const Game& game, const std::string& flag);
void mark_tutorial_shown(const Game& game, const std::string& flag);
// Queues an offer's hint for "shop_" + the location while the offer is on sale, where the player
// can act on it. Otherwise the hint leaves the queue, so that a later visit does not point at a
// thing bought or gone. True when it stays queued.
bool offer_hint(Game& game, const std::string& hint, bool on_sale);
// The same for the hint about the panel named as it, placed at the panel's corner as the
// location's shop lays it out: each location puts its panels elsewhere, and the hint's hole and
// balloon follow.
void offer_panel_hint(Game& game, const std::string& key, bool on_sale);

// The picture at its position with an opacity: drawn as it is at 1, else drawn into a picture of
// its own and blitted modulated by (255, 255, 255, alpha x 255 + 0.5).
void draw_faded(Zest::Graphics* graphics, FillProgressImage& picture, float alpha);
void draw_faded(Zest::Graphics* graphics, Zest::Image* picture, const math::Point2<int>& at, float alpha);
// A picture of the vessel drawn full at (0, 0); its position and fill are put back.
std::unique_ptr<Zest::MemoryImage> full_picture(FillProgressImage& picture);

} // namespace shop
} // namespace tavok::sunvale
