#pragma once

#include <cstdint>

namespace Zest
{

// Limits for every tile texture, read from the device.
struct TextureLimits
{
    int32_t mMinWidth = 64;
    int32_t mMinHeight = 64;
    int32_t mMaxWidth = 64;
    int32_t mMaxHeight = 64;
    int32_t mMaxAspectRatio = 1;
};

// The process-wide limits: 64 x 64 and 1 until a device is opened.
extern TextureLimits gTextureLimits;

// The smallest power of two not below n (1 for n up to 1).
int NextPowerOfTwo(int n);
bool IsPowerOfTwo(int n);
// The preferred tile side for an image side of n pixels (0 <= n < 2048).
int FitSizeTableEntry(int n);
// Replaces a span of w x h pixels by the texture size to use: the fit table inside an image,
// a power of two at its edges (or everywhere with flag 1), within the limits.
void FitTextureSize(int& w, int& h, bool edge, uint32_t flags);

} // namespace Zest
