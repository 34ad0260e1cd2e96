/*
 * Swaps between skin images as the cursor enters, leaves, presses and releases, and runs the click
 * callback. The mouse callbacks choose an image through show, which stores it for on_draw.
 * pressed_ ties a press to its release and survives the cursor leaving in between, so coming back
 * shows the downed image again.
 */
#include "lumo/buttons/Button.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "tavok/object/VitalityRef.h"
#include "zest/graphics/Graphics.h"

#include <exception>

namespace tavok::lumo
{

Button::Button(Control* parent, const std::string& properties_path) : Control(parent, properties_path)
{
    try
    {
        Skin* language_skin = skin();
        if (!language_skin)
            return;
        normal_ = language_skin->image(properties_path + "/normal");
        active_ = language_skin->image(properties_path + "/active");
        downed_ = language_skin->image(properties_path + "/downed");
        disabled_ = language_skin->image(properties_path + "/disabled");
        current_ = normal_;
    }
    catch (const std::exception&)
    {
        // One exception also drops the images already found, so a failed load leaves no partial
        // set.
        normal_ = active_ = downed_ = disabled_ = current_ = nullptr;
    }
}

Button::~Button() = default;

void Button::add_click_listener(std::function<void()> callback)
{
    on_click_ = std::move(callback);
}

void Button::show(Zest::Image* image)
{
    current_ = image;
    mark_dirty();
}

void Button::on_draw(Zest::Graphics* graphics)
{
    // current_ is left as it is while disabled, so enabling brings back the last image.
    Zest::Image* image = !is_enabled() && disabled_ ? disabled_ : current_;
    if (image)
        graphics->DrawImage(image, 0, 0);
}

void Button::on_mouse_enter()
{
    show(pressed_ ? downed_ : active_);
}

void Button::on_mouse_leave()
{
    show(normal_);
}

void Button::on_select_press(int, int)
{
    pressed_ = true;
    show(downed_);
}

void Button::on_select_release(int x, int y)
{
    // The release point is relative to the widget; both edges count as inside.
    const math::Dimensions2<int> size = dimensions();
    const bool inside = x >= 0 && y >= 0 && x <= size.width() && y <= size.height();
    if (!inside)
    {
        pressed_ = false;
        show(normal_);
        return;
    }
    // Shown before the callback, because the button may be gone afterwards.
    show(active_);
    if (pressed_ && on_click_)
    {
        // The copy keeps the function alive if the callback replaces on_click_ or destroys the
        // button.
        const std::function<void()> callback = on_click_;
        const VitalityRef self(this);
        callback();
        if (!self.is_alive())
            return;
    }
    pressed_ = false;
}

} // namespace tavok::lumo
