#pragma once

#include "lumo/buttons/StateImagesButton.h"

namespace tavok::lumo
{

// A push button showing the skin's image resources path + "/normal", "/active", "/selected" and
// "/disabled", stretched to the control.
class ImagePushButton : public StateImagesButton
{
public:
    ImagePushButton();
    ImagePushButton(Control* parent, const std::string& properties_path);

    // Stores the image and makes it current.
    void set_normal_image(Zest::Image* image);
    void set_active_image(Zest::Image* image) { set_state_image(state_active, image); }
    void set_selected_image(Zest::Image* image) { set_state_image(state_selected, image); }
    void set_disabled_image(Zest::Image* image) { set_state_image(state_disabled, image); }
};

} // namespace tavok::lumo
