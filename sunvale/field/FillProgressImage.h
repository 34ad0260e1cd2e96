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

// A vessel picture drawn filled from the bottom: the back picture, and over it the bottom share
// of the fill height of the fill picture, shaped by the mask's alpha. It copies the fill and the
// mask at construction and keeps the back picture by plain pointer, so that picture (a skin's)
// must outlive it. The filled picture is made again only when the fill changes.
class FillProgressImage
{
public:
    FillProgressImage(Zest::Image* back, Zest::Image* fill, Zest::Image* mask, int fill_height);
    ~FillProgressImage();
    FillProgressImage(const FillProgressImage&) = delete;
    FillProgressImage& operator=(const FillProgressImage&) = delete;

    // Clamped into 0..1.
    void set_fill(float fill);
    float fill() const { return fill_; }
    void set_position(const math::Point2<int>& position) { position_ = position; }
    const math::Point2<int>& position() const { return position_; }
    math::Dimensions2<int> dimensions() const;
    Zest::Image* back_image() const { return back_; }
    void draw(Zest::Graphics* graphics);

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
