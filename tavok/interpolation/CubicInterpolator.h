/*
 * Stores keyed points and evaluates a smooth curve through them. Changing the keys or the end
 * tangents only marks the curve as not built; the next evaluation sorts the keys and computes the
 * tangents, so keys may be added in any order. A segment uses the outgoing tangent of its earlier
 * key and the incoming tangent of its later one. Evaluation can therefore modify the object.
 */
#pragma once

#include "tavok/interpolation/CubicKey.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/Object.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/math/Vector2.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavok::g
{

// A smooth curve through keyed points (Kochanek-Bartels tangents, Hermite segments).
template <typename Point> class CubicInterpolator : public io::Object
{
public:
    using Key = CubicKey<Point>;

    static constexpr int32_t version = 1;

    CubicInterpolator() = default;
    CubicInterpolator(const CubicInterpolator&) = default;

    void write(io::OStream& out) const override
    {
        out << version << bias_ << tension_ << continuity_ << static_cast<uint32_t>(keys_.size());
        for (const Key& key : keys_)
        {
            if (!out.ok())
                return;
            out << key.point << key.time << key.out_tangent << key.in_tangent;
        }
        // The built flag travels with the tangents: a curve written after building is used as
        // read, one written before is built on its first evaluation.
        out << built_ << has_start_tangent_ << has_end_tangent_ << start_tangent_ << end_tangent_;
    }

    // Reading stops at the first key the stream fails to deliver, so a key count larger than
    // the data ends in a failed stream.
    void read(io::IStream& in) override
    {
        int32_t unused_version = 0;
        in >> unused_version >> bias_ >> tension_ >> continuity_;
        keys_.clear();
        uint32_t count = 0;
        if (!(in >> count).ok())
            return;
        // The marker in place of a count means that the real count follows.
        if (count == io::detail::sequence_marker && !(in >> count).ok())
            return;
        for (uint32_t i = 0; i < count; ++i)
        {
            Key key;
            if (!(in >> key.point >> key.time >> key.out_tangent >> key.in_tangent).ok())
                return;
            // The list grows key by key and is not reserved from the count, so memory follows the
            // data actually delivered.
            keys_.push_back(key);
        }
        in >> built_ >> has_start_tangent_ >> has_end_tangent_ >> start_tangent_ >> end_tangent_;
    }

    void add_key(const Point& point, float time)
    {
        keys_.push_back(Key{point, time, Point{}, Point{}});
        built_ = false;
    }
    void clear_keys()
    {
        // Given start and end tangents survive this and apply to the keys added next.
        keys_.clear();
        built_ = false;
    }
    void set_start_tangent(const Point& tangent)
    {
        start_tangent_ = tangent;
        has_start_tangent_ = true;
        built_ = false;
    }
    void set_end_tangent(const Point& tangent)
    {
        end_tangent_ = tangent;
        has_end_tangent_ = true;
        built_ = false;
    }

    float bias() const { return bias_; }
    float tension() const { return tension_; }
    float continuity() const { return continuity_; }
    const std::vector<Key>& keys() const { return keys_; }

    // The curve's point at the time; the first point before the first key, the last after the
    // last. Builds the tangents first when the keys changed.
    Point value(float time)
    {
        if (!built_)
            build();
        if (keys_.empty())
            return Point{};
        if (time < keys_.front().time)
            return keys_.front().point;
        for (size_t i = 1; i < keys_.size(); ++i)
        {
            const Key& b = keys_[i];
            // The keys are sorted, so the first one later than the time closes the segment, and
            // the one before it is not later than the time. The divisor below is thus above zero
            // even when keys share a time; at such a time the last of them gives the point.
            if (b.time > time)
            {
                const Key& a = keys_[i - 1];
                const float s = (time - a.time) / (b.time - a.time);
                const float s2 = s * s;
                const float s3 = s2 * s;
                // Halfway, at s = 0.5, the weights are 0.5, 0.125, 0.5 and -0.125. Points 0 and 10
                // with both tangents 10 give 5 + 1.25 - 1.25 = 5.
                return sum(a.point, 2 * s3 - 3 * s2 + 1, a.out_tangent, s3 - 2 * s2 + s, b.point,
                           -2 * s3 + 3 * s2, b.in_tangent, s3 - s2);
            }
        }
        return keys_.back().point;
    }

protected:
    // Sorts the keys by time and computes their tangents.
    void build()
    {
        // Stable, so keys with equal times keep the order in which they were added.
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
        const size_t n = keys_.size();
        if (n > 0)
        {
            // A single key has no chord: its tangents are the given ones or none.
            keys_.front().out_tangent = has_start_tangent_ ? start_tangent_
                                        : n > 1            ? keys_[1].point - keys_[0].point
                                                           : Point{};
            keys_.back().in_tangent = has_end_tangent_ ? end_tangent_
                                      : n > 1          ? keys_[n - 1].point - keys_[n - 2].point
                                                       : Point{};
        }
        // Written as i + 1 < n because n - 1 would wrap around for an empty list.
        for (size_t i = 1; i + 1 < n; ++i)
        {
            // Each tangent is a mix of the chords before and after the key; the time between keys
            // plays no part. For points 0, 2 and 8 with all three settings 0, a is 2 and d is 4,
            // so both tangents are 4. Continuity 1 makes them 6 outgoing and 2 incoming; tension 1
            // makes both zero.
            const Point a = (keys_[i].point - keys_[i - 1].point).scaled(1 + bias_);
            const Point d = (keys_[i + 1].point - keys_[i].point).scaled(1 - bias_) - a;
            keys_[i].out_tangent = sum(a, 1, d, (1 + continuity_) / 2).scaled(1 - tension_);
            keys_[i].in_tangent = sum(a, 1, d, (1 - continuity_) / 2).scaled(1 - tension_);
        }
        built_ = true;
    }

    // Adds up points times weights, taking the arguments in pairs and recursing on the rest. The
    // constexpr test ends the recursion, as there is no overload without arguments.
    template <typename... Rest> static Point sum(const Point& p, float k, const Rest&... rest)
    {
        Point out = p.scaled(k);
        if constexpr (sizeof...(rest) > 0)
            out += sum(rest...);
        return out;
    }

    std::vector<Key> keys_;
    float bias_ = 0;
    float tension_ = 0;
    float continuity_ = 0;
    bool built_ = false;
    bool has_start_tangent_ = false;
    bool has_end_tangent_ = false;
    Point start_tangent_{};
    Point end_tangent_{};
};

// Keeps including files from instantiating this version implicitly; one source file has to provide
// the explicit instantiation.
extern template class CubicInterpolator<math::Vector2<float>>;

} // namespace tavok::g
