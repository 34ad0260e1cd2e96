#pragma once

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
    constexpr Vector2& operator*=(T k)
    {
        this->x_ *= k;
        this->y_ *= k;
        return *this;
    }
    constexpr Vector2 scaled(T k) const { return Vector2(*this) *= k; }
    constexpr T length_squared() const { return this->x_ * this->x_ + this->y_ * this->y_; }
    T length() const { return static_cast<T>(std::sqrt(length_squared())); }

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
