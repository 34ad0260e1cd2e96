#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <memory>

namespace Zest
{
class Graphics;
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::sunvale
{

// A vessel picture drawn filled from the bottom: the back picture, and over it the fill picture
// with its top row on the surface, so it slides down as the level falls, shaped by the mask's
// alpha, which stays in place. The surface moves over the top fill-height rows. It copies the
// fill and the mask at construction and keeps the back picture by plain pointer, so that picture
// (a skin's) must outlive it. The filled picture is made again only when the fill changes.
class FillProgressImage
{
public:
    // Throws std::invalid_argument naming both files when the mask is narrower, wider or shorter
    // than the fill picture: the fill is read through the mask row by row.
    FillProgressImage(Zest::Image* back, Zest::Image* fill, Zest::Image* mask, int fill_height);
    ~FillProgressImage();
    FillProgressImage(const FillProgressImage&) = delete;
    FillProgressImage& operator=(const FillProgressImage&) = delete;

    // Clamped into 0..1; an unchanged level costs nothing.
    void set_fill(float fill);
    float fill() const { return fill_; }
    void set_position(const math::Point2<int>& position) { position_ = position; }
    const math::Point2<int>& position() const { return position_; }
    math::Dimensions2<int> dimensions() const;
    Zest::Image* back_image() const { return back_; }
    void draw(Zest::Graphics* graphics);

    // The filled picture of the current level, the back not included.
    Zest::MemoryImage* result() const { return filled_.get(); }
    // How often the filled picture was made (tests watch that a steady fill costs nothing).
    int rebuilds() const { return rebuilds_; }

private:
    void rebuild();

    Zest::Image* back_; // the skin's
    std::unique_ptr<Zest::MemoryImage> fill_copy_;
    std::unique_ptr<Zest::MemoryImage> mask_copy_;
    std::unique_ptr<Zest::MemoryImage> filled_;
    int fill_height_;
    float fill_ = 0;
    math::Point2<int> position_;
    int rebuilds_ = 0;
};

} // namespace tavok::sunvale
