/*
 * Keeps an ordered list of shared controllers and copies, updates, writes and reads it. The owner
 * is not stored but passed in by the caller, and becomes each controller's target on adding and
 * again on every update. Empty entries are allowed: they hold their place in the list and updates
 * pass over them.
 */
#include "tavok/interpolation/ControlledObjMixin.h"

#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/object/CloneRegistry.h"

#include <algorithm>
#include <string>

namespace tavok::g
{

ControlledObjMixin::ControlledObjMixin(const ControlledObjMixin& source, ControlledObj* new_owner)
{
    // Going through add_controller points each copy at the new owner, whatever target its copy
    // constructor arrived at.
    for (const Ptr<Controller>& controller : source.controllers_)
        add_controller(CloneRegistry::clone_shared(controller), new_owner);
}

void ControlledObjMixin::remove_controller(Controller* controller)
{
    const auto it = std::find_if(controllers_.begin(), controllers_.end(),
                                 [&](const Ptr<Controller>& entry) { return entry.get() == controller; });
    if (it != controllers_.end())
        controllers_.erase(it);
}

ControlledObjMixin::Controllers::iterator
ControlledObjMixin::add_controller(const Ptr<Controller>& controller, ControlledObj* owner)
{
    if (controller)
        controller->set_target(owner);
    return controllers_.insert(controllers_.end(), controller);
}

void ControlledObjMixin::update_controllers(float clock, ControlledObj* owner)
{
    for (auto it = controllers_.begin(); it != controllers_.end();)
    {
        // Held here, so that a controller that changes the list while updating stays alive.
        const Ptr<Controller> controller = *it;
        if (!controller)
        {
            ++it;
            continue;
        }
        // Checked before updating, so a marked controller gets no last update; one that marks
        // itself while updating leaves on the next pass.
        if (controller->remove_on_update())
        {
            it = controllers_.erase(it);
            continue;
        }
        // Set on every pass because controllers read from a stream may have no target yet, and one
        // shared between owners must act on the owner being updated.
        controller->set_target(owner);
        controller->update(clock);
        ++it;
    }
}

void ControlledObjMixin::write_controllers(io::OStream& out) const
{
    out << static_cast<int32_t>(controllers_.size());
    for (const Ptr<Controller>& controller : controllers_)
    {
        if (!out.ok())
            return;
        out << static_cast<const Controller*>(controller.get());
    }
}

void ControlledObjMixin::read_controllers(io::IStream& in)
{
    int32_t count = 0;
    if (!(in >> count).ok())
        return;
    // Stops at the first record the stream fails to deliver: a count larger than the data
    // ends in a failed stream.
    for (int32_t i = 0; i < count && in.ok(); ++i)
    {
        io::Object* object = in.read_object_kept(nullptr);
        // A null record keeps its place as an empty entry. If the stream failed instead, the loop
        // condition ends the reading.
        if (object == nullptr)
        {
            controllers_.emplace_back();
            continue;
        }
        auto* controller = dynamic_cast<Controller*>(object);
        if (controller == nullptr)
        {
            in.fail_format("Controller list holds an object that is not a controller.");
            return;
        }
        // A kept object is new and still held by the stream, so it is adopted before the list's
        // Ptr takes it over.
        if (in.is_kept(object))
        {
            in.adopt(object);
            controllers_.emplace_back(controller);
            continue;
        }
        // A second record of a controller already in this list shares its owner; any other
        // object already read belongs to someone else.
        const auto owned =
            std::find_if(controllers_.begin(), controllers_.end(),
                         [&](const Ptr<Controller>& entry) { return entry.get() == controller; });
        if (owned == controllers_.end())
        {
            in.fail_format("Controller list refers to a controller it does not own.");
            return;
        }
        // Both entries now share one controller, which is updated once for each of them in a pass.
        controllers_.push_back(*owned);
    }
}

} // namespace tavok::g
