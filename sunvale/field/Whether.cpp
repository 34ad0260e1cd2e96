/*
 * Keeps three tables of weather factors in step with three property holders, one per weather kind.
 * The constructor sizes the tables first and then binds each holder to its own index in all three,
 * so that the getters only read a slot.
 */
#include "sunvale/field/Whether.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "tavok/properties/ValueUpdater.h"

#include <stdexcept>

namespace tavok::sunvale
{

Whether::Whether()
    : product_(3, 1.0f), hungry_(3, 1.0f), bug_arrive_(3, 1.0f),
      rain_holder_(std::make_unique<lumo::LumoPropertyHolder>("root/common/whether/rain", true)),
      sun_holder_(std::make_unique<lumo::LumoPropertyHolder>("root/common/whether/sun", true)),
      normal_holder_(std::make_unique<lumo::LumoPropertyHolder>("root/common/whether/normal", true))
{
    bind(*rain_holder_, 2);
    bind(*sun_holder_, 1);
    bind(*normal_holder_, 0);
}

Whether::~Whether() = default;

void Whether::bind(lumo::LumoPropertyHolder& holder, std::size_t kind)
{
    // The updaters are given the addresses of vector elements, so the three vectors must not be
    // resized or replaced while the holders live.
    holder.get_float("bug_arrive", 1.0f, properties::make_value_updater(&bug_arrive_[kind]));
    holder.get_float("hungry", 1.0f, properties::make_value_updater(&hungry_[kind]));
    holder.get_float("product", 1.0f, properties::make_value_updater(&product_[kind]));
}

const std::vector<float>& Whether::coefficients(const std::string& name) const
{
    // Returns the live table, not a copy, so later property changes show through the reference.
    if (name == "bug_arrive")
        return bug_arrive_;
    if (name == "hungry")
        return hungry_;
    if (name == "product")
        return product_;
    throw std::runtime_error("Unknown whether k type");
}

} // namespace tavok::sunvale
