#include "sunvale/shop/ShopQuestionDialog.h"

#include "lumo/buttons/StringPushButton.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
constexpr int question_escape_key = 27;
constexpr int question_enter_key = 13;
// Between the texts and the buttons, and under the buttons.
constexpr int question_button_gap = 10;
constexpr int question_bottom_gap = 20;

std::unique_ptr<lumo::StringPushButton> question_button(lumo::Control* parent, const std::string& label)
{
    // The label's own node is the button's path too, so that the style's label lookup finds it.
    const std::string path = "root/button/" + label;
    return std::make_unique<lumo::StringPushButton>(parent, path, "root/button/normal", path);
}
} // namespace

const std::string ShopQuestionDialog::layout_prefix = "root/buy_shop_item_screen/";

ShopQuestionDialog::ShopQuestionDialog(Zest::Image* picture, const std::string& yes_label) : picture_(picture)
{
    lumo::Skin& skin = *lumo::skin();
    picture_position_ = skin.position(layout_prefix + "image_rect");
    picture_size_ = skin.dimensions(layout_prefix + "image_rect");
    line_color_ = skin.color(layout_prefix + "line_color");
    text_color_ = skin.color(layout_prefix + "text_color");
    yes_button_ = question_button(this, yes_label);
    cancel_button_ = question_button(this, "cancel");
    cancel_button_->set_on_click([this] { press_cancel(); });
}

ShopQuestionDialog::~ShopQuestionDialog() = default;

int ShopQuestionDialog::Line::width() const
{
    return font ? font->StringWidth(text) : 0;
}

void ShopQuestionDialog::set_on_yes(Callback callback)
{
    on_yes_ = std::move(callback);
    yes_button_->set_on_click([this] { press_yes(); });
}

void ShopQuestionDialog::set_on_cancel(Callback callback)
{
    on_cancel_ = std::move(callback);
}

void ShopQuestionDialog::place_buttons(int width, int bottom)
{
    const int top = bottom + question_button_gap;
    const int quarter = width / 4;
    yes_button_->set_position({quarter - yes_button_->dimensions().width() / 2, top});
    cancel_button_->set_position({quarter * 3 - cancel_button_->dimensions().width() / 2, top});
    const int tallest = std::max(yes_button_->dimensions().height(), cancel_button_->dimensions().height());
    set_dimensions({width, top - question_button_gap + tallest + question_bottom_gap});
}

lumo::EventAcceptance ShopQuestionDialog::accepts_event(const lumo::events::Event* event)
{
    const bool wanted = dynamic_cast<const lumo::PositionEvent*>(event) ||
                        dynamic_cast<const lumo::SelectPressEvent*>(event) ||
                        dynamic_cast<const lumo::KeyPressEvent*>(event);
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

lumo::EventProcessing ShopQuestionDialog::process_event(const lumo::events::Event* event)
{
    if (const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event))
    {
        if (key->key_code() == question_escape_key)
            press_cancel();
        else if (key->key_code() == question_enter_key && yes_button_->is_enabled() && on_yes_)
            press_yes();
    }
    return lumo::EventProcessing::yes();
}

void ShopQuestionDialog::draw_line(Zest::Graphics* graphics, const Line& line) const
{
    if (!line.font)
        return;
    line.font->DrawString(graphics, line.position.x() - line.width() / 2,
                          line.position.y() + line.font->GetAscent(), line.text, line_color_,
                          Zest::Rect(0, 0, 0, 0));
}

void ShopQuestionDialog::run(const Callback& callback)
{
    const Callback copy = callback;
    if (copy)
        copy();
}

} // namespace tavok::sunvale
