/*
 * Forms the common base of two-button question popups. The constructor reads places, colours and
 * the button face from the skin and makes both buttons; a derived dialog then calls place_buttons
 * with the space its texts need, which also sets the dialog's own size. Clicks and keys meet in
 * press_yes and press_cancel, and both go through run. Cancel gets its click handler in the
 * constructor, while the yes button gets one only in set_on_yes.
 */
#include "sunvale/shop/ShopQuestionDialog.h"

#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/shop/FacedPushButton.h"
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

std::unique_ptr<FacedPushButton> question_button(lumo::Control* parent, const std::string& label,
                                                 const Zest::Image* face)
{
    // Without a face the button is still made, with default dimensions in place of the picture's.
    const math::Dimensions2<int> face_size =
        face ? math::Dimensions2<int>(face->GetWidth(), face->GetHeight()) : math::Dimensions2<int>();
    return std::make_unique<FacedPushButton>(parent, "root/button/" + label, "root/button/normal", face_size);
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
    std::string face;
    // A missing or empty path leaves button_face_ null. The layout then counts the face as 0 by 0
    // and draw_button_faces skips it. This has to come before the buttons, which take the face's
    // size when made.
    if (skin.read_string(layout_prefix + "button_face", "path", face) && !face.empty())
        button_face_ = skin.get_image(face);
    yes_button_ = question_button(this, yes_label, button_face_.get());
    cancel_button_ = question_button(this, "cancel", button_face_.get());
    // The handler looks up on_cancel_ at the click, so set_on_cancel can store or replace the
    // action later without wiring the button again.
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

// For example, width 300, bottom 200, a 100 x 40 face and a 60 x 20 yes label give top 210 and a
// centre at 75, so the label goes to (45, 220). A label taller than the face starts at top itself,
// as the offset never goes below 0.
void ShopQuestionDialog::place_buttons(int width, int bottom)
{
    const int face_width = button_face_ ? button_face_->GetWidth() : 0;
    const int face_height = button_face_ ? button_face_->GetHeight() : 0;
    // Wide enough for both faces, each centred on its quarter, with a gap between them.
    if (face_width > 0)
        width = std::max(width, (face_width + question_button_gap) * 2);
    const int top = bottom + question_button_gap;
    // With a face 100 wide the width is at least 220, so the centres fall on 55 and 165 and 10
    // pixels stay between the faces.
    const int quarter = width / 4;
    // Starts from the face, so that labels lower than it do not shrink the dialog.
    int tallest = face_height;
    for (auto [button, centre] :
         {std::pair{yes_button_.get(), quarter}, std::pair{cancel_button_.get(), quarter * 3}})
    {
        const math::Dimensions2<int> size = button->dimensions();
        // The label stands in the middle of its face.
        button->set_position(
            {centre - size.width() / 2, top + std::max(0, (face_height - size.height()) / 2)});
        tallest = std::max(tallest, size.height());
    }
    set_dimensions({width, top - question_button_gap + tallest + question_bottom_gap});
}

void ShopQuestionDialog::draw_button_faces(Zest::Graphics* graphics) const
{
    for (const FacedPushButton* button : {yes_button_.get(), cancel_button_.get()})
    {
        if (!button_face_ || !button->is_visible())
            continue;
        const math::Rect<int> face = button->face();
        graphics->DrawImage(button_face_.get(), face.min().x(), face.min().y());
    }
}

// The cast turns the bool into 1 for a position, select press or key press event and 0 for other
// kinds.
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
        // Escape does not look at the cancel button's state, while Enter needs the yes button
        // enabled and an action set. Other keys do nothing here but still count as processed.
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
    // The x is the line's middle: a text 101 wide at x 200 starts at 150, as the half is
    // truncated.
    line.font->DrawString(graphics, line.position.x() - line.width() / 2,
                          line.position.y() + line.font->GetAscent(), line.text, line_color_,
                          Zest::Rect(0, 0, 0, 0));
}

void ShopQuestionDialog::run(const Callback& callback)
{
    // The reference leads to a member of the dialog, which would die with it in the middle of the
    // call; the local copy lives until the call returns. For the same reason nothing after copy()
    // may touch the dialog.
    const Callback copy = callback;
    if (copy)
        copy();
}

} // namespace tavok::sunvale
