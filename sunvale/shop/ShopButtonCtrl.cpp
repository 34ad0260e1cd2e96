/*
 * Moves a button set by fading a picture of it out at the old place and in at the new one. A new
 * target turns the fade downwards; update() takes the picture, steps alpha_ and at zero moves the
 * set and asks for a fresh picture. At full alpha the picture is dropped and the live children
 * show again.
 */
#include "sunvale/shop/ShopButtonCtrl.h"

#include "sunvale/images/DrawImageFaded.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>

namespace tavok::sunvale
{

ShopButtonCtrl::ShopButtonCtrl() = default;
ShopButtonCtrl::~ShopButtonCtrl() = default;

void ShopButtonCtrl::set_target(const math::Point2<int>& target)
{
    if (target == target_)
        return;
    // A fade-in caught halfway turns back from its present alpha; a running fade-out just carries
    // on towards the newer target.
    if (speed_ > 0.0f)
        speed_ = -speed_;
    target_ = target;
    if (!snapshot_)
        recapture_ = true;
}

void ShopButtonCtrl::jump_to(const math::Point2<int>& target)
{
    target_ = target;
    speed_ = fade_speed;
    alpha_ = 1.0f;
    recapture_ = false;
    drop_snapshot();
    set_position(target);
}

bool ShopButtonCtrl::update(float seconds)
{
    if (!snapshot_ && !recapture_)
        return false;
    if (recapture_)
    {
        recapture_ = false;
        take_snapshot();
    }
    alpha_ += speed_ * seconds;
    if (alpha_ <= 0.0f)
    {
        alpha_ = 0.0f;
        speed_ = -speed_;
        set_position(target_);
        // The picture is taken again at the new place: what the buttons show may depend on it.
        recapture_ = true;
    }
    else if (alpha_ >= 1.0f)
    {
        alpha_ = 1.0f;
        drop_snapshot();
    }
    mark_dirty();
    return true;
}

void ShopButtonCtrl::take_snapshot()
{
    // The children may still be hidden from the last picture, and the old picture has to go before
    // drawing, or on_draw() would paint it instead of the children.
    set_children_visible(true);
    snapshot_.reset();
    const math::Dimensions2<int> size = dimensions();
    auto picture = std::make_unique<Zest::MemoryImage>();
    picture->Create(std::max(1, size.width()), std::max(1, size.height()));
    picture->ClearBits();
    Zest::Graphics graphics(picture.get());
    draw_at(&graphics, 0, 0);
    snapshot_ = std::move(picture);
    set_children_visible(false);
}

void ShopButtonCtrl::drop_snapshot()
{
    if (!snapshot_)
        return;
    snapshot_.reset();
    set_children_visible(true);
}

void ShopButtonCtrl::on_draw(Zest::Graphics* graphics)
{
    if (!snapshot_)
    {
        ControlsHolder::on_draw(graphics);
        return;
    }
    draw_image_faded(*graphics, snapshot_.get(), 0, 0, alpha_, snapshot_->GetWidth(), snapshot_->GetHeight());
}

} // namespace tavok::sunvale
