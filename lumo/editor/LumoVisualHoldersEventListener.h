#pragma once

namespace tavok::lumo
{

class RectanglePropertyHolderBase;

// Told by the visual editor about keys, characters and selection of one holder. The editor
// keeps the Ctrl and Shift flags of every registered listener up to date.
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
    void set_ctrl_held(bool held) { ctrl_held_ = held; }
    void set_shift_held(bool held) { shift_held_ = held; }
    bool ctrl_held() const { return ctrl_held_; }
    bool shift_held() const { return shift_held_; }

private:
    RectanglePropertyHolderBase* holder_; // not owned
    bool ctrl_held_ = false;
    bool shift_held_ = false;
};

} // namespace tavok::lumo
