#pragma once

#include "tavok/g/Blend.h"
#include "tavok/g/Key.h"
#include "tavok/g/KeySet.h"

#include <iterator>
#include <utility>

namespace tavok::g
{

// Blends between the two keys around a time: linearly, or spherically for rotations.
template <typename KeyT>
class LinearInterpolator : public KeySet<KeyT>
{
public:
    using value_type = typename KeyT::value_type;

    // The first key's value before it, the last key's value from it on, a blend in between.
    value_type value(float time) const
    {
        const auto& keys = this->keys();
        if (keys.empty())
            return value_type{};
        const auto next = this->first_after(time);
        if (next == keys.begin())
            return next->value;
        if (next == keys.end())
            return std::prev(next)->value;
        const KeyT& a = *std::prev(next);
        return blend(a.value, next->value, (time - a.time) / (next->time - a.time));
    }

    // The key at or before the time (the first key before it) and the key after it, null when
    // the time lies outside the keys. Both null without keys.
    std::pair<const KeyT*, const KeyT*> keys_around(float time) const
    {
        const auto& keys = this->keys();
        if (keys.empty())
            return {nullptr, nullptr};
        const auto next = this->first_after(time);
        if (next == keys.begin())
            return {&*next, nullptr};
        if (next == keys.end())
            return {&*std::prev(next), nullptr};
        return {&*std::prev(next), &*next};
    }
};

} // namespace tavok::g
