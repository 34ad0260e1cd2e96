#pragma once

#include "tavok/properties/PropertyValueUpdaterBase.h"
#include "tavok/properties/ValueText.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tavok::properties
{

// Parses the text into a variable the caller owns, then calls notify when it is set. A
// text that does not fit the type leaves the variable alone and notifies nobody.
template <class T> class ValueUpdater final : public PropertyValueUpdaterBase
{
public:
    ValueUpdater(T* target, std::function<void()> notify) : target_(target), notify_(std::move(notify)) {}

    void update(const std::string& value) override
    {
        std::optional<T> parsed = ValueText<T>::parse(value);
        if (!parsed)
            return;
        *target_ = std::move(*parsed);
        if (notify_)
            notify_();
    }

private:
    T* target_;
    std::function<void()> notify_;
};

template <class T>
std::shared_ptr<PropertyValueUpdaterBase> make_value_updater(T* target, std::function<void()> notify = {})
{
    return std::make_shared<ValueUpdater<T>>(target, std::move(notify));
}

} // namespace tavok::properties
