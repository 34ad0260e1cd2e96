#pragma once

namespace tavok::lumo
{
class Control;
}

namespace tavok::lumo::events
{

// Root of the engine's events. The converter makes them on the stack and routes them; the
// processor is the first control that consumed the event, null until one did.
class Event
{
public:
    Event() = default;
    virtual ~Event() = default;

    Control* processor() const { return record_.processor; }
    // Set by the converter while it routes the event.
    void set_processor(Control* control) const { record_.processor = control; }

private:
    struct Record
    {
        Control* processor = nullptr;
    };
    mutable Record record_;
};

} // namespace tavok::lumo::events
