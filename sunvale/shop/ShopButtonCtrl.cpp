#include "sunvale/shop/ShopButtonCtrl.h"

#include "sunvale/images/DrawImageFaded.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{

void ShopButtonCtrl::set_target(const math::Point2<int>& target)
{
    if (target == target_)
        return;
    target_ = target;
    fading_out_ = true;
    fading_in_ = false;
}

void ShopButtonCtrl::jump_to(const math::Point2<int>& target)
{
    target_ = target;
    fading_out_ = false;
    fading_in_ = false;
    alpha_ = 1.0f;
    set_position(target);
}

bool ShopButtonCtrl::update(float seconds)
{
    if (fading_out_)
    {
        alpha_ = std::max(0.0f, alpha_ - fade_speed * seconds);
        if (alpha_ <= 0.0f)
        {
            set_position(target_);
            fading_out_ = false;
            fading_in_ = true;
        }
    }
    else if (fading_in_)
    {
        alpha_ = std::min(1.0f, alpha_ + fade_speed * seconds);
        fading_in_ = alpha_ < 1.0f;
    }
    else
        return false;
    mark_dirty();
    return true;
}

void ShopButtonCtrl::on_draw(Zest::Graphics* graphics)
{
    if (alpha_ >= 1.0f || !background())
    {
        ControlsHolder::on_draw(graphics);
        return;
    }
    draw_image_faded(*graphics, background(), 0, 0, alpha_, background()->GetWidth(),
                     background()->GetHeight());
}

} // namespace tavok::sunvale
