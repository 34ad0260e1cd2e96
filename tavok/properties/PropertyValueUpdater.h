#pragma once

#include "tavok/properties/PropertyValueUpdaterBase.h"
#include "tavok/properties/ValueText.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace tavok::properties
{

// Parses the text and passes the value to a setter, usually a bound member function. T may
// be a constant reference ("Zest::Color const&"); a text that does not fit calls nothing.
template <class T> class PropertyValueUpdater final : public PropertyValueUpdaterBase
{
public:
    using Value = std::remove_cvref_t<T>;

    explicit PropertyValueUpdater(std::function<void(T)> setter) : setter_(std::move(setter)) {}

    void update(const std::string& value) override
    {
        const std::optional<Value> parsed = ValueText<Value>::parse_for_setter(value);
        if (parsed)
            setter_(*parsed);
    }

private:
    std::function<void(T)> setter_;
};

template <class T>
std::shared_ptr<PropertyValueUpdaterBase> make_property_updater(std::function<void(T)> setter)
{
    return std::make_shared<PropertyValueUpdater<T>>(std::move(setter));
}

} // namespace tavok::properties
