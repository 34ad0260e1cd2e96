#pragma once

#include "tavok/interpolation/ControlledObj.h"
#include "tavok/interpolation/LinearController.h"

namespace tavok::g
{

// Hands the interpolated value to a setter of the controlled object, for example
//   MethodLinearController<Material, float, &Material::set_alpha>.
template <typename Owner, typename T, void (Owner::*Setter)(T)>
class MethodLinearController : public LinearController<T>
{
public:
    MethodLinearController() = default;
    MethodLinearController(const MethodLinearController&) = default;

    // Nothing when the controlled object is not an Owner: records decide which list a
    // controller lands in, and a setter must never run on an object of another class.
    void apply(T value) override
    {
        if (auto* owner = dynamic_cast<Owner*>(this->target()))
            (owner->*Setter)(value);
    }
};

} // namespace tavok::g
