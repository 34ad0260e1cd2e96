#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

namespace tavok::math
{

// A box from its left-top corner min to its right-bottom corner max.
template <typename T> class Rect
{
public:
    constexpr Rect() = default;
    constexpr Rect(Point2<T> min, Point2<T> max) : min_(min), max_(max) {}
    constexpr Rect(T x0, T y0, T x1, T y1) : min_(x0, y0), max_(x1, y1) {}

    constexpr const Point2<T>& min() const { return min_; }
    constexpr const Point2<T>& max() const { return max_; }

    constexpr void set(T x0, T y0, T x1, T y1)
    {
        min_ = {x0, y0};
        max_ = {x1, y1};
    }
    // Grows the box to cover (x0, y0)-(x1, y1).
    constexpr void include(T x0, T y0, T x1, T y1)
    {
        if (min_.x() > x0)
            min_.set_x(x0);
        if (max_.x() < x1)
            max_.set_x(x1);
        if (min_.y() > y0)
            min_.set_y(y0);
        if (max_.y() < y1)
            max_.set_y(y1);
    }

    constexpr T width() const { return max_.x() - min_.x(); }
    constexpr T height() const { return max_.y() - min_.y(); }
    constexpr Dimensions2<T> size() const { return {width(), height()}; }

    // Width or height below 1.
    constexpr bool is_empty() const { return width() < 1 || height() < 1; }
    // The overlap of both boxes; boxes apart give an empty box whose maximum is raised to its minimum.
    constexpr void intersect(const Rect& other)
    {
        min_.set_x(min_.x() > other.min_.x() ? min_.x() : other.min_.x());
        min_.set_y(min_.y() > other.min_.y() ? min_.y() : other.min_.y());
        max_.set_x(max_.x() < other.max_.x() ? max_.x() : other.max_.x());
        max_.set_y(max_.y() < other.max_.y() ? max_.y() : other.max_.y());
        if (max_.x() < min_.x())
            max_.set_x(min_.x());
        if (max_.y() < min_.y())
            max_.set_y(min_.y());
    }
    constexpr Rect intersection(const Rect& other) const
    {
        Rect result = *this;
        result.intersect(other);
        return result;
    }

    // The smallest box covering both; an empty box adds nothing.
    constexpr Rect united(const Rect& other) const
    {
        if (other.is_empty())
            return *this;
        if (is_empty())
            return other;
        Rect result = *this;
        result.include(other.min_.x(), other.min_.y(), other.max_.x(), other.max_.y());
        return result;
    }
    // Whether other lies wholly within; an empty box lies within any.
    constexpr bool contains(const Rect& other) const
    {
        return other.is_empty() || (min_.x() <= other.min_.x() && min_.y() <= other.min_.y() &&
                                    max_.x() >= other.max_.x() && max_.y() >= other.max_.y());
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

private:
    Point2<T> min_;
    Point2<T> max_;
};

using Recti = Rect<int>;
using Rectf = Rect<float>;

} // namespace tavok::math
