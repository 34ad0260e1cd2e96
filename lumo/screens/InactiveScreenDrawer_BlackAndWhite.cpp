/*
 * Each update either drops the grey copy, when the screen is on top, or makes it once and raises
 * its opacity. draw_inactive paints the copy, and covers_screen tells ScreenControl when the
 * screen's own drawing can be left out. The copy's pointer doubles as the state: while it is null
 * there is no fade and nothing to paint.
 */
#include "lumo/screens/InactiveScreenDrawer_BlackAndWhite.h"

#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/InactiveScreenImage.h"
#include "lumo/screens/ScreenImage.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "tavok/diag/ProfileScope.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>

namespace tavok::lumo
{

namespace
{

constexpr float opaque = 255.0f;

} // namespace

InactiveScreenDrawer_BlackAndWhite::InactiveScreenDrawer_BlackAndWhite(BasicScreen& screen,
                                                                       const std::string& node)
    : InactiveScreenDrawer(screen), alpha_inc_time_(common_skin()->float_value(node, "alpha_inc_time", 1.0f))
{
}

void InactiveScreenDrawer_BlackAndWhite::on_calculate(float seconds)
{
    InactiveScreenDrawer::on_calculate(seconds);
    calculate_inactive(seconds);
}

void InactiveScreenDrawer_BlackAndWhite::on_draw(Zest::Graphics* graphics)
{
    InactiveScreenDrawer::on_draw(graphics);
    draw_inactive(graphics);
}

bool InactiveScreenDrawer_BlackAndWhite::covers_screen() const
{
    return screen_image_ && alpha_ >= opaque;
}

void InactiveScreenDrawer_BlackAndWhite::calculate_inactive(float seconds)
{
    // Screens draw only what is marked: every change of the copy is drawn again, a finished
    // fade no more.
    if (screen().is_top_screen())
    {
        if (screen_image_)
            mark_dirty();
        screen_image_.reset();
        return;
    }
    if (!screen_image_)
    {
        ProfileScope scope("m_screen_image_black_and_white creation");
        // The member stays null until the call returns, so covers_screen is false while the copy
        // is being made.
        screen_image_ = create_screen_image(screen());
        convert_to_grey(*screen_image_);
        // An earlier covering may have left the opacity at 255, which would show the new copy
        // without a fade.
        alpha_ = 0;
        mark_dirty();
    }
    const float before = alpha_;
    // A fade time of 0 (or less) shows the grey copy at once instead of dividing by zero.
    if (alpha_inc_time_ <= 0)
        alpha_ = opaque;
    else
        alpha_ = std::min(alpha_ + seconds * opaque / alpha_inc_time_, opaque);
    if (alpha_ != before)
        mark_dirty();
}

void InactiveScreenDrawer_BlackAndWhite::draw_inactive(Zest::Graphics* graphics)
{
    if (screen_image_)
        draw_image_alpha(*graphics, *screen_image_, {0, 0}, alpha_);
}

} // namespace tavok::lumo
