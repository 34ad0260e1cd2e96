/*
 * Fills the four state images of a stretched button from the skin and leaves drawing and state
 * changes to StateImagesButton.
 */
#include "lumo/buttons/ImagePushButton.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"

namespace tavok::lumo
{

ImagePushButton::ImagePushButton() : StateImagesButton(true) {}

ImagePushButton::ImagePushButton(Control* parent, const std::string& properties_path)
    : StateImagesButton(parent, properties_path, true)
{
    Skin* language_skin = skin();
    if (properties_path.empty() || !language_skin)
        return;
    set_state_image(state_normal, language_skin->image_or_null(properties_path + "/normal"));
    set_state_image(state_active, language_skin->image_or_null(properties_path + "/active"));
    set_state_image(state_selected, language_skin->image_or_null(properties_path + "/selected"));
    set_state_image(state_disabled, language_skin->image_or_null(properties_path + "/disabled"));
    // show picks the image at the moment of the call, so it has to follow the stores above.
    show(state_normal);
}

void ImagePushButton::set_normal_image(Zest::Image* image)
{
    set_state_image(state_normal, image);
    // Replaces the shown image even during a hover or press, until the next state change.
    show(state_normal);
}

} // namespace tavok::lumo
