/*
 * Adds offset arithmetic, lengths, angles and rotation to the two components that Vector2 shares
 * with Point2. Arithmetic stays in T, while angles and rotation go through float, so an integer
 * vector loses its fractions when a rotated result is stored back.
 */
#pragma once

#include "tavok/math/FastInverseSqrt.h"
#include "tavok/math/Point2.h"

#include <cmath>

namespace tavok::math
{

// An offset or a direction.
template <typename T> class Vector2 : public Components2<T>
{
public:
    using Components2<T>::Components2;

    constexpr void scale(T kx, T ky)
    {
        // The base class depends on T, so its members are found only through this->.
        this->x_ *= kx;
        this->y_ *= ky;
    }
    constexpr Vector2& operator+=(const Vector2& o)
    {
        this->x_ += o.x_;
        this->y_ += o.y_;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o)
    {
        this->x_ -= o.x_;
        this->y_ -= o.y_;
        return *this;
    }
    // For T = int the factor is an int too, so 0.5 would arrive as 0.
    constexpr Vector2& operator*=(T k)
    {
        this->x_ *= k;
        this->y_ *= k;
        return *this;
    }
    constexpr Vector2 scaled(T k) const { return Vector2(*this) *= k; }
    // Computed in T: with 32-bit int, 40000 squared still fits and 50000 squared does not.
    constexpr T length_squared() const { return this->x_ * this->x_ + this->y_ * this->y_; }
    // For integers the root is cut off, so (1, 1) has length 1.
    T length() const { return static_cast<T>(std::sqrt(length_squared())); }

    // The direction in radians, atan2(y, x).
    float angle() const { return std::atan2(static_cast<float>(this->y_), static_cast<float>(this->x_)); }
    // The angle between both directions, from the dot product of the two normalised vectors.
    float angle(const Vector2& other) const
    {
        // The approximate lengths carry into the angle: (2, 0) against itself gives a dot product
        // near 0.997 and an angle near 0.08, not 0. A zero vector against a finite one gives dot 0
        // and so pi / 2.
        const float a = fast_inverse_sqrt(static_cast<float>(length_squared()));
        const float b = fast_inverse_sqrt(static_cast<float>(other.length_squared()));
        const float dot = static_cast<float>(this->x_) * a * static_cast<float>(other.x_) * b +
                          static_cast<float>(this->y_) * a * static_cast<float>(other.y_) * b;
        return std::acos(dot);
    }
    // Turns the vector by the angle in radians.
    void rotate(float radians)
    {
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Both old components are needed for both results, so they are read before x_ is
        // overwritten.
        const float x = static_cast<float>(this->x_);
        const float y = static_cast<float>(this->y_);
        this->x_ = static_cast<T>(x * c - y * s);
        this->y_ = static_cast<T>(x * s + y * c);
    }

    // a is taken by value, so the compound operator changes a copy and not the caller's vector.
    friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
    friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
    friend constexpr bool operator==(const Vector2& a, const Vector2& b)
    {
        return a.x_ == b.x_ && a.y_ == b.y_;
    }
};

using Vector2i = Vector2<int>;
using Vector2f = Vector2<float>;

} // namespace tavok::math
