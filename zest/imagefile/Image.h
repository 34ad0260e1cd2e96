#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace ImageLib
{

// A decoded picture: width x height pixels 0xAARRGGBB, top row first.
class Image
{
public:
    // Pixel counts above this are refused by every reader: 8192 x 8192.
    static constexpr uint64_t MAX_PIXELS = uint64_t(1) << 26;

    // Small pictures come zeroed from calloc, so pages a decoder never reaches cost nothing; large
    // ones lie in huge pages, touched at one fault per 2 MiB. Every buffer has room for one word
    // past the pixels, so that a memory image can take it over as it is.
    struct FreePixels
    {
        void operator()(uint32_t* p) const { std::free(p); }
    };
    using Pixels = std::unique_ptr<uint32_t[], FreePixels>;
    // For decoders that write every pixel themselves.
    struct Unfilled
    {
    };

    Image() = default;
    // Zero-filled pixels; the size must have passed SizeAllowed.
    Image(int width, int height);
    // Pixels left as they come.
    Image(int width, int height, Unfilled);
    virtual ~Image() = default;

    // True for a positive size whose pixel count is at most MAX_PIXELS.
    static bool SizeAllowed(int64_t width, int64_t height);
    // count + 1 words, not filled; throws std::bad_alloc.
    static Pixels AllocatePixels(size_t count);

    uint32_t* GetBits() { return mBits.get(); }
    const uint32_t* GetBits() const { return mBits.get(); }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    int mWidth = 0;
    int mHeight = 0;
    Pixels mBits;
    // The data ended early or was damaged, and the reader filled in what it could not decode.
    bool mIncomplete = false;
};

} // namespace ImageLib
