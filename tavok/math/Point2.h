#pragma once

#include "tavok/math/Dimensions2.h"

namespace tavok::math
{

// Two components x, y, stored in that order with nothing else: streams write the raw 8 bytes.
template <typename T> class Components2
{
public:
    constexpr Components2() = default;
    constexpr Components2(T x, T y) : x_(x), y_(y) {}

    constexpr T x() const { return x_; }
    constexpr T y() const { return y_; }
    constexpr void set_x(T x) { x_ = x; }
    constexpr void set_y(T y) { y_ = y; }

protected:
    T x_{};
    T y_{};
};

// A position.
template <typename T> class Point2 : public Components2<T>
{
public:
    using Components2<T>::Components2;

    friend constexpr bool operator==(const Point2& a, const Point2& b)
    {
        return a.x_ == b.x_ && a.y_ == b.y_;
    }
    friend constexpr Point2 operator+(const Point2& a, const Point2& b) { return {a.x_ + b.x_, a.y_ + b.y_}; }
    friend constexpr Point2 operator-(const Point2& a, const Point2& b) { return {a.x_ - b.x_, a.y_ - b.y_}; }
    // The point moved by a size.
    friend constexpr Point2 operator+(const Point2& a, const Dimensions2<T>& d)
    {
        return {a.x_ + d.width(), a.y_ + d.height()};
    }
};

using Point2i = Point2<int>;
using Point2f = Point2<float>;

} // namespace tavok::math
