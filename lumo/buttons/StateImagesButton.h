#pragma once

#include "lumo/buttons/BasicButton.h"

#include <array>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

// A button that shows one image per state: the state hooks choose the current image, and a
// disabled button shows its disabled image when it has one. Subclasses own the images.
class StateImagesButton : public BasicButton
{
public:
    Zest::Image* current_image() const { return current_; }

    bool is_image_based() const override { return true; }
    void on_draw(Zest::Graphics* graphics) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

protected:
    // Stretched images fill the control; others are drawn at their own size.
    explicit StateImagesButton(bool stretched);
    StateImagesButton(Control* parent, const std::string& properties_path, bool stretched);

    // Each look has an image per state; look 0 is the plain one, a check button's checked
    // look is 1.
    Zest::Image* state_image(State state) const { return images_[look_][state]; }
    // Stores the image; the current one stays.
    void set_state_image(State state, Zest::Image* image, int look = 0) { images_[look][state] = image; }
    // The states show the look's images from now on; the current image stays.
    void set_look(int look) { look_ = look; }
    // Makes the state's image of the look current.
    void show(State state);
    // The image drawn now: the disabled one while disabled, if any.
    Zest::Image* shown_image() const;

private:
    std::array<std::array<Zest::Image*, 4>, 2> images_{}; // not owned
    int look_ = 0;
    Zest::Image* current_ = nullptr;
    bool stretched_;
};

} // namespace tavok::lumo
