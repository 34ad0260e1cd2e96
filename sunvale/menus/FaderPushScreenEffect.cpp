/*
 * Draws the transition of a newly pushed screen as a black layer with a still picture of the
 * screen over it. Drawing and updating take turns through one flag: each draw raises it, and an
 * update moves the progress by one tick only if it finds the flag raised, then lowers it. Starting
 * comes first, since it resets the progress and takes the picture.
 */
#include "sunvale/menus/FaderPushScreenEffect.h"

#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/InactiveScreenImage.h"
#include "lumo/screens/ScreenImage.h"
#include "sunvale/shell/App.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>

namespace tavok::sunvale
{

FaderPushScreenEffect::FaderPushScreenEffect(lumo::BasicScreen& screen, App& app, float duration_seconds)
    : lumo::PushScreenEffect(screen), app_(app),
      tick_(static_cast<float>(app.calculation_period()) / 1000.0f),
      // A zero length shows the screen on the first drawn step.
      rate_(duration_seconds > 0 ? 1.0f / duration_seconds : 1e30f)
{
}

FaderPushScreenEffect::~FaderPushScreenEffect() = default;

void FaderPushScreenEffect::end()
{
    picture_.reset();
}

void FaderPushScreenEffect::start()
{
    // Time starts with the first frame drawn at 0, not before it.
    progress_ = 0;
    drawn_ = false;
    if (lumo::BasicScreen* shown = screen())
        picture_ = lumo::create_screen_image(*shown);
}

bool FaderPushScreenEffect::update()
{
    if (drawn_)
    {
        // With a 10 ms period and a 0.2 s fade one step is 5 * 0.01 = 0.05, so about 20 drawn
        // frames reach the cap of 1.
        progress_ = std::min(progress_ + rate_ * tick_, 1.0f);
        drawn_ = false;
    }
    return progress_ < 1.0f;
}

void FaderPushScreenEffect::draw(Zest::Graphics* graphics)
{
    const float dim = screen() ? screen()->dim_alpha() : 0.0f;
    const Zest::Color old_color = graphics->GetColor();
    // A dim of 0.5 at half progress gives 0.5 * 0.5 * 255 + 0.5 = 64.25, so alpha 64.
    graphics->SetColor(Zest::Color(0, 0, 0, static_cast<int>(dim * progress_ * 255.0f + 0.5f)));
    graphics->FillRect(0, 0, app_.width, app_.height);
    graphics->SetColor(old_color);
    if (picture_)
    {
        const math::Point2<int> corner(app_.width / 2 - picture_->GetWidth() / 2,
                                       app_.height / 2 - picture_->GetHeight() / 2);
        lumo::draw_image_alpha(*graphics, *picture_, corner, progress_ * 255.0f + 0.5f);
    }
    drawn_ = true;
}

} // namespace tavok::sunvale
