/*
 * Composes a partly filled picture in memory, pixel by pixel, and draws it over a back picture.
 * The constructor checks the mask against the fill, takes private copies of both and builds the
 * result for level 0. After that only a changed level leads to another build, which reads the two
 * copies and replaces the result. Drawing just puts out the back and the latest result.
 */
#include "sunvale/field/FillProgressImage.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tavok::sunvale
{
namespace
{
// Never returns null: a missing or empty picture gives a memory image with nothing created in it,
// so callers read sizes without a null test.
std::unique_ptr<Zest::MemoryImage> copy_of(Zest::Image* image)
{
    auto copy = std::make_unique<Zest::MemoryImage>();
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return copy;
    // Pixels as they are: a draw would round the colours of part-transparent pixels.
    if (auto* memory = dynamic_cast<Zest::MemoryImage*>(image))
        if (const uint32_t* bits = memory->GetBits())
        {
            copy->SetBits(bits, image->GetWidth(), image->GetHeight());
            return copy;
        }
    copy->Create(image->GetWidth(), image->GetHeight());
    copy->ClearBits();
    Zest::Graphics graphics(copy.get());
    graphics.DrawImage(image, 0, 0);
    return copy;
}

std::string describe(const Zest::Image* image)
{
    if (!image)
        return "no picture";
    const std::string name =
        image->mFilePath.empty() ? std::string("a picture made in memory") : image->mFilePath;
    return name + " (" + std::to_string(image->GetWidth()) + " x " + std::to_string(image->GetHeight()) + ")";
}

void check_mask(const Zest::Image* fill, const Zest::Image* mask)
{
    const int fill_width = fill ? fill->GetWidth() : 0;
    const int fill_height = fill ? fill->GetHeight() : 0;
    if (fill_width <= 0 || fill_height <= 0)
        return;
    // The widths must be equal because one running index serves both pictures in rebuild(). A
    // taller mask does no harm, as its extra rows are never read.
    if (!mask || mask->GetWidth() != fill_width || mask->GetHeight() < fill_height)
        throw std::invalid_argument("The fill picture " + describe(fill) +
                                    " needs a mask of its width and at least " +
                                    "its height, but the mask is " + describe(mask));
}
} // namespace

FillProgressImage::FillProgressImage(Zest::Image* back, Zest::Image* fill, Zest::Image* mask, int fill_height)
    : back_(back), fill_height_(std::max(0, fill_height))
{
    // Has to come before rebuild(), whose pixel loop has no bounds test on the mask.
    check_mask(fill, mask);
    fill_copy_ = copy_of(fill);
    mask_copy_ = copy_of(mask);
    rebuild();
}

FillProgressImage::~FillProgressImage() = default;

math::Dimensions2<int> FillProgressImage::dimensions() const
{
    return math::Dimensions2<int>(mask_copy_->GetWidth(), mask_copy_->GetHeight());
}

void FillProgressImage::set_fill(float fill)
{
    // NaN is no fill either; comparing with it would make the picture again on every call.
    const float clamped = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
    // The constructor has already built level 0, so a first call with 0 returns here.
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
    // This destroys the previous picture, so a pointer taken from result() does not survive a
    // change of level.
    filled_ = std::make_unique<Zest::MemoryImage>();
    if (width <= 0 || height <= 0)
        return;
    filled_->Create(width, height);
    filled_->ClearBits();
    // The surface row, counted from the top; at the fill height nothing is filled.
    const int surface = static_cast<int>((1.0f - fill_) * static_cast<float>(fill_height_) + 0.5f);
    // With a fill height of 40, level 0.25 gives 30.5, cut to row 30.
    if (surface >= fill_height_ || surface >= height)
        return;
    // Only mask and output skip these pixels; the fill is read from its first row, which therefore
    // lands on the surface.
    const std::size_t offset = static_cast<std::size_t>(surface) * static_cast<std::size_t>(width);
    const std::size_t count = static_cast<std::size_t>(height - surface) * static_cast<std::size_t>(width);
    const uint32_t* fill = fill_copy_->GetBits();
    const uint32_t* mask = mask_copy_->GetBits() + offset;
    uint32_t* out = filled_->GetBits() + offset;
    for (std::size_t k = 0; k < count; ++k)
    {
        // The alphas multiply as fractions of 255, rounded: 200 and 128 give 100.
        const float alpha =
            static_cast<float>(fill[k] >> 24) * static_cast<float>(mask[k] >> 24) / 255.0f + 0.5f;
        out[k] = static_cast<uint32_t>(alpha) << 24 | (fill[k] & 0x00FFFFFFu);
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
