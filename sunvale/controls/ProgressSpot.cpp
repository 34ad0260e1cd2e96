/*
 * Draws a two-colour bar and then the glass over it. The constructor binds both colours to the
 * base's property holder, so a later edit shows at the next draw. Drawing turns the two fractions
 * into pixel spans and copies the matching strips of the bar picture.
 */
#include "sunvale/controls/ProgressSpot.h"

#include "lumo/properties/PropertySpotHolder.h"
#include "sunvale/controls/ProgressSegments.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <cmath>

namespace tavok::sunvale
{

ProgressSpot::ProgressSpot(lumo::Control* owner, const std::string& name) : ProgressGlass(owner, name)
{
    using properties::make_property_updater;
    progress_color_ = holder().get_color("progress_color", progress_color_,
                                         make_property_updater<const Zest::Color&>(
                                             [this](const Zest::Color& color) { progress_color_ = color; }));
    next_progress_color_ =
        holder().get_color("next_progress_color", next_progress_color_,
                           make_property_updater<const Zest::Color&>([this](const Zest::Color& color)
                                                                     { next_progress_color_ = color; }));
}

ProgressSpot::~ProgressSpot() = default;

void ProgressSpot::on_draw(Zest::Graphics* g)
{
    // These copies bypass the context, so its translation is added to the position by hand below.
    Zest::Image* target = g->mDestImage;
    if (progress_image_ && target && (progress() > 0 || next_progress() > 0))
    {
        // Straight onto the destination: the bar is tinted, which the context would not do.
        const int x = static_cast<int>(std::lround(static_cast<float>(position().x()) + g->mTransX));
        const int y = static_cast<int>(std::lround(static_cast<float>(position().y()) + g->mTransY));
        const int h = progress_image_->GetHeight();
        const ProgressSegments segments(progress_image_->GetWidth(), progress(), next_progress());
        if (segments.reached > 0)
            target->Blt(progress_image_, x, y, Zest::Rect(0, 0, segments.reached, h), progress_color_,
                        Zest::DRAWMODE_NORMAL);
        // The source strip starts where the reached one ends, so the picture runs on without a
        // jump: width 100 with 0.4 and 0.65 copies columns 0 to 39, then 40 to 64.
        if (segments.gain > 0)
            target->Blt(progress_image_, x + segments.reached, y,
                        Zest::Rect(segments.reached, 0, segments.gain, h), next_progress_color_,
                        Zest::DRAWMODE_NORMAL);
    }
    // Comes last to lie over the bar, and runs even when no bar was drawn.
    draw_glass(g);
}

} // namespace tavok::sunvale
