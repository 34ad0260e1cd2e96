#pragma once

#include <cstdint>

namespace Zest
{

// An RGBA colour of four ints meant to lie in 0..255; nothing clamps or masks them.
class Color
{
public:
    Color() = default;
    Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue) {}
    Color(int red, int green, int blue, int alpha) : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
    // From a packed 0xAARRGGBB word.
    explicit Color(uint32_t packed)
        : mRed(static_cast<int>((packed >> 16) & 0xFF)), mGreen(static_cast<int>((packed >> 8) & 0xFF)),
          mBlue(static_cast<int>(packed & 0xFF)), mAlpha(static_cast<int>(packed >> 24))
    {
    }

    // Takes red, green and blue of another colour and makes this one opaque.
    Color& CopyOpaque(const Color& other);

    // Packs as alpha << 24 | red << 16 | green << 8 | blue; out-of-range channels spill over.
    uint32_t ToInt() const
    {
        return static_cast<uint32_t>(mAlpha) << 24 | static_cast<uint32_t>(mRed) << 16 |
               static_cast<uint32_t>(mGreen) << 8 | static_cast<uint32_t>(mBlue);
    }

    int GetRed() const { return mRed; }
    int GetGreen() const { return mGreen; }
    int GetBlue() const { return mBlue; }
    int GetAlpha() const { return mAlpha; }
    void SetAlpha(int alpha) { mAlpha = alpha; }

    bool operator==(const Color& other) const = default;

    static const Color White;
    static const Color Black;

    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
    int mAlpha = 255;
};

} // namespace Zest
