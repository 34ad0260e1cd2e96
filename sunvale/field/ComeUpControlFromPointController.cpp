/*
 * Draws a picture whose position and size follow one share of elapsed time, while a child control
 * over the host blocks input. Drawing and updating take turns through drawn_: a draw permits the
 * next update to count, and that update asks the host to redraw.
 */
#include "sunvale/field/ComeUpControlFromPointController.h"

#include "zest/graphics/Graphics.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
int rounded(float value)
{
    return static_cast<int>(value + 0.5f);
}
} // namespace

ComeUpControlFromPointController::ComeUpControlFromPointController(std::shared_ptr<Zest::Image> picture,
                                                                   const math::Point2<int>& from,
                                                                   const math::Point2<int>& to,
                                                                   const math::Dimensions2<int>& size,
                                                                   float time, std::function<void()> on_done,
                                                                   lumo::Control* control, bool reverse)
    : from_(from), to_(to), size_(size), control_(control), reverse_(reverse), time_(time),
      picture_(std::move(picture)), on_done_(std::move(on_done)),
      handler_(std::make_shared<AllEventsHandler>())
{
    if (control_)
    {
        control_->add_child(handler_.get());
        handler_->set_dimensions(control_->dimensions());
    }
}

void ComeUpControlFromPointController::update(float seconds)
{
    // Updates without a draw in between are dropped, so a slow frame cannot skip the animation:
    // two updates of 0.1 after one draw advance it by 0.1.
    if (!drawn_)
        return;
    drawn_ = false;
    elapsed_ += seconds;
    if (elapsed_ >= time_)
    {
        // The handler is released and the finished flag set before the callback, which therefore
        // sees a finished controller whose handler() is null.
        handler_.reset();
        finish();
        if (on_done_)
            on_done_();
    }
    if (control_)
        control_->mark_dirty();
}

float ComeUpControlFromPointController::share() const
{
    const float grown = time_ > 0 ? std::clamp(elapsed_ / time_, 0.0f, 1.0f) : 1.0f;
    return reverse_ ? 1 - grown : grown;
}

void ComeUpControlFromPointController::draw(Zest::Graphics* graphics)
{
    // Set before the picture test, so time also runs on without a picture.
    drawn_ = true;
    if (!picture_)
        return;
    const float t = share();
    // At a share of 0.25, going from x 100 to 200 with a width of 80 draws at 125, 20 wide.
    const float x = static_cast<float>(from_.x()) + static_cast<float>(to_.x() - from_.x()) * t;
    const float y = static_cast<float>(from_.y()) + static_cast<float>(to_.y() - from_.y()) * t;
    graphics->DrawImage(picture_.get(), rounded(x), rounded(y),
                        rounded(static_cast<float>(size_.width()) * t),
                        rounded(static_cast<float>(size_.height()) * t));
}

} // namespace tavok::sunvale
