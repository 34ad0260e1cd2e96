/*
 * Builds hint balloons that leave the mouse to whatever lies beneath them and takes them down
 * again, the caller's shared pointer telling whether a balloon is up.
 */
#include "sunvale/story/StoryBalloons.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/statics/StaticText.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/hints/HintBalloon.h"
#include "zest/widget/WidgetFlags.h"

namespace tavok::sunvale
{
namespace
{

void let_mouse_through(lumo::Control& control)
{
    // Frame and text are separate controls, so both must give up the mouse: the text through
    // set_mouse_transparent, the frame through this flag change.
    Zest::FlagChange& change = control.impl()->mWidgetFlagsMod;
    change.remove = Zest::WidgetFlag_AllowMouse;
    change.add = 0;
}

} // namespace

std::shared_ptr<lumo::Tooltip> make_plain_balloon(const std::string& text_path, const std::string& look_path,
                                                  const math::Dimensions2<int>& box, bool mirror_horizontally,
                                                  bool mirror_vertically)
{
    auto balloon = std::make_shared<HintBalloon>(text_path, "root/tutorial/baloon");
    if (mirror_vertically)
        balloon->flip_vertical();
    if (mirror_horizontally)
        balloon->flip_horizontal();
    lumo::LumoPropertyHolder look(look_path, std::string(lumo::lang_property_manager_id));
    auto text = std::make_shared<lumo::StaticText>();
    text->set_mouse_transparent(true);
    const lumo::Skin* skin = lumo::skin();
    text->set_font(skin ? skin->font_or_null(look.get_value("font", "")) : nullptr);
    text->set_color(look.get_color("color", Zest::Color(0, 0, 0, 255)));
    // The box comes before fit_to_text, which cuts the control down to its text, and the balloon
    // receives the content at its final size.
    text->set_dimensions(box);
    // Without a skin there is no font, and the path itself, widened character by character, stands
    // in for the text.
    text->set_text(skin ? skin->text(text_path) : std::wstring(text_path.begin(), text_path.end()));
    text->fit_to_text();
    balloon->set_content(text);
    let_mouse_through(*balloon);
    return balloon;
}

// The reference lets the caller's own pointer become null. A null balloon is accepted, so callers
// need no check.
void remove_balloon(std::shared_ptr<lumo::Tooltip>& balloon)
{
    if (!balloon)
        return;
    balloon->remove_from_parent();
    balloon.reset();
}

} // namespace tavok::sunvale
