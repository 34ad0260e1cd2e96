/*
 * Ties a serializable object to its controller list by forwarding to ControlledObjMixin, passing
 * itself as the owner the controllers act on when they are copied, added or updated.
 */
#include "tavok/interpolation/ControlledObj.h"

namespace tavok::g
{

ControlledObj::ControlledObj(const ControlledObj& other) : io::Object(other), ControlledObjMixin(other, this)
{
}

void ControlledObj::write(io::OStream& out) const
{
    write_controllers(out);
}

void ControlledObj::read(io::IStream& in)
{
    read_controllers(in);
}

ControlledObj::Controllers::iterator ControlledObj::add_controller(const Ptr<Controller>& controller)
{
    return ControlledObjMixin::add_controller(controller, this);
}

void ControlledObj::update(float clock)
{
    update_controllers(clock, this);
}

} // namespace tavok::g
