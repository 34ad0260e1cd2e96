#pragma once

namespace tavok::lumo
{

class RectanglePropertyHolderBase;

// Told by the visual holders overlay about keys, characters and the selection of one holder,
// so that a text can be edited where it stands. The overlay keeps the Ctrl and Shift flags of
// every listener up to date.
class LumoVisualHoldersEventListener
{
public:
    explicit LumoVisualHoldersEventListener(RectanglePropertyHolderBase* holder = nullptr) : holder_(holder)
    {
    }
    virtual ~LumoVisualHoldersEventListener() = default;

    virtual void on_key_down(RectanglePropertyHolderBase*, int) {}
    virtual void on_char(RectanglePropertyHolderBase*, wchar_t) {}
    virtual void on_selected(RectanglePropertyHolderBase*) {}
    virtual void on_deselected(RectanglePropertyHolderBase*) {}

    RectanglePropertyHolderBase* holder() const { return holder_; }
    void set_ctrl_pressed(bool pressed) { ctrl_pressed_ = pressed; }
    void set_shift_pressed(bool pressed) { shift_pressed_ = pressed; }
    bool is_ctrl_pressed() const { return ctrl_pressed_; }
    bool is_shift_pressed() const { return shift_pressed_; }

private:
    RectanglePropertyHolderBase* holder_; // not owned
    bool ctrl_pressed_ = false;
    bool shift_pressed_ = false;
};

} // namespace tavok::lumo
