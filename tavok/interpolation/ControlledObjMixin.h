#pragma once

#include "tavok/interpolation/Controller.h"
#include "tavok/object/Ptr.h"

#include <list>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::g
{
class ControlledObj;

// The controllers of one object, shared by reference, in the order they were added.
class ControlledObjMixin
{
public:
    using Controllers = std::list<Ptr<Controller>>;

    ControlledObjMixin() = default;
    // Copies each of the source's controllers through the clone registry (one copy per source
    // controller in the copied graph) and adds the copies for the new owner.
    ControlledObjMixin(const ControlledObjMixin& source, ControlledObj* new_owner);
    ControlledObjMixin& operator=(const ControlledObjMixin&) = delete;
    virtual ~ControlledObjMixin() = default;

    // Drops the first entry that refers to the controller; nothing when none does.
    virtual void remove_controller(Controller* controller);

    // Appends the controller, acting on the owner.
    Controllers::iterator add_controller(const Ptr<Controller>& controller, ControlledObj* owner);
    // Drops the controllers marked for removal and updates the others, in order, on the owner.
    void update_controllers(float clock, ControlledObj* owner);

    // The count, then each controller as an object record of its own type.
    void write_controllers(io::OStream& out) const;
    // Appends the controllers of a record; their targets are set by the next update.
    void read_controllers(io::IStream& in);

    const Controllers& controllers() const { return controllers_; }

private:
    Controllers controllers_;
};

} // namespace tavok::g
