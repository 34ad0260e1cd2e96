#pragma once

#include "lumo/buttons/StateImagesButton.h"

#include <array>
#include <memory>
#include <string>

namespace tavok::lumo
{

class LumoPropertyHolder;

// A push button whose four state images are files named by the editable properties
// "normal_image_path", "active_image_path", "selected_image_path" and "disabled_image_path".
class PropertiesImagePushButton : public StateImagesButton
{
public:
    PropertiesImagePushButton();
    PropertiesImagePushButton(Control* parent, const std::string& properties_path);
    ~PropertiesImagePushButton() override;

    // Stores the image and makes it current.
    void set_normal_image(std::shared_ptr<Zest::Image> image);
    void set_active_image(std::shared_ptr<Zest::Image> image);
    void set_selected_image(std::shared_ptr<Zest::Image> image);
    void set_disabled_image(std::shared_ptr<Zest::Image> image);
    // Whether any of the four images failed to load.
    bool images_missing() const;

private:
    void store(State state, std::shared_ptr<Zest::Image> image);
    void reload();

    std::array<std::shared_ptr<Zest::Image>, 4> images_;
    std::array<std::string, 4> paths_;
    std::unique_ptr<LumoPropertyHolder> holder_;
};

} // namespace tavok::lumo
