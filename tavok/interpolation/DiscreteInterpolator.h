#pragma once

#include "tavok/interpolation/Key.h"
#include "tavok/interpolation/KeySet.h"
#include "tavok/io/Object.h"
#include "tavok/math/Quaternion.h"
#include "tavok/math/Vector3.h"

namespace tavok::g
{

// Holds the value of the last key reached; the first key's value holds before it.
template <typename KeyT> class DiscreteInterpolator : public io::Object, public KeySet<KeyT>
{
public:
    using value_type = typename KeyT::value_type;

    DiscreteInterpolator() = default;
    DiscreteInterpolator(const DiscreteInterpolator&) = default;

    // A zero byte, the time range, the count and the keys.
    void write(io::OStream& out) const override
    {
        out << uint8_t{0};
        this->write_range_and_keys(out);
    }

    void read(io::IStream& in) override
    {
        uint8_t unused = 0;
        in >> unused;
        this->read_range(in);
        this->clear();
        this->read_keys(in);
    }

    value_type value(float time) const
    {
        const KeyT* key = this->key_at(time);
        return key != nullptr ? key->value : value_type{};
    }
};

extern template class DiscreteInterpolator<DiscreteKey<int>>;
extern template class DiscreteInterpolator<DiscreteKey<float>>;
extern template class DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>;
extern template class DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>;

} // namespace tavok::g
