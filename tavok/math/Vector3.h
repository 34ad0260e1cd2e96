#pragma once

#include <cmath>

namespace tavok::math
{

// Positions, scales and axes of the 3D animation; x, y, z in memory order.
template <typename T> class Vector3
{
public:
    constexpr Vector3() = default;
    constexpr Vector3(T x, T y, T z) : x_(x), y_(y), z_(z) {}

    constexpr void set(T x, T y, T z)
    {
        x_ = x;
        y_ = y;
        z_ = z;
    }
    // Copies the components of any value that offers x(), y() and z().
    template <typename V> constexpr void from_vector(const V& v) { set(v.x(), v.y(), v.z()); }

    constexpr T x() const { return x_; }
    constexpr T y() const { return y_; }
    constexpr T z() const { return z_; }

    constexpr T length_squared() const { return x_ * x_ + y_ * y_ + z_ * z_; }
    T length() const { return static_cast<T>(std::sqrt(length_squared())); }

    static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, T f)
    {
        return {a.x_ + (b.x_ - a.x_) * f, a.y_ + (b.y_ - a.y_) * f, a.z_ + (b.z_ - a.z_) * f};
    }

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;

private:
    T x_{};
    T y_{};
    T z_{};
};

using Vector3f = Vector3<float>;

} // namespace tavok::math
