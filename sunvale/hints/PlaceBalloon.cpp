#include "sunvale/hints/PlaceBalloon.h"

#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/statics/StaticText.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/hints/HintBalloon.h"
#include "zest/graphics/Color.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
constexpr int balloon_area_width = 800;
constexpr int balloon_area_height = 600;

math::Point2<int> balloon_corner(const lumo::Tooltip& balloon, int x, int y, int offset)
{
    const math::Dimensions2<int> size = balloon.dimensions();
    const int left = balloon.is_flipped_horizontally() ? x - offset : x + offset - size.width();
    const int top = balloon.is_flipped_vertically() ? y : y - size.height();
    return {left, top};
}
} // namespace

void place_balloon(lumo::Tooltip& balloon, int x, int y, int offset)
{
    const math::Dimensions2<int> size = balloon.dimensions();
    math::Point2<int> corner = balloon_corner(balloon, x, y, offset);
    if (!balloon.is_flipped_horizontally() && !balloon.is_flipped_vertically())
    {
        // Turning towards the point's side keeps the tail on the point; an edge that passes the
        // far side is only pushed back, as turning would not help it.
        const bool flip_left = corner.x() < 0 && corner.x() + size.width() <= balloon_area_width;
        const bool flip_up = corner.y() < 0 && corner.y() + size.height() <= balloon_area_height;
        if (flip_left)
            balloon.flip_horizontal();
        if (flip_up)
            balloon.flip_vertical();
        if (flip_left || flip_up)
            corner = balloon_corner(balloon, x, y, offset);
    }
    // Never left outside the area: a balloon at y = -20 would hide its text.
    const int x_in = std::max(0, std::min(corner.x(), balloon_area_width - size.width()));
    const int y_in = std::max(0, std::min(corner.y(), balloon_area_height - size.height()));
    balloon.set_position({x_in, y_in});
}

math::Dimensions2<int> tutorial_text_room(const std::string& hint)
{
    lumo::LumoPropertyHolder look("root/tutorial", lumo::lang_property_manager_id);
    lumo::LumoPropertyHolder own("root/tutorial/" + hint, lumo::lang_property_manager_id);
    return own.get_dimensions("text_dim", look.get_dimensions("text_dim", {300, 200}));
}

std::shared_ptr<lumo::Tooltip> make_tutorial_balloon(const std::string& text_path, bool mirror_horizontally,
                                                     bool mirror_vertically)
{
    lumo::Skin* skin = lumo::skin();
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
    text->set_dimensions(tutorial_text_room(at == std::string::npos ? text_path : text_path.substr(at + 2)));
    text->set_position({0, 0});
    lumo::Skin* skin = lumo::skin();
    text->set_font(skin ? skin->font_or_null(look.get_value("text_font", "")) : nullptr);
    text->set_color(look.get_color("text_color", Zest::Color(255, 255, 255, 255)));
    text->set_text(shown);
    text->fit_to_text();
    balloon->set_content(text);
    return balloon;
}

} // namespace tavok::sunvale
