#pragma once

#include "lumo/buttons/StateImagesButton.h"

#include <functional>

namespace tavok::lumo
{

// A button with a checked state that flips when a press on it is released over it, showing the
// skin's image resources path + "/normal", "/active", "/selected", "/disabled" while unchecked
// and "/checked-normal", "/checked-active", "/checked-selected", "/checked-disabled" while
// checked, each at its own size.
class ImageCheckButton : public StateImagesButton
{
public:
    using CheckCallback = std::function<void(bool checked)>;

    // Unchecked; missing images are null.
    ImageCheckButton(Control* parent, const std::string& properties_path);

    // A change shows the new state's image and then calls the check callback, which may destroy
    // the button.
    void set_checked(bool checked);
    bool is_checked() const { return checked_; }
    // Replaces the check callback.
    void add_check_listener(CheckCallback callback);

    // Stores the image and shows it when nothing shows yet.
    void set_normal_image(Zest::Image* image);
    void set_active_image(Zest::Image* image) { set_state_image(state_active, image, unchecked_look); }
    void set_selected_image(Zest::Image* image) { set_state_image(state_selected, image, unchecked_look); }
    void set_disabled_image(Zest::Image* image) { set_state_image(state_disabled, image, unchecked_look); }
    void set_checked_normal_image(Zest::Image* image) { set_state_image(state_normal, image, checked_look); }
    void set_checked_active_image(Zest::Image* image) { set_state_image(state_active, image, checked_look); }
    void set_checked_selected_image(Zest::Image* image)
    {
        set_state_image(state_selected, image, checked_look);
    }
    void set_checked_disabled_image(Zest::Image* image)
    {
        set_state_image(state_disabled, image, checked_look);
    }

    // Flips the check state when the release happens over the button.
    void on_deselected() override;

private:
    static constexpr int unchecked_look = 0;
    static constexpr int checked_look = 1;

    bool checked_ = false;
    CheckCallback on_check_;
};

} // namespace tavok::lumo
