#pragma once

#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/ValueOperators.h"

#include <cfloat>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>

namespace tavok::g
{

// The keys of a linear or discrete interpolator with the time range its record declares.
template <typename KeyT> class KeySet
{
public:
    using key_type = KeyT;
    using value_type = typename KeyT::value_type;
    using Keys = std::set<KeyT>;

    float first_time() const { return first_time_; }
    float last_time() const { return last_time_; }
    void set_time_range(float first, float last)
    {
        first_time_ = first;
        last_time_ = last;
    }
    const Keys& keys() const { return keys_; }

    // Adds a key; a key at a time already present is dropped.
    void insert(const KeyT& key) { keys_.insert(key); }
    void clear() { keys_.clear(); }

protected:
    // The time range, the key count and the keys in ascending time.
    void write_range_and_keys(io::OStream& out) const
    {
        out << first_time_ << last_time_ << static_cast<int32_t>(keys_.size());
        for (const KeyT& key : keys_)
        {
            if (!out.ok())
                return;
            out << key.value << key.time;
        }
    }

    void read_range(io::IStream& in) { in >> first_time_ >> last_time_; }

    // The key count and the keys, added to those present. Reading stops at the first key the
    // stream fails to deliver, so a count larger than the data ends in a failed stream.
    void read_keys(io::IStream& in)
    {
        int32_t count = 0;
        if (!(in >> count).ok())
            return;
        if (count < 0)
        {
            in.fail_format("Negative key count " + std::to_string(count) + ".");
            return;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            KeyT key;
            if (!(in >> key.value >> key.time).ok())
                return;
            keys_.insert(key);
        }
    }

    // The first key later than the time, end() when none is.
    typename Keys::const_iterator first_after(float time) const
    {
        return keys_.upper_bound(KeyT{value_type{}, time});
    }

    // The key whose value holds at the time: the last key at or before it, or the first key
    // for times before every key. Null without keys.
    const KeyT* key_at(float time) const
    {
        if (keys_.empty())
            return nullptr;
        const auto next = first_after(time);
        return next == keys_.begin() ? &*next : &*std::prev(next);
    }

private:
    float first_time_ = FLT_MAX;
    float last_time_ = FLT_MIN;
    Keys keys_;
};

} // namespace tavok::g
