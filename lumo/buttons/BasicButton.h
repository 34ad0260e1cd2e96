#pragma once

#include "lumo/controls/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{

// The engine's clickable control: hovered ("active") and pressed ("selected") flags driven by the
// cursor events, a sound on every change, the hand cursor, an optional per-pixel hit area, and a
// click callback when a press on the button is released over it. Subclasses draw the states.
class BasicButton : public Control
{
public:
    enum State
    {
        state_normal = 0,
        state_active = 1,
        state_selected = 2,
        state_disabled = 3,
    };

    using ClickCallback = std::function<void()>;
    using HoverCallback = std::function<void(bool active)>;
    using SoundPlayer = std::function<void(const std::string& path)>;

    BasicButton();
    // Reads the input mask and the sound of the skin node at the path.
    BasicButton(Control* parent, const std::string& properties_path);
    ~BasicButton() override;

    // The click callback may destroy the button.
    void set_on_click(ClickCallback callback);
    void set_on_hover(HoverCallback callback);
    // "%state%" in the path stands for the state word.
    void set_sound_path(const std::string& path);
    const std::string& sound_path() const;
    // Plays the state sounds instead of the engine's sound functions.
    void set_sound_player(SoundPlayer player);
    // A non-empty mask also makes the button switch the application cursor itself.
    void set_input_mask(std::shared_ptr<Zest::MemoryImage> mask);
    void manage_hand_cursor();

    // Disabled before selected before active before normal.
    int state() const;
    bool is_selected() const;
    bool is_active() const;
    // A change to true calls the click callback after on_selected.
    void set_selected(bool selected);
    void deselect() { set_selected(false); }

    bool hit_test(const math::Point2<int>& point) const override;
    std::shared_ptr<Tooltip> tooltip() const override;
    EventAcceptance accepts_event(const events::Event* event) override;
    EventProcessing process_event(const events::Event* event) override;
    void on_visibility_changed() override;
    void on_enabled_changed() override;

    // State hooks: the sound, and for the activation hooks the hover callback.
    virtual void on_selected();
    virtual void on_deselected();
    virtual void on_activated();
    virtual void on_deactivated();

    void play_state_sound(const std::string& word);

private:
    struct Impl;
    // False when the click callback destroyed the button.
    bool click();
    void update_hand_cursor(bool hit, bool taken);
    void release_hand_cursor();

    std::unique_ptr<Impl> impl_;
};

} // namespace tavok::lumo
