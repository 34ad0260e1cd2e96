/*
 * Copies images or parts of them into new memory images and mirrors memory images in place.
 * Copying reads the source's pixels directly when it resolves to a memory image and otherwise
 * draws the source into the copy. Code that writes through GetBits calls MarkBitsChanged once it
 * is done.
 */
#include "lumo/draw/ImageCopy.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cstddef>

namespace tavok::lumo
{

std::unique_ptr<Zest::MemoryImage> copy_image_rect(Zest::Image& source, Zest::Rect rect)
{
    // The copy starts at the clipped corner: (-5, 0, 20, 10) on a 100x100 source becomes (0, 0,
    // 15, 10), so the result is 15 wide.
    rect = rect.Intersection(Zest::Rect(0, 0, source.GetWidth(), source.GetHeight()));
    if (rect.mWidth <= 0 || rect.mHeight <= 0)
        return nullptr;
    auto copy = std::make_unique<Zest::MemoryImage>();
    copy->Create(rect.mWidth, rect.mHeight);
    // ResolveSource works on its own rectangle, whose origin the row loop then uses; rect stays as
    // clipped for the fallback draw.
    Zest::Rect in_source = rect;
    Zest::MemoryImage* memory = Zest::MemoryImage::ResolveSource(&source, in_source);
    if (!memory)
    {
        Zest::Graphics graphics(copy.get());
        graphics.DrawImage(&source, 0, 0, rect);
        return copy;
    }
    const uint32_t* from = memory->GetBits();
    uint32_t* to = copy->GetBits();
    const int stride = memory->GetWidth();
    // Source rows are a whole image width apart, rows of the copy only the rectangle's width. The
    // cast comes before the multiplication so that large offsets are not computed in int.
    for (int y = 0; y < rect.mHeight; ++y)
        std::copy_n(from + static_cast<ptrdiff_t>(in_source.mY + y) * stride + in_source.mX, rect.mWidth,
                    to + static_cast<ptrdiff_t>(y) * rect.mWidth);
    copy->MarkBitsChanged();
    return copy;
}

std::unique_ptr<Zest::MemoryImage> copy_image(Zest::Image& source)
{
    return copy_image_rect(source, Zest::Rect(0, 0, source.GetWidth(), source.GetHeight()));
}

void mirror_image_horizontally(Zest::MemoryImage& image)
{
    uint32_t* bits = image.GetBits();
    const int width = image.GetWidth();
    for (int y = 0; y < image.GetHeight(); ++y)
        std::reverse(bits + static_cast<ptrdiff_t>(y) * width, bits + static_cast<ptrdiff_t>(y + 1) * width);
    image.MarkBitsChanged();
}

void mirror_image_vertically(Zest::MemoryImage& image)
{
    uint32_t* bits = image.GetBits();
    const int width = image.GetWidth();
    // Swaps pairs of rows from the outside in and stops at the middle; going further would undo
    // the swaps. Of five rows, the third stays in place.
    for (int top = 0, bottom = image.GetHeight() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits + static_cast<ptrdiff_t>(top) * width,
                         bits + static_cast<ptrdiff_t>(top + 1) * width,
                         bits + static_cast<ptrdiff_t>(bottom) * width);
    image.MarkBitsChanged();
}

} // namespace tavok::lumo
