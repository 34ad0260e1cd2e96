#pragma once

#include "lumo/paths/PathPixel.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <memory>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

struct PositionsPathData;

// An ordered list of pixel positions: built point by point, or read from an image in which
// every non-empty pixel is one position and rising pixel values give the order.
class PositionsPath
{
public:
    PositionsPath();
    // Reads the image; a null image gives an empty path.
    explicit PositionsPath(Zest::Image* image);
    PositionsPath(Zest::Image* image, const PathPixelOrder& order);
    PositionsPath(const PositionsPath& other);
    PositionsPath& operator=(const PositionsPath& other);
    ~PositionsPath();

    // Replaces the positions by the image's; a null image changes nothing.
    void load(Zest::Image* image);
    void load(Zest::Image* image, const PathPixelOrder& order);

    void push_back(const math::Point2<int>& point);
    void append(const math::Point2<int>* points, int count);
    void push_front(const math::Point2<int>& point);
    void clear();

    int size() const;
    bool empty() const;
    // Throws a runtime error for an index not below size.
    math::Point2<int>& position(unsigned index);
    const math::Point2<int>& position(unsigned index) const;

    // Every point turned by angle radians about the centre, rounded to the nearest pixel.
    void rotate(float angle, const math::Point2<int>& centre);
    void scale(float sx, float sy, const math::Point2<int>& centre);
    // Mirrored within the source image's width or height.
    void mirror_x();
    void mirror_y();
    void translate(const math::Point2<int>& offset);

    // True when every point lies in the box, both edges included; true for an empty path.
    bool all_inside(const math::Point2<int>& corner, const math::Dimensions2<int>& size) const;

private:
    void check_index(unsigned index) const;

    std::unique_ptr<PositionsPathData> data_;
};

} // namespace tavok::lumo
