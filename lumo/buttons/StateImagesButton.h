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

    Zest::Image* state_image(State state) const { return images_[state]; }
    // Stores the image; the current one stays.
    void set_state_image(State state, Zest::Image* image) { images_[state] = image; }
    // Makes the state's image current.
    void show(State state);
    // The image drawn now: the disabled one while disabled, if any.
    Zest::Image* shown_image() const;

private:
    std::array<Zest::Image*, 4> images_{}; // not owned
    Zest::Image* current_ = nullptr;
    bool stretched_;
};

} // namespace tavok::lumo
