/*
 * Holds a width and a height as a plain value that can be added, subtracted and compared, also in
 * constant expressions.
 */
#pragma once

namespace tavok::math
{

// A size: width then height, the same layout as a point.
template <typename T> class Dimensions2
{
public:
    constexpr Dimensions2() = default;
    constexpr Dimensions2(T width, T height) : width_(width), height_(height) {}

    constexpr T width() const { return width_; }
    constexpr T height() const { return height_; }
    constexpr void set_width(T width) { width_ = width; }
    constexpr void set_height(T height) { height_ = height; }

    friend constexpr bool operator==(const Dimensions2&, const Dimensions2&) = default;
    friend constexpr Dimensions2 operator+(const Dimensions2& a, const Dimensions2& b)
    {
        // The braces refuse narrowing, so this works for int and float but not for short, whose
        // sum is an int.
        return {a.width_ + b.width_, a.height_ + b.height_};
    }
    friend constexpr Dimensions2 operator-(const Dimensions2& a, const Dimensions2& b)
    {
        // Nothing is clamped: {2, 5} - {3, 1} gives {-1, 4}.
        return {a.width_ - b.width_, a.height_ - b.height_};
    }

private:
    // The braces make a default size 0 by 0.
    T width_{};
    T height_{};
};

using Dimensions2i = Dimensions2<int>;
using Dimensions2f = Dimensions2<float>;

} // namespace tavok::math
