/*
 * Keeps a picture of an animation's current frame so that a point can be tested against its
 * pixels. refresh remembers which spot and frame it drew last and redraws only when either
 * differs; is_opaque_at then reads the held picture, so refresh has to come first for the test to
 * match what is shown. draw_frame_copy makes a separate picture without this memory.
 */
#include "sunvale/powerups/FrameCopy.h"

#include "lumo/anim/AnimationData.h"
#include "lumo/spots/AnimationSpot.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <cstdint>

namespace tavok::sunvale
{
namespace
{

// The spot is moved to the picture's corner for the draw and put back.
void draw_frame_copy(lumo::AnimationSpot& animation, Zest::MemoryImage& into)
{
    // Without this, pixels of the frame drawn before would show through the clear parts of the new
    // one.
    into.ClearBits();
    const math::Point2<int> at = animation.position();
    animation.set_position({0, 0});
    Zest::Graphics graphics(&into);
    animation.draw(&graphics);
    animation.set_position(at);
}

} // namespace

FrameCopy::FrameCopy(const math::Dimensions2<int>& dimensions) : image_(std::make_unique<Zest::MemoryImage>())
{
    image_->Create(dimensions.width(), dimensions.height());
    image_->ClearBits();
}

FrameCopy::~FrameCopy() = default;

void FrameCopy::refresh(lumo::AnimationSpot& animation)
{
    const int frame = animation.current_frame();
    if (drawn_spot_ == &animation && drawn_frame_ == frame)
        return;
    const math::Dimensions2<int> size = frame_size_of(animation);
    // The picture is created again only for a new size; a frame of the same size reuses it.
    if (image_->GetWidth() != size.width() || image_->GetHeight() != size.height())
        image_->Create(size.width(), size.height());
    draw_frame_copy(animation, *image_);
    drawn_spot_ = &animation;
    drawn_frame_ = frame;
}

void FrameCopy::clear()
{
    image_->ClearBits();
    // A newly loaded animation may sit in the same spot and show the same frame number, so both
    // marks are dropped. No animation has a null address, so the next refresh has to draw.
    drawn_spot_ = nullptr;
    drawn_frame_ = -1;
}

bool FrameCopy::is_opaque_at(const math::Point2<int>& point) const
{
    // A negative coordinate turns into a huge unsigned number, so one comparison rejects both
    // sides of the range.
    const auto x = static_cast<unsigned>(point.x());
    const auto y = static_cast<unsigned>(point.y());
    if (x >= static_cast<unsigned>(image_->GetWidth()) || y >= static_cast<unsigned>(image_->GetHeight()))
        return false;
    const uint32_t* bits = image_->GetBits();
    // Alpha is the top byte, so any value above 0x00FFFFFF has an alpha of at least 1. In a
    // picture 40 wide, the point (3, 2) reads index 83.
    return bits && bits[static_cast<size_t>(y) * static_cast<unsigned>(image_->GetWidth()) + x] > 0x00FFFFFFu;
}

math::Dimensions2<int> frame_size_of(const lumo::AnimationSpot& animation)
{
    const std::shared_ptr<lumo::AnimationData>& frames = animation.frame_data();
    return frames ? frames->frame_size() : math::Dimensions2<int>{0, 0};
}

std::unique_ptr<Zest::MemoryImage> draw_frame_copy(lumo::AnimationSpot& animation)
{
    auto image = std::make_unique<Zest::MemoryImage>();
    const math::Dimensions2<int> size = frame_size_of(animation);
    image->Create(size.width(), size.height());
    draw_frame_copy(animation, *image);
    return image;
}

} // namespace tavok::sunvale
