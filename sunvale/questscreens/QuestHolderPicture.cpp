/*
 * Draws one picture with a fade and turns cursor events over it into a cursor change or a click
 * callback. A subclass hands in the picture through set_picture and picks the direction with
 * fade_towards; update then has to be called with the elapsed seconds for alpha to move. Drawing,
 * event acceptance and fading share alpha_, so a holder takes input again only when its fade in
 * has reached 1.
 */
#include "sunvale/questscreens/QuestHolderPicture.h"

#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "sunvale/cursor/CursorManager.h"
#include "sunvale/images/BltClipped.h"
#include "sunvale/images/ImageHitTest.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{
namespace
{
constexpr int talk_cursor_kind = 9;
}

QuestHolderPicture::QuestHolderPicture(CursorManager* cursors, std::string name, ClickCallback on_click)
    : cursors_(cursors), name_(std::move(name)), on_click_(std::move(on_click))
{
}

QuestHolderPicture::~QuestHolderPicture() = default;

// With the initial speed of 1, alpha 0.25 becomes 0.35 after 0.1 seconds. The clamp ends the fade
// exactly at 0 or 1, which the comparison with 1.0f in accepts_event depends on.
void QuestHolderPicture::update(float seconds)
{
    const float before = alpha_;
    alpha_ = std::clamp(alpha_ + fade_speed_ * seconds, 0.0f, 1.0f);
    // The main loop rests while nothing is marked: a fade draws itself to its end.
    if (alpha_ != before)
        mark_dirty();
}

// Leaves the fade speed as it is, so the next update goes on from this value in the last chosen
// direction.
void QuestHolderPicture::set_alpha_value(float alpha)
{
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

// The sign of the speed is the direction; its size is kept, so repeated calls change nothing.
void QuestHolderPicture::fade_towards(bool in)
{
    fade_speed_ = in ? std::fabs(fade_speed_) : -std::fabs(fade_speed_);
}

// Keeps the bare pointer: the image must live as long as it is set here.
void QuestHolderPicture::set_picture(Zest::Image* image)
{
    image_ = image;
    set_mask_image(image);
    hit_image_.reset();
    if (!image)
        return;
    hit_image_ = std::make_shared<Zest::MemoryImage>();
    hit_image_->Create(image->GetWidth(), image->GetHeight());
    // Pixels the picture does not paint have to stay transparent for the hit test.
    hit_image_->ClearBits();
    Zest::Graphics g(hit_image_.get());
    g.DrawImage(image, 0, 0);
}

lumo::EventAcceptance QuestHolderPicture::accepts_event(const lumo::events::Event* event)
{
    // A fading holder draws but takes no input.
    const bool wanted = alpha_ == 1.0f && image_ &&
                        (dynamic_cast<const lumo::SelectPressEvent*>(event) ||
                         dynamic_cast<const lumo::PositionEvent*>(event));
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

lumo::EventProcessing QuestHolderPicture::process_event(const lumo::events::Event* event)
{
    const auto* cursor = dynamic_cast<const lumo::CursorEvent*>(event);
    if (event->processor() || !cursor || !hit_image_)
        return {};
    // The hit image starts at 0,0, so the control's origin is subtracted: a cursor at 120,80 over
    // a holder at 100,50 tests pixel 20,30.
    const math::Point2<int> at = cursor->position();
    const math::Point2<int> origin = absolute_position();
    if (!hit_test(at) || image_hit_test(*hit_image_, {at.x() - origin.x(), at.y() - origin.y()}))
        return {};
    if (dynamic_cast<const lumo::PositionEvent*>(event))
    {
        if (cursors_)
            cursors_->set_cursor(talk_cursor_kind);
        return lumo::EventProcessing::yes();
    }
    if (dynamic_cast<const lumo::SelectPressEvent*>(event))
    {
        // The callback may replace this holder: it runs on copies.
        const ClickCallback callback = on_click_;
        const std::string name = name_;
        if (callback)
            callback(name);
        return lumo::EventProcessing::yes();
    }
    return {};
}

void QuestHolderPicture::on_draw(Zest::Graphics* graphics)
{
    if (!image_ || alpha_ <= 0)
        return;
    if (alpha_ >= 1.0f)
    {
        graphics->DrawImage(image_, 0, 0);
        return;
    }
    // Straight onto the destination, but cut to the clip rectangle: a holder half off the
    // screen must not write past the surface.
    const auto x = static_cast<int>(std::lround(graphics->mTransX));
    const auto y = static_cast<int>(std::lround(graphics->mTransY));
    // The offset comes from the graphics translation because the blit is given x and y itself;
    // alpha 0.5 gives a colour alpha of 128.
    blt_clipped(graphics, image_, x, y, Zest::Color(255, 255, 255, static_cast<int>(alpha_ * 255 + 0.5f)));
}

} // namespace tavok::sunvale
