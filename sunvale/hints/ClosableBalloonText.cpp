/*
 * Builds a tutorial hint as two stacked child controls, the text on top and the close button under
 * it, then sizes itself to hold exactly both. All the work is in the constructor, where each child
 * must have its text and font before it is measured and placed. A click on the button runs the
 * owner's callback and changes nothing here.
 */
#include "sunvale/hints/ClosableBalloonText.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/statics/StaticText.h"
#include "lumo/xml/PropertyManagerRegistry.h"

#include <algorithm>

namespace tavok::sunvale
{

ClosableBalloonText::ClosableBalloonText(const std::string& text_path, std::function<void()> on_close)
    : text_(std::make_shared<lumo::StaticText>(this))
{
    lumo::LumoPropertyHolder look("root/tutorial", lumo::lang_property_manager_id);
    lumo::Skin* skin = lumo::skin();
    text_->set_dimensions(look.get_dimensions("text_dim", {300, 200}));
    text_->set_position({0, 0});
    text_->set_font(skin ? skin->font_or_null(look.get_value("text_font", "")) : nullptr);
    text_->set_color(look.get_color("text_color", Zest::Color(255, 255, 255, 255)));
    text_->set_text(skin ? skin->text(text_path) : std::wstring(text_path.begin(), text_path.end()));
    text_->fit_to_text();

    close_button_ = std::make_unique<lumo::StringButton>(this, "root/tutorial/close_button",
                                                         "root/button_styles/normal_small", nullptr);
    // The callback is moved into the click handler, which lives as long as the button does. An
    // empty function is allowed and makes the click do nothing.
    close_button_->set_on_click(
        [callback = std::move(on_close)]
        {
            if (callback)
                callback();
        });
    close_button_->set_text_path("root/button/tutorial_baloon_close/@label");
    close_button_->relayout();

    // Both children are centred in the wider one's width: a text 200 wide over a button 80 wide
    // gives width 200, with the text at x 0 and the button at x 60.
    const math::Dimensions2<int> text_size = text_->dimensions();
    const math::Dimensions2<int> button = close_button_->dimensions();
    const int width = std::max(text_size.width(), button.width());
    text_->set_position({(width - text_size.width()) / 2, 0});
    close_button_->set_position({(width - button.width()) / 2, text_size.height()});
    set_dimensions({width, text_size.height() + button.height()});
}

ClosableBalloonText::~ClosableBalloonText() = default;

} // namespace tavok::sunvale
