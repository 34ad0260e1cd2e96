#pragma once

namespace tavok::lumo
{

// An axis-aligned box grown point by point; empty until the first point.
class FloatBounds
{
public:
    void add_point(float x, float y);
    // Min inclusive, max exclusive.
    bool contains(float x, float y) const;
    // Strict overlap of both boxes, by their centres and sizes.
    bool overlaps(const FloatBounds& other) const;

    bool empty() const { return empty_; }
    float min_x() const { return x0_; }
    float min_y() const { return y0_; }
    float max_x() const { return x1_; }
    float max_y() const { return y1_; }

private:
    float x0_ = 0;
    float y0_ = 0;
    float x1_ = 0;
    float y1_ = 0;
    bool empty_ = true;
};

} // namespace tavok::lumo
