/*
 * Holds a rotation as four components, blends two of them and turns one into a matrix for row
 * vectors. The length is not kept at 1, so a blended value has to be normalised before to_matrix3
 * if the matrix must be a pure rotation.
 */
#pragma once

#include "tavok/math/Matrix3.h"

#include <cmath>

namespace tavok::math
{

// Rotation (x, y, z, w) with w the scalar part; (0, 0, 0, 1) is no rotation.
template <typename T> class Quaternion
{
public:
    constexpr Quaternion() = default;
    constexpr Quaternion(T x, T y, T z, T w) : x_(x), y_(y), z_(z), w_(w) {}

    constexpr T x() const { return x_; }
    constexpr T y() const { return y_; }
    constexpr T z() const { return z_; }
    constexpr T w() const { return w_; }

    // Needs a nonzero length, which is the divisor.
    void normalize()
    {
        const T n = std::sqrt(x_ * x_ + y_ * y_ + z_ * z_ + w_ * w_);
        x_ /= n;
        y_ /= n;
        z_ /= n;
        w_ /= n;
    }
    // For a quaternion of length 1 this is the opposite rotation.
    constexpr Quaternion conjugate() const { return {-x_, -y_, -z_, w_}; }
    // The same rotation, since to_matrix3 uses only products of two components; operator== still
    // tells the two apart.
    constexpr Quaternion operator-() const { return {-x_, -y_, -z_, -w_}; }

    // Spherical interpolation along the shorter arc; the result is not normalised.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, T t)
    {
        T d = a.x_ * b.x_ + a.y_ * b.y_ + a.z_ * b.z_ + a.w_ * b.w_;
        Quaternion to = b;
        // b and -b rotate alike, and a negative dot product means that -b is nearer to a.
        if (d < 0)
        {
            to = -b;
            d = -d;
        }
        T wa = 1 - t;
        T wb = t;
        // Towards d = 1 the divisor s goes to 0, so from about 0.99 up the linear weights stay. At
        // d = 0 and t = 0.5, theta is pi / 2 and both weights are about 0.707.
        if (1 - d > T(0.01))
        {
            const T theta = std::acos(d);
            const T s = std::sin(theta);
            wa = std::sin((1 - t) * theta) / s;
            wb = std::sin(t * theta) / s;
        }
        return {wa * a.x_ + wb * to.x_, wa * a.y_ + wb * to.y_, wa * a.z_ + wb * to.z_,
                wa * a.w_ + wb * to.w_};
    }

    // The row-vector rotation block of this quaternion, taken as it is (not normalised first).
    constexpr Matrix3<T> to_matrix3() const
    {
        const T x = x_, y = y_, z = z_, w = w_;
        Matrix3<T> m;
        // A quarter turn about z, (0, 0, 0.707, 0.707), makes row 0 about (0, 1, 0): the x axis
        // turns to y.
        m.set(1 - 2 * (y * y + z * z), 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w, 2 * x * y - 2 * z * w,
              1 - 2 * (x * x + z * z), 2 * y * z + 2 * x * w, 2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w,
              1 - 2 * (x * x + y * y));
        return m;
    }

    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;

private:
    T x_ = 0;
    T y_ = 0;
    T z_ = 0;
    T w_ = 1;
};

using Quaternionf = Quaternion<float>;

} // namespace tavok::math
