/*
 * Turns cursor events into hover, press and click for a button. A position event sets or clears
 * the active flag, a press toggles the selected flag, and a release over a selected button runs
 * the click callback; the virtual hooks called on those changes play the state sound and report
 * hover. The flags, callbacks, mask and cursor bookkeeping live in Impl, and subclasses read the
 * flags through is_active and is_selected. Callbacks may destroy the button, so process_event
 * holds a VitalityRef across them before it touches Impl again.
 */
#include "lumo/buttons/BasicButton.h"

#include "lumo/draw/ImageCopy.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/events/SelectReleaseEvent.h"
#include "lumo/skin/PathVariables.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "tavok/object/VitalityRef.h"
#include "zest/app/ZestAppBase.h"
#include "zest/graphics/MemoryImage.h"

namespace tavok::lumo
{
namespace
{

constexpr int arrow_cursor = 0;
constexpr int hand_cursor = 1;

void set_app_cursor(int cursor)
{
    // Without an application object there is no cursor to switch, and the call does nothing.
    if (Zest::gApp)
        Zest::gApp->SetCursor(cursor);
}

int app_cursor()
{
    return Zest::gApp ? Zest::gApp->GetCursor() : arrow_cursor;
}

} // namespace

struct BasicButton::Impl
{
    ClickCallback on_click;
    HoverCallback on_hover;
    bool selected = false;
    bool active = false;
    // Null means that the whole rectangle of the control is the hit area.
    std::shared_ptr<Zest::MemoryImage> input_mask;
    std::string sound_path;
    SoundPlayer sound_player;
    bool manages_hand_cursor = false;
    // True while the hand was put up by this button; release_hand_cursor relies on it to leave
    // other cursors alone.
    bool hand_cursor_set = false;
};

BasicButton::BasicButton() : impl_(std::make_unique<Impl>())
{
    set_hand_cursor();
}

BasicButton::BasicButton(Control* parent, const std::string& properties_path)
    : Control(parent, properties_path), impl_(std::make_unique<Impl>())
{
    if (Skin* language_skin = skin(); language_skin && !properties_path.empty())
    {
        // hit_test reads raw pixels, so the skin's image is copied into a MemoryImage; without a
        // mask resource the whole rectangle stays clickable.
        if (Zest::Image* mask = language_skin->image_or_null(properties_path + "/input_mask"))
            impl_->input_mask = copy_image(*mask);
        const std::string sound_node = properties_path + "/sound";
        if (language_skin->attribute_exist(sound_node, "path"))
            impl_->sound_path = language_skin->resource_path(sound_node);
    }
    set_hand_cursor();
}

BasicButton::~BasicButton()
{
    // Runs while impl_ still exists; without it a button destroyed under the cursor would leave
    // its hand cursor behind.
    release_hand_cursor();
}

void BasicButton::set_on_click(ClickCallback callback)
{
    impl_->on_click = std::move(callback);
}

void BasicButton::set_on_hover(HoverCallback callback)
{
    impl_->on_hover = std::move(callback);
}

void BasicButton::set_sound_path(const std::string& path)
{
    impl_->sound_path = path;
}

const std::string& BasicButton::sound_path() const
{
    return impl_->sound_path;
}

void BasicButton::set_sound_player(SoundPlayer player)
{
    impl_->sound_player = std::move(player);
}

void BasicButton::set_input_mask(std::shared_ptr<Zest::MemoryImage> mask)
{
    if (mask)
        manage_hand_cursor();
    else
        set_hand_cursor();
    impl_->input_mask = std::move(mask);
}

void BasicButton::manage_hand_cursor()
{
    clear_hand_cursor();
    impl_->manages_hand_cursor = true;
}

int BasicButton::state() const
{
    if (!is_enabled())
        return state_disabled;
    if (impl_->selected)
        return state_selected;
    return impl_->active ? state_active : state_normal;
}

bool BasicButton::is_selected() const
{
    return impl_->selected;
}

bool BasicButton::is_active() const
{
    return impl_->active;
}

void BasicButton::set_selected(bool selected)
{
    if (selected == impl_->selected)
        return;
    // Set before the hooks so that they already see the new state. An unchanged value has returned
    // above, so it repeats neither sound nor click.
    impl_->selected = selected;
    if (!selected)
    {
        on_deselected();
        return;
    }
    on_selected();
    // Must stay the last step, since the callback may have destroyed the button.
    click();
}

bool BasicButton::click()
{
    if (!impl_->on_click)
        return true;
    // The callback may destroy the button and with it the stored callback.
    const ClickCallback callback = impl_->on_click;
    const VitalityRef self(this);
    callback();
    return self.is_alive();
}

bool BasicButton::hit_test(const math::Point2<int>& point) const
{
    if (!Control::hit_test(point))
        return false;
    Zest::MemoryImage* mask = impl_->input_mask.get();
    if (!mask)
        return true;
    const math::Point2<int> origin = absolute_position();
    const int x = point.x() - origin.x();
    const int y = point.y() - origin.y();
    // A mask smaller than the button misses outside itself.
    if (x < 0 || y < 0 || x >= mask->GetWidth() || y >= mask->GetHeight())
        return false;
    // Rows lie one after another: in a mask 10 wide, the local point (3, 2) is pixel 2 * 10 + 3 =
    // 23. The top byte decides, so 0x01000000 is a hit and 0x00FFFFFF a miss.
    const uint32_t pixel = mask->GetBits()[y * mask->GetWidth() + x];
    return (pixel >> 24) != 0;
}

std::shared_ptr<Tooltip> BasicButton::tooltip() const
{
    // The active flag follows the mask through hit_test, so a masked-out pixel brings up no
    // tooltip.
    return impl_->active ? Control::tooltip() : nullptr;
}

EventAcceptance BasicButton::accepts_event(const events::Event* event)
{
    // The position is not tested here: a cursor event outside the button must still arrive, or it
    // could not end the hover or the press.
    return dynamic_cast<const CursorEvent*>(event) ? EventAcceptance::yes() : EventAcceptance{};
}

EventProcessing BasicButton::process_event(const events::Event* event)
{
    // An event that already has a processor can end the hover but starts neither a hover nor a
    // press.
    const bool taken = event->processor() != nullptr;
    if (const auto* moved = dynamic_cast<const PositionEvent*>(event))
    {
        const bool hit = hit_test(moved->position());
        EventProcessing result;
        const VitalityRef self(this);
        if (hit && !taken)
        {
            if (!impl_->active)
            {
                impl_->active = true;
                on_activated();
            }
            result = EventProcessing::yes();
        }
        else if (impl_->active)
        {
            impl_->active = false;
            on_deactivated();
        }
        // A hover callback may have destroyed the button.
        if (self.is_alive() && impl_->manages_hand_cursor)
            update_hand_cursor(hit, taken);
        return result;
    }
    if (const auto* press = dynamic_cast<const SelectPressEvent*>(event))
    {
        if (taken || !hit_test(press->position()))
            return {};
        // A toggle: a press on a button already selected through set_selected deselects it, and
        // the release that follows then finds nothing to do.
        impl_->selected = !impl_->selected;
        if (impl_->selected)
            on_selected();
        else
            on_deselected();
        return EventProcessing::yes();
    }
    if (const auto* release = dynamic_cast<const SelectReleaseEvent*>(event))
    {
        if (!impl_->selected)
            return {};
        // Still pressed while the hooks and the click run; either may destroy the button.
        const VitalityRef self(this);
        on_deselected();
        // click returns false once the callback has destroyed the button, and the condition then
        // skips the write to Impl. A release outside clears the flag without a click.
        if (self.is_alive() && (!hit_test(release->position()) || click()))
            impl_->selected = false;
        return EventProcessing::yes();
    }
    return {};
}

void BasicButton::update_hand_cursor(bool hit, bool taken)
{
    if (taken)
        release_hand_cursor();
    else if (hit)
    {
        // Other code may have changed the application cursor meanwhile, so the flag alone is not
        // enough: the current cursor is compared too, and the hand is set again if it was
        // replaced.
        if (!(impl_->hand_cursor_set && app_cursor() == hand_cursor))
        {
            set_app_cursor(hand_cursor);
            impl_->hand_cursor_set = true;
        }
    }
    else
        release_hand_cursor();
}

void BasicButton::release_hand_cursor()
{
    // Without this check, a cursor move that misses this button would wipe a hand set by another
    // one.
    if (!impl_->hand_cursor_set)
        return;
    set_app_cursor(arrow_cursor);
    impl_->hand_cursor_set = false;
}

void BasicButton::on_visibility_changed()
{
    Control::on_visibility_changed();
    // The hand goes as soon as the button is hidden, without waiting for the next cursor event.
    if (!is_visible())
        release_hand_cursor();
}

void BasicButton::on_enabled_changed()
{
    Control::on_enabled_changed();
    if (!is_enabled())
        release_hand_cursor();
}

void BasicButton::on_selected()
{
    play_state_sound("selected");
}

void BasicButton::on_deselected()
{
    play_state_sound("deselected");
}

void BasicButton::on_activated()
{
    play_state_sound("activated");
    if (impl_->on_hover)
        impl_->on_hover(true);
}

void BasicButton::on_deactivated()
{
    play_state_sound("deactivated");
    if (impl_->on_hover)
        impl_->on_hover(false);
}

void BasicButton::play_state_sound(const std::string& word)
{
    if (impl_->sound_path.empty())
        return;
    PathVariables variables;
    variables["%state%"] = word;
    // The substitution works on a copy so that the stored path keeps its placeholder:
    // "x-%state%.ogg" gives "x-selected.ogg" now and can still give "x-activated.ogg" later.
    std::string path = impl_->sound_path;
    variables.apply(path);
    if (impl_->sound_player)
        impl_->sound_player(path);
    else
        play_sound(path, false);
}

} // namespace tavok::lumo
