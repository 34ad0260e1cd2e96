/*
 * Gets the pixel buffers of pictures from the platform allocator, zeroed or as they come, and
 * turns a null block into std::bad_alloc, so a constructed image of given size has its buffer.
 */
#include "zest/imagefile/Image.h"

#include "platform/system/HugePages.h"

#include <new>

namespace ImageLib
{

namespace
{
Image::Pixels Allocate(size_t count, bool zeroed)
{
    Image::Pixels pixels(
        static_cast<uint32_t*>(platform::allocate_block((count + 1) * sizeof(uint32_t), zeroed)));
    if (!pixels)
        throw std::bad_alloc();
    return pixels;
}
} // namespace

Image::Image(int width, int height)
    : mWidth(width), mHeight(height),
      mBits(Allocate(static_cast<size_t>(width) * static_cast<size_t>(height), true))
{
}

Image::Image(int width, int height, Unfilled)
    : mWidth(width), mHeight(height),
      mBits(AllocatePixels(static_cast<size_t>(width) * static_cast<size_t>(height)))
{
}

Image::Pixels Image::AllocatePixels(size_t count)
{
    return Allocate(count, false);
}

bool Image::SizeAllowed(int64_t width, int64_t height)
{
    // Each side is limited before the multiplication, so the product is at most 2^52 and cannot
    // wrap.
    return width > 0 && height > 0 && width <= int64_t(MAX_PIXELS) && height <= int64_t(MAX_PIXELS) &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= MAX_PIXELS;
}

} // namespace ImageLib
