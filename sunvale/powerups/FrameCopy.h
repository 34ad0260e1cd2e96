#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <memory>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class AnimationSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A copy of the frame an animation shows, for hits on its opaque pixels. It is drawn again only
// when the animation shows another frame, so stepping and pointer moves cost no drawing and no
// allocation while the frame stays.
class FrameCopy
{
public:
    // Empty (nothing is hit) and of the size given until the first refresh.
    explicit FrameCopy(const math::Dimensions2<int>& dimensions);
    ~FrameCopy();
    FrameCopy(const FrameCopy&) = delete;
    FrameCopy& operator=(const FrameCopy&) = delete;

    // Draws the animation's current frame at (0, 0) unless that frame is held already.
    void refresh(lumo::AnimationSpot& animation);
    // The next refresh draws whatever the animation shows (a new animation was loaded).
    void clear();
    // The pixel at the point (relative to the frame's corner) is not fully transparent.
    bool is_opaque_at(const math::Point2<int>& point) const;
    const Zest::MemoryImage& image() const { return *image_; }
    Zest::MemoryImage& image() { return *image_; }

private:
    std::unique_ptr<Zest::MemoryImage> image_;
    const lumo::AnimationSpot* drawn_spot_ = nullptr;
    int drawn_frame_ = -1;
};

// The size of one frame of the animation; (0, 0) without frames.
math::Dimensions2<int> frame_size_of(const lumo::AnimationSpot& animation);

// The direct way: a new picture of the animation's frame size with its current frame drawn.
std::unique_ptr<Zest::MemoryImage> draw_frame_copy(lumo::AnimationSpot& animation);

} // namespace tavok::sunvale
