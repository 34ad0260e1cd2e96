#pragma once

#include "tavok/interpolation/ControlledObjMixin.h"
#include "tavok/io/Object.h"

namespace tavok::g
{

// A serializable object animated by its own list of controllers.
class ControlledObj : public io::Object, public ControlledObjMixin
{
public:
    ControlledObj() = default;
    // Copies the controllers for the copy (see ControlledObjMixin).
    ControlledObj(const ControlledObj& other);
    ControlledObj& operator=(const ControlledObj&) = delete;

    // The record of the controller list.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    // Appends a controller acting on this object.
    virtual Controllers::iterator add_controller(const Ptr<Controller>& controller);
    // Updates the controllers with the animation clock.
    virtual void update(float clock);
};

} // namespace tavok::g
