#pragma once

namespace tavok::math
{

template <typename T> class Matrix4;

// Homogeneous vector; a scale factor travels as (sx, sy, sz, 1).
class Vector4
{
public:
    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x_(x), y_(y), z_(z), w_(w) {}

    constexpr float x() const { return x_; }
    constexpr float y() const { return y_; }
    constexpr float z() const { return z_; }
    constexpr float w() const { return w_; }
    // Component by index 0..3.
    constexpr float operator[](int i) const { return i == 0 ? x_ : i == 1 ? y_ : i == 2 ? z_ : w_; }

    constexpr void set(float x, float y, float z, float w)
    {
        x_ = x;
        y_ = y;
        z_ = z;
        w_ = w;
    }
    // The row vector times the matrix: this = this x m.
    void transform(const Matrix4<float>& m);

    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;

private:
    float x_ = 0;
    float y_ = 0;
    float z_ = 0;
    float w_ = 0;
};

} // namespace tavok::math
