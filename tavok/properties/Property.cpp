/*
 * Stores the new text first and then tells the owning set, passing along the old text, so whoever
 * is told already reads the new value.
 */
#include "tavok/properties/Property.h"

#include "tavok/properties/Properties.h"

#include <utility>

namespace tavok::properties
{

Property::Property(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}

void Property::set_value(const std::string& value)
{
    if (value == value_)
        return;
    std::string old_value = std::exchange(value_, value);
    if (owner_)
        owner_->on_property_changed(*this, old_value);
}

} // namespace tavok::properties
