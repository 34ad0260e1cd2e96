/*
 * Ties an image spot to a property set, with a bound callback that turns the picture's name into a
 * cached image through ResourceManager.
 */
#include "sunvale/images/ImageSpotProp.h"

#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/images/ResourceManager.h"

namespace tavok::sunvale
{

ImageSpotProp::ImageSpotProp(lumo::Control* owner, const std::string& path, const std::string& group)
    : group_(group), spot_(std::make_shared<lumo::ImageSpot>()),
      holder_(std::make_unique<lumo::PropertySpotHolder>(*spot_, owner, path, false,
                                                         lumo::lang_property_manager_id))
{
    // The callback keeps this, so the object must stay at its address while the holder lives.
    holder_->bind("image", "",
                  [this](const std::string& name)
                  { spot_->set_image(ResourceManager::instance()->get_image(group_, name)); });
}

// Defined where PropertySpotHolder is complete, as deleting it requires. The holder, declared
// last, goes before the spot it refers to.
ImageSpotProp::~ImageSpotProp() = default;

} // namespace tavok::sunvale
