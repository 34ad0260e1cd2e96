#pragma once

#include "tavok/interpolation/Blend.h"
#include "tavok/interpolation/GiveBack.h"
#include "tavok/interpolation/Key.h"
#include "tavok/interpolation/KeySet.h"
#include "tavok/io/Object.h"
#include "tavok/math/Quaternion.h"
#include "tavok/math/Vector3.h"

#include <iterator>
#include <utility>

namespace tavok::g
{

// Blends between the two keys around a time: linearly, or spherically for rotations.
template <typename KeyT> class LinearInterpolator : public io::Object, public KeySet<KeyT>
{
public:
    using value_type = typename KeyT::value_type;

    // The marker of the record as written; records of the older form have -256 or no marker.
    static constexpr int32_t marker = -255;
    static constexpr int32_t older_marker = -256;

    LinearInterpolator() = default;
    LinearInterpolator(const LinearInterpolator&) = default;

    void write(io::OStream& out) const override
    {
        out << marker;
        this->write_range_and_keys(out);
    }

    void read(io::IStream& in) override
    {
        int32_t form = 0;
        if (!(in >> form).ok())
            return;
        if (form != marker && form != older_marker)
        {
            give_back(in, sizeof form);
            form = older_marker;
        }
        this->read_range(in);
        // The older form adds its keys to those present.
        if (form == marker)
            this->clear();
        this->read_keys(in);
    }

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

extern template class LinearInterpolator<LinearKey<int>>;
extern template class LinearInterpolator<LinearKey<float>>;
extern template class LinearInterpolator<LinearKey<math::Vector3<float>>>;
extern template class LinearInterpolator<LinearKey<math::Quaternion<float>>>;

} // namespace tavok::g
