#include "lumo/a3d/ControllerCopies.h"

#include "tavok/interpolation/ControlledObj.h"
#include "tavok/object/CloneRegistry.h"

namespace tavok::lumo::a3d
{

void clone_controllers(const g::ControlledObj& source, g::ControlledObj& target)
{
    const CloneRegistry registry;
    for (const Ptr<g::Controller>& controller : source.controllers())
    {
        if (!controller)
            continue;
        // The target is set again at every update; copied along it would copy the whole owner.
        controller->set_target(nullptr);
        target.add_controller(CloneRegistry::clone_shared(controller));
    }
}

void share_controllers(const g::ControlledObj& source, g::ControlledObj& target)
{
    while (!target.controllers().empty())
        target.remove_controller(target.controllers().front().get());
    for (const Ptr<g::Controller>& controller : source.controllers())
        target.add_controller(controller);
}

} // namespace tavok::lumo::a3d
