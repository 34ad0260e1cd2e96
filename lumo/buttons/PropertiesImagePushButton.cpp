/*
 * Shows four images whose paths come from editable properties. An updater per property stores the
 * new path and calls reload, which loads the images through the skin and hands them to store. The
 * images are owned here through shared pointers, while the base class works with the raw pointers.
 */
#include "lumo/buttons/PropertiesImagePushButton.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "tavok/properties/PropertyValueUpdater.h"

namespace tavok::lumo
{

PropertiesImagePushButton::PropertiesImagePushButton() : StateImagesButton(true) {}

PropertiesImagePushButton::PropertiesImagePushButton(Control* parent, const std::string& properties_path)
    : StateImagesButton(parent, properties_path, true),
      holder_(std::make_unique<LumoPropertyHolder>(properties_path, true))
{
    if (properties_path.empty())
        return;
    const std::pair<const char*, State> keys[] = {{"normal_image_path", state_normal},
                                                  {"active_image_path", state_active},
                                                  {"selected_image_path", state_selected},
                                                  {"disabled_image_path", state_disabled}};
    // The updaters capture this. holder_ is the last member and therefore destroyed first, while
    // the paths and images they write to still exist.
    for (const auto& [key, state] : keys)
        holder_->get_value(key, "",
                           properties::make_property_updater<const std::string&>(
                               [this, state = state](const std::string& path)
                               {
                                   paths_[state] = path;
                                   reload();
                               }));
}

// Defined here because destroying holder_ needs the complete LumoPropertyHolder, which the header
// only declares.
PropertiesImagePushButton::~PropertiesImagePushButton() = default;

void PropertiesImagePushButton::store(State state, std::shared_ptr<Zest::Image> image)
{
    // The array entry keeps the image alive for the raw pointer passed on below. The state is the
    // index, so its values 0 to 3 must match the array size of 4.
    images_[state] = std::move(image);
    set_state_image(state, images_[state].get());
}

void PropertiesImagePushButton::set_normal_image(std::shared_ptr<Zest::Image> image)
{
    store(state_normal, std::move(image));
    show(state_normal);
}

void PropertiesImagePushButton::set_active_image(std::shared_ptr<Zest::Image> image)
{
    store(state_active, std::move(image));
}

void PropertiesImagePushButton::set_selected_image(std::shared_ptr<Zest::Image> image)
{
    store(state_selected, std::move(image));
}

void PropertiesImagePushButton::set_disabled_image(std::shared_ptr<Zest::Image> image)
{
    store(state_disabled, std::move(image));
}

bool PropertiesImagePushButton::images_missing() const
{
    // A state with an empty path counts as missing too, as do all four of a default-constructed
    // button.
    for (const auto& image : images_)
        if (!image)
            return true;
    return false;
}

void PropertiesImagePushButton::reload()
{
    Skin* language_skin = skin();
    // One changed path reloads all four states; an empty path or an absent skin gives a null
    // image.
    for (int state = state_normal; state <= state_disabled; ++state)
    {
        const std::string& path = paths_[static_cast<size_t>(state)];
        store(static_cast<State>(state),
              language_skin && !path.empty() ? language_skin->get_image(path, true) : nullptr);
    }
    // The loop may have released the image shown so far, so the current pointer is taken afresh.
    show(state_normal);
}

} // namespace tavok::lumo
