#include "sunvale/controls/ProgressSpot.h"

#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/controls/ProgressSegments.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <cmath>

namespace tavok::sunvale
{

ProgressSpot::ProgressSpot(lumo::Control* owner, const std::string& name)
{
    ResourceManager& images = *ResourceManager::instance();
    glass_ = images.get_image("common", "data/game/level_up/glass");
    bar_ = images.get_image("common", "data/game/level_up/progress");
    if (bar_)
        set_dimensions({bar_->GetWidth(), bar_->GetHeight()});
    holder_ = std::make_unique<lumo::PropertySpotHolder>(*this, owner,
                                                         "root/level_up/progresses/" + name + "/progress",
                                                         false, lumo::lang_property_manager_id);
    using properties::make_property_updater;
    progress_color_ = holder_->get_color("progress_color", progress_color_,
                                         make_property_updater<const Zest::Color&>(
                                             [this](const Zest::Color& color) { progress_color_ = color; }));
    next_progress_color_ =
        holder_->get_color("next_progress_color", next_progress_color_,
                           make_property_updater<const Zest::Color&>([this](const Zest::Color& color)
                                                                     { next_progress_color_ = color; }));
}

ProgressSpot::~ProgressSpot() = default;

void ProgressSpot::on_draw(Zest::Graphics* g)
{
    Zest::Image* target = g->mDestImage;
    if (bar_ && target && (progress_ > 0 || next_progress_ > 0))
    {
        // Straight onto the destination: the bar is tinted, which the context would not do.
        const int x = static_cast<int>(std::lround(static_cast<float>(position().x()) + g->mTransX));
        const int y = static_cast<int>(std::lround(static_cast<float>(position().y()) + g->mTransY));
        const int h = bar_->GetHeight();
        const ProgressSegments segments(bar_->GetWidth(), progress_, next_progress_);
        if (segments.reached > 0)
            target->Blt(bar_, x, y, Zest::Rect(0, 0, segments.reached, h), progress_color_,
                        Zest::DRAWMODE_NORMAL);
        if (segments.gain > 0)
            target->Blt(bar_, x + segments.reached, y, Zest::Rect(segments.reached, 0, segments.gain, h),
                        next_progress_color_, Zest::DRAWMODE_NORMAL);
    }
    if (glass_)
        g->DrawImage(glass_, position().x(), position().y());
}

} // namespace tavok::sunvale
