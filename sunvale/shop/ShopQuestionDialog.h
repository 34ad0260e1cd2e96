#pragma once

#include "sunvale/farmscreens/ShopItemOnClickControl.h"
#include "sunvale/shop/FacedPushButton.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"
#include "zest/graphics/Color.h"

#include <memory>
#include <string>

namespace Zest
{
class Font;
class Graphics;
class Image;
} // namespace Zest

namespace tavok::sunvale
{

// A question of the farm shop in its popup: a picture, two centred lines and two push buttons,
// the one that answers yes (buy, sell) on the left and cancel on the right. The places come from
// the skin under "root/buy_shop_item_screen/"; the dialog computes the rest from its texts.
class ShopQuestionDialog : public ShopItemOnClickControl
{
public:
    ~ShopQuestionDialog() override;

    // The open dialog takes every event, so nothing behind it reacts; its buttons, served first,
    // answer the pointer. Escape cancels; Enter answers yes while that button is enabled and has
    // an action.
    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    FacedPushButton& yes_button() const { return *yes_button_; }
    FacedPushButton& cancel_button() const { return *cancel_button_; }
    void set_on_cancel(Callback callback);
    // What the buttons do; nothing without an action.
    void press_yes() const { run(on_yes_); }
    void press_cancel() const { run(on_cancel_); }

protected:
    // One line drawn centred on its x, its baseline at its y plus the font's ascent.
    struct Line
    {
        std::wstring text;
        Zest::Font* font = nullptr; // the skin's
        math::Point2<int> position;
        int width() const;
    };

    // The buttons labelled by "root/button/" + label + "/@label", each standing on the skin's
    // button face, which answers the pointer as its label does.
    ShopQuestionDialog(Zest::Image* picture, const std::string& yes_label);

    // The buttons a quarter and three quarters across the width, 10 pixels under the bottom;
    // the dialog takes the width and the height under the buttons.
    void place_buttons(int width, int bottom);
    void set_on_yes(Callback callback);
    void draw_line(Zest::Graphics* graphics, const Line& line) const;
    // The skin's face behind each shown label: the labels alone read as words, not buttons.
    void draw_button_faces(Zest::Graphics* graphics) const;

    // Where the dialog's parts lie.
    static const std::string layout_prefix;

    Zest::Image* picture_; // the caller's
    math::Point2<int> picture_position_;
    math::Dimensions2<int> picture_size_;
    // The colour of the two lines, and of the texts under them.
    Zest::Color line_color_;
    Zest::Color text_color_;

private:
    // Runs a copy: the callback may close the popup that holds the dialog.
    static void run(const Callback& callback);

    // "path" of the skin node "button_face": the picture every button stands on.
    std::shared_ptr<Zest::Image> button_face_;

    std::unique_ptr<FacedPushButton> yes_button_;
    std::unique_ptr<FacedPushButton> cancel_button_;
    Callback on_yes_;
    Callback on_cancel_;
};

} // namespace tavok::sunvale
