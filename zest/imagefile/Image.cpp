#include "zest/imagefile/Image.h"

#include <new>

namespace ImageLib
{

Image::Image(int width, int height)
    : mWidth(width), mHeight(height), mBits(static_cast<uint32_t*>(std::calloc(
                                          static_cast<size_t>(width) * static_cast<size_t>(height) + 1, 4)))
{
    if (!mBits)
        throw std::bad_alloc();
}

Image::Image(int width, int height, Unfilled)
    : mWidth(width), mHeight(height),
      mBits(AllocatePixels(static_cast<size_t>(width) * static_cast<size_t>(height)))
{
}

Image::Pixels Image::AllocatePixels(size_t count)
{
    Pixels pixels(static_cast<uint32_t*>(std::malloc((count + 1) * sizeof(uint32_t))));
    if (!pixels)
        throw std::bad_alloc();
    return pixels;
}

bool Image::SizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= int64_t(MAX_PIXELS) && height <= int64_t(MAX_PIXELS) &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= MAX_PIXELS;
}

} // namespace ImageLib
