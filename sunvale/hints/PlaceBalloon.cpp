/*
 * Builds the balloons of tutorial texts and puts them beside a point. The look comes from
 * properties under "root/tutorial", and the placing arithmetic is left to hint_balloon_place.
 * Placing reads the balloon's dimensions, so the content has to be in before place_balloon is
 * called.
 */
#include "sunvale/hints/PlaceBalloon.h"

#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/statics/StaticText.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/hints/BalloonPlace.h"
#include "sunvale/hints/HintBalloon.h"
#include "zest/graphics/Color.h"

namespace tavok::sunvale
{

void place_balloon(lumo::Tooltip& balloon, int x, int y, int offset)
{
    const math::Dimensions2<int> size = balloon.dimensions();
    const BalloonPlace place =
        hint_balloon_place(size.width(), size.height(), balloon.is_flipped_horizontally(),
                           balloon.is_flipped_vertically(), x, y, offset);
    // The flip calls take no wanted state, so each is made only when the present state differs
    // from the computed one.
    if (place.flipped_horizontally != balloon.is_flipped_horizontally())
        balloon.flip_horizontal();
    if (place.flipped_vertically != balloon.is_flipped_vertically())
        balloon.flip_vertical();
    balloon.set_position({place.x, place.y});
}

math::Dimensions2<int> tutorial_text_room(const std::string& hint)
{
    lumo::LumoPropertyHolder look("root/tutorial", lumo::lang_property_manager_id);
    lumo::LumoPropertyHolder own("root/tutorial/" + hint, lumo::lang_property_manager_id);
    // The fallbacks nest: the hint's own value, then the look's, then 300 by 200.
    return own.get_dimensions("text_dim", look.get_dimensions("text_dim", {300, 200}));
}

std::shared_ptr<lumo::Tooltip> make_tutorial_balloon(const std::string& text_path, bool mirror_horizontally,
                                                     bool mirror_vertically)
{
    lumo::Skin* skin = lumo::skin();
    // Without a skin the path itself is shown, widened character by character.
    return make_text_balloon(text_path,
                             skin ? skin->text(text_path) : std::wstring(text_path.begin(), text_path.end()),
                             mirror_horizontally, mirror_vertically);
}

std::shared_ptr<lumo::Tooltip> make_text_balloon(const std::string& text_path, const std::wstring& shown,
                                                 bool mirror_horizontally, bool mirror_vertically)
{
    auto balloon = std::make_shared<HintBalloon>(text_path, "root/tutorial/baloon");
    if (mirror_horizontally)
        balloon->flip_horizontal();
    if (mirror_vertically)
        balloon->flip_vertical();
    lumo::LumoPropertyHolder look("root/tutorial", lumo::lang_property_manager_id);
    auto text = std::make_shared<lumo::StaticText>();
    // The hint is the text's attribute: "x" for "root/tutorial/@x".
    const size_t at = text_path.rfind("/@");
    // For "root/tutorial/@level_up" the mark is found at 13, and the part from 15 on is
    // "level_up". A path without the mark is used whole as the hint's name.
    text->set_dimensions(tutorial_text_room(at == std::string::npos ? text_path : text_path.substr(at + 2)));
    text->set_position({0, 0});
    lumo::Skin* skin = lumo::skin();
    text->set_font(skin ? skin->font_or_null(look.get_value("text_font", "")) : nullptr);
    text->set_color(look.get_color("text_color", Zest::Color(255, 255, 255, 255)));
    text->set_text(shown);
    // The fit depends on the room, the font and the text, so it follows all three.
    text->fit_to_text();
    balloon->set_content(text);
    return balloon;
}

} // namespace tavok::sunvale
