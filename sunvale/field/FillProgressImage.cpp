#include "sunvale/field/FillProgressImage.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{
namespace
{
std::unique_ptr<Zest::MemoryImage> copy_of(Zest::Image* image)
{
    auto copy = std::make_unique<Zest::MemoryImage>();
    if (!image)
        return copy;
    copy->Create(image->GetWidth(), image->GetHeight());
    copy->ClearBits();
    Zest::Graphics graphics(copy.get());
    graphics.DrawImage(image, 0, 0);
    return copy;
}
} // namespace

FillProgressImage::FillProgressImage(Zest::Image* back, Zest::Image* fill, Zest::Image* mask, int fill_height)
    : back_(back), fill_copy_(copy_of(fill)), mask_copy_(copy_of(mask)), fill_height_(fill_height)
{
    rebuild();
}

FillProgressImage::~FillProgressImage() = default;

math::Dimensions2<int> FillProgressImage::dimensions() const
{
    return back_ ? math::Dimensions2<int>(back_->GetWidth(), back_->GetHeight()) : math::Dimensions2<int>();
}

void FillProgressImage::set_fill(float fill)
{
    // NaN is no fill either; comparing with it would make the picture again on every call.
    const float clamped = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
    if (clamped == fill_)
        return;
    fill_ = clamped;
    rebuild();
}

void FillProgressImage::rebuild()
{
    ++rebuilds_;
    const int width = fill_copy_->GetWidth();
    const int height = fill_copy_->GetHeight();
    filled_ = std::make_unique<Zest::MemoryImage>();
    if (width <= 0 || height <= 0)
        return;
    filled_->Create(width, height);
    filled_->ClearBits();
    const int rows = std::min(height, static_cast<int>(static_cast<float>(fill_height_) * fill_ + 0.5f));
    const uint32_t* fill = fill_copy_->GetBits();
    const uint32_t* mask = mask_copy_->GetBits();
    const bool masked = mask && mask_copy_->GetWidth() == width && mask_copy_->GetHeight() == height;
    uint32_t* out = filled_->GetBits();
    for (int y = height - rows; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x;
            const uint32_t alpha = (fill[at] >> 24) * (masked ? mask[at] >> 24 : 255u) / 255u;
            out[at] = alpha << 24 | (fill[at] & 0x00FFFFFFu);
        }
    filled_->MarkBitsChanged();
}

void FillProgressImage::draw(Zest::Graphics* graphics)
{
    if (back_)
        graphics->DrawImage(back_, position_.x(), position_.y());
    if (filled_ && filled_->GetWidth() > 0)
        graphics->DrawImage(filled_.get(), position_.x(), position_.y());
}

} // namespace tavok::sunvale
