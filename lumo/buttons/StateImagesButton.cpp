/*
 * Keeps one current image in step with the button's state and draws it. Each state hook runs the
 * BasicButton hook first, then picks an image with show and marks the control dirty, as show
 * itself requests no redraw.
 */
#include "lumo/buttons/StateImagesButton.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::lumo
{

StateImagesButton::StateImagesButton(bool stretched) : stretched_(stretched) {}

StateImagesButton::StateImagesButton(Control* parent, const std::string& properties_path, bool stretched)
    : BasicButton(parent, properties_path), stretched_(stretched)
{
}

void StateImagesButton::show(State state)
{
    current_ = state_image(state);
}

Zest::Image* StateImagesButton::shown_image() const
{
    // Overrides current_ without changing it, so enabling the button brings back the earlier
    // image.
    if (Zest::Image* disabled = state_image(state_disabled); disabled && !is_enabled())
        return disabled;
    return current_;
}

void StateImagesButton::on_draw(Zest::Graphics* graphics)
{
    Zest::Image* image = shown_image();
    if (!image)
        return;
    if (stretched_)
    {
        const math::Dimensions2<int> size = dimensions();
        // Maps the whole image onto the whole control: 50 x 20 in a 200 x 40 control is drawn 4
        // times as wide and twice as high.
        graphics->DrawImage(image, Zest::Rect(0, 0, size.width(), size.height()),
                            Zest::Rect(0, 0, image->GetWidth(), image->GetHeight()));
    }
    else
        graphics->DrawImage(image, 0, 0);
}

void StateImagesButton::on_selected()
{
    BasicButton::on_selected();
    show(state_selected);
    mark_dirty();
}

void StateImagesButton::on_deselected()
{
    BasicButton::on_deselected();
    // Ignores is_selected, which is still true here during a release.
    show(is_active() ? state_active : state_normal);
    mark_dirty();
}

void StateImagesButton::on_activated()
{
    BasicButton::on_activated();
    show(is_selected() ? state_selected : state_active);
    mark_dirty();
}

void StateImagesButton::on_deactivated()
{
    BasicButton::on_deactivated();
    show(state_normal);
    mark_dirty();
}

} // namespace tavok::lumo
