/*
 * Adds a checked flag to the state images button and flips it when a press ends over the button.
 * The base class calls on_deselected, which passes the flip to set_checked; that switches the
 * image set, shows the resting or hover image and then reports the change.
 */
#include "lumo/buttons/ImageCheckButton.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"

#include <utility>

namespace tavok::lumo
{

ImageCheckButton::ImageCheckButton(Control* parent, const std::string& properties_path)
    : StateImagesButton(parent, properties_path, false)
{
    Skin* language_skin = skin();
    if (properties_path.empty() || !language_skin)
        return;
    struct Look
    {
        int look;
        const char* prefix;
    };
    static constexpr Look looks[] = {{unchecked_look, "/"}, {checked_look, "/checked-"}};
    static constexpr std::pair<State, const char*> states[] = {{state_normal, "normal"},
                                                               {state_active, "active"},
                                                               {state_selected, "selected"},
                                                               {state_disabled, "disabled"}};
    // Two looks times four states make eight lookups, such as "/" + "active" and "/checked-" +
    // "active".
    for (const Look& look : looks)
        for (const auto& [state, word] : states)
            set_state_image(state, language_skin->image_or_null(properties_path + look.prefix + word),
                            look.look);
    show(state_normal);
}

void ImageCheckButton::set_checked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    set_look(checked ? checked_look : unchecked_look);
    // The selected flag is not consulted, because process_event still has it set while a release
    // is handled.
    show(is_active() ? state_active : state_normal);
    mark_dirty();
    if (on_check_)
    {
        // The callback may destroy the button and the callback with it.
        const CheckCallback callback = on_check_;
        callback(checked);
    }
}

void ImageCheckButton::add_check_listener(CheckCallback callback)
{
    on_check_ = std::move(callback);
}

void ImageCheckButton::set_normal_image(Zest::Image* image)
{
    set_state_image(state_normal, image, unchecked_look);
    if (!current_image())
        show(state_normal);
}

void ImageCheckButton::on_deselected()
{
    // Released elsewhere: the resting image, no flip.
    if (!is_active())
    {
        StateImagesButton::on_deselected();
        return;
    }
    // Plays the sound but skips the StateImagesButton hook, since set_checked picks the image. The
    // flip comes last because its callback may destroy the button.
    BasicButton::on_deselected();
    set_checked(!checked_);
}

} // namespace tavok::lumo
