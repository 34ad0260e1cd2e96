#pragma once

#include <initializer_list>

namespace interpolator_test
{

// An interpolator holding the keys given.
template <typename Interpolator>
Interpolator with_keys(std::initializer_list<typename Interpolator::key_type> keys)
{
    Interpolator out;
    for (const auto& key : keys)
        out.insert(key);
    return out;
}

} // namespace interpolator_test
