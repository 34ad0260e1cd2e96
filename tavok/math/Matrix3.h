#pragma once

#include "tavok/math/Vector3.h"

#include <array>

namespace tavok::math
{

// Row-major 3x3 block; with row vectors (p' = p x M) it is the rotation part of a Matrix4.
template <typename T> class Matrix3
{
public:
    constexpr Matrix3() = default;

    constexpr void set(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22)
    {
        m_ = {m00, m01, m02, m10, m11, m12, m20, m21, m22};
    }
    constexpr void set_identity() { set(1, 0, 0, 0, 1, 0, 0, 0, 1); }

    // The rotation about axis by angle radians; a zero axis gives the identity.
    void rotation(const Vector3<T>& axis, T angle);

    constexpr T operator()(int row, int column) const { return m_[row * 3 + column]; }
    constexpr const std::array<T, 9>& elements() const { return m_; }

    friend constexpr bool operator==(const Matrix3&, const Matrix3&) = default;

private:
    std::array<T, 9> m_{};
};

using Matrix3f = Matrix3<float>;

template <typename T> void Matrix3<T>::rotation(const Vector3<T>& axis, T angle)
{
    const T len = axis.length();
    if (len == 0)
    {
        set_identity();
        return;
    }
    const T x = axis.x() / len;
    const T y = axis.y() / len;
    const T z = axis.z() / len;
    const T c = std::cos(angle);
    const T s = std::sin(angle);
    const T t = 1 - c;
    set(t * x * x + c, t * x * y + z * s, t * x * z - y * s, t * x * y - z * s, t * y * y + c,
        t * y * z + x * s, t * x * z + y * s, t * y * z - x * s, t * z * z + c);
}

} // namespace tavok::math
