#pragma once

#include "lumo/properties/LumoPropertyHolder.h"
#include "tavok/properties/PropertyValueUpdater.h"

#include <functional>
#include <string>

namespace tavok::sunvale
{

// Binds a value of the holder's set to a setter that runs now and on every change. A holder
// whose set the data lacks gives the setter the default once, as a bound value would.
template <class T>
void bind_value(lumo::LumoPropertyHolder& holder, const std::string& key, const T& default_value,
                std::function<void(const T&)> setter)
{
    if (!holder.is_bound())
    {
        setter(default_value);
        return;
    }
    if constexpr (std::is_same_v<T, std::string>)
        holder.get_value(key, default_value, properties::make_property_updater<const T&>(std::move(setter)));
    else if constexpr (std::is_same_v<T, int>)
        holder.get_int(key, default_value, properties::make_property_updater<const T&>(std::move(setter)));
    else
        holder.get_float(key, default_value, properties::make_property_updater<const T&>(std::move(setter)));
}

} // namespace tavok::sunvale
