#pragma once

namespace Zest
{

// Receives the events of buttons by their id.
class ButtonListener
{
public:
    virtual ~ButtonListener() = default;

    // Forwards to OnButtonDownId.
    virtual void OnButtonDown(int id, int /*clickCount*/) { OnButtonDownId(id); }
    virtual void OnButtonDownId(int) {}
    virtual void OnButtonClick(int) {}
    virtual void OnButtonHeld(int) {}
    virtual void OnButtonEnter(int) {}
    virtual void OnButtonLeave(int) {}
    virtual void OnButtonMouseMove(int, int, int) {}
};

} // namespace Zest
