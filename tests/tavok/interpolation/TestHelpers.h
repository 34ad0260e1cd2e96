#pragma once

#include "tavok/io/StreamTestObjects.h"

#include <bit>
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

// Appends a float's four bytes.
inline streamtest::Bytes& f32(streamtest::Bytes& bytes, float value)
{
    return bytes.u32(std::bit_cast<uint32_t>(value));
}

} // namespace interpolator_test
