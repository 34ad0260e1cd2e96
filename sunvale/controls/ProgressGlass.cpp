/*
 * Holds what a progress display builds on: the glass and progress pictures and the holder of its
 * settings. A derived class draws its bars first and then calls draw_glass.
 */
#include "sunvale/controls/ProgressGlass.h"

#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/images/ResourceManager.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{

ProgressGlass::ProgressGlass(lumo::Control* owner, const std::string& name)
{
    ResourceManager& images = *ResourceManager::instance();
    glass_ = images.get_image("common", "data/game/level_up/glass");
    progress_image_ = images.get_image("common", "data/game/level_up/progress");
    // The progress picture sets the size of the spot; without it no size is set here.
    if (progress_image_)
        set_dimensions({progress_image_->GetWidth(), progress_image_->GetHeight()});
    // The name selects the settings node: "a" gives root/level_up/progresses/a/progress.
    holder_ = std::make_unique<lumo::PropertySpotHolder>(*this, owner,
                                                         "root/level_up/progresses/" + name + "/progress",
                                                         false, lumo::lang_property_manager_id);
}

ProgressGlass::~ProgressGlass() = default;

void ProgressGlass::draw_glass(Zest::Graphics* g)
{
    if (glass_)
        g->DrawImage(glass_, position().x(), position().y());
}

} // namespace tavok::sunvale
