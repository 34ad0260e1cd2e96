#pragma once

#include "tavok/g/Key.h"
#include "tavok/g/KeySet.h"

namespace tavok::g
{

// Holds the value of the last key reached; the first key's value holds before it.
template <typename KeyT>
class DiscreteInterpolator : public KeySet<KeyT>
{
public:
    using value_type = typename KeyT::value_type;

    value_type value(float time) const
    {
        const KeyT* key = this->key_at(time);
        return key != nullptr ? key->value : value_type{};
    }
};

} // namespace tavok::g
