#pragma once

#include "tavok/math/Matrix3.h"
#include "tavok/math/Vector3.h"
#include "tavok/math/Vector4.h"

#include <array>

namespace tavok::math
{

// Selects the identity constructor of the matrices.
struct Identity
{
};
inline constexpr Identity identity{};

// Row-major 4x4 matrix for row vectors: p' = p x M, the translation in row 3, and A x B applies A first.
template <typename T> class Matrix4
{
public:
    constexpr Matrix4() = default;
    explicit constexpr Matrix4(Identity) { set_identity(); }

    constexpr void set_identity() { m_ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
    constexpr void copy_elements(const Matrix4& o) { m_ = o.m_; }
    constexpr void set(T a00, T a01, T a02, T a03, T a10, T a11, T a12, T a13, T a20, T a21, T a22, T a23,
                       T a30, T a31, T a32, T a33)
    {
        m_ = {a00, a01, a02, a03, a10, a11, a12, a13, a20, a21, a22, a23, a30, a31, a32, a33};
    }
    constexpr void set_element(int row, int column, T value) { m_[row * 4 + column] = value; }
    constexpr T operator()(int row, int column) const { return m_[row * 4 + column]; }
    constexpr const std::array<T, 16>& elements() const { return m_; }

#define TAVOK_MATRIX4_ELEMENT(r, c)                                                                          \
    constexpr T m##r##c() const                                                                              \
    {                                                                                                        \
        return m_[r * 4 + c];                                                                                \
    }                                                                                                        \
    constexpr void set_m##r##c(T v)                                                                          \
    {                                                                                                        \
        m_[r * 4 + c] = v;                                                                                   \
    }
    TAVOK_MATRIX4_ELEMENT(0, 0)
    TAVOK_MATRIX4_ELEMENT(0, 1)
    TAVOK_MATRIX4_ELEMENT(0, 2)
    TAVOK_MATRIX4_ELEMENT(0, 3)
    TAVOK_MATRIX4_ELEMENT(1, 0)
    TAVOK_MATRIX4_ELEMENT(1, 1)
    TAVOK_MATRIX4_ELEMENT(1, 2)
    TAVOK_MATRIX4_ELEMENT(1, 3)
    TAVOK_MATRIX4_ELEMENT(2, 0)
    TAVOK_MATRIX4_ELEMENT(2, 1)
    TAVOK_MATRIX4_ELEMENT(2, 2)
    TAVOK_MATRIX4_ELEMENT(2, 3)
    TAVOK_MATRIX4_ELEMENT(3, 0)
    TAVOK_MATRIX4_ELEMENT(3, 1)
    TAVOK_MATRIX4_ELEMENT(3, 2)
    TAVOK_MATRIX4_ELEMENT(3, 3)
#undef TAVOK_MATRIX4_ELEMENT

    // M = M x T(t): appends a translation.
    constexpr void translate(const Vector3<T>& t)
    {
        for (int r = 0; r < 4; ++r)
        {
            T* row = &m_[r * 4];
            row[0] += row[3] * t.x();
            row[1] += row[3] * t.y();
            row[2] += row[3] * t.z();
        }
    }
    // M = M x diag(s): column c of every row times s[c].
    constexpr void scale(const Vector4& s)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m_[r * 4 + c] *= s[c];
    }
    // M = M x R, with R in the upper-left 3x3; column 3 is untouched.
    constexpr void rotate(const Matrix3<T>& rot)
    {
        for (int r = 0; r < 4; ++r)
        {
            T* row = &m_[r * 4];
            const T a = row[0], b = row[1], c = row[2];
            for (int j = 0; j < 3; ++j)
                row[j] = a * rot(0, j) + b * rot(1, j) + c * rot(2, j);
        }
    }
    // The receiver becomes a x b (a and b may be the receiver).
    constexpr void product(const Matrix4& a, const Matrix4& b)
    {
        std::array<T, 16> out{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                T sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += a(i, k) * b(k, j);
                out[i * 4 + j] = sum;
            }
        m_ = out;
    }
    constexpr void multiply(const Matrix4& c)
    {
        product(*this, c);
    }

    // (p, 1) x M.
    constexpr Vector3<T> transform_point(const Vector3<T>& p) const
    {
        return {m_[0] * p.x() + m_[4] * p.y() + m_[8] * p.z() + m_[12],
                m_[1] * p.x() + m_[5] * p.y() + m_[9] * p.z() + m_[13],
                m_[2] * p.x() + m_[6] * p.y() + m_[10] * p.z() + m_[14]};
    }
    constexpr void transform_point_in_place(Vector3<T>& p) const
    {
        p = transform_point(p);
    }

    // Exact comparison with the identity, no tolerance.
    constexpr bool is_identity() const
    {
        return *this == Matrix4(math::identity);
    }

    // LU decomposition with implicit partial pivoting; a singular matrix is not reported.
    Matrix4 inverse() const;

    friend constexpr bool operator==(const Matrix4&, const Matrix4&) = default;

private:
    std::array<T, 16> m_{};
};

using Matrix4f = Matrix4<float>;

extern template class Matrix4<float>;

} // namespace tavok::math
