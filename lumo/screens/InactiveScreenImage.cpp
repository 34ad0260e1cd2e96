#include "lumo/screens/InactiveScreenImage.h"

#include "platform/system/Cpu.h"
#include "tavok/diag/ProfileScope.h"
#include "zest/blit/PixelKernels.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tavok::lumo
{

namespace
{

// sum / 3 for every sum of three channels (0 to 765) without a division, so that the loop
// vectorises: 43691 / 2^17 exceeds 1/3 by less than 1/765 of a unit.
inline uint32_t third(uint32_t sum)
{
    return (sum * 43691u) >> 17;
}

// The frame is converted once per covering, so the loop is also built for wider vectors, picked
// once for the processor (a pointer rather than an ifunc, whose resolver runs before a
// sanitizer's runtime is up).
inline __attribute__((always_inline)) void grey_loop(uint32_t* bits, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t pixel = bits[i];
        const uint32_t grey = third(((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu));
        bits[i] = (pixel & 0xFF000000u) | grey * 0x010101u;
    }
}

void grey_pixels_plain(uint32_t* bits, size_t count)
{
    grey_loop(bits, count);
}

using GreyPixels = void (*)(uint32_t*, size_t);

#if defined(__x86_64__)
__attribute__((target("avx2"))) void grey_pixels_avx2(uint32_t* bits, size_t count)
{
    grey_loop(bits, count);
}

GreyPixels pick_grey_pixels()
{
    return Zest::blit::cpu_runs_avx2(platform::cpu()) ? grey_pixels_avx2 : grey_pixels_plain;
}
#else
GreyPixels pick_grey_pixels()
{
    return grey_pixels_plain;
}
#endif

void grey_pixels(uint32_t* bits, size_t count)
{
    static const GreyPixels picked = pick_grey_pixels();
    picked(bits, count);
}

} // namespace

void convert_to_grey(Zest::MemoryImage& image)
{
    ProfileScope scope("convert_to_grey");
    uint32_t* bits = image.GetBits();
    const size_t count = image.PixelCount();
    if (!bits || count == 0)
        return;
    grey_pixels(bits, count);
    image.MarkBitsChanged();
}

void draw_image_alpha(Zest::Graphics& graphics, Zest::Image& image, const math::Point2<int>& position,
                      float alpha)
{
    const Zest::Color old_color = graphics.GetColor();
    const bool old_colorize = graphics.GetColorizeImages();
    const int value = static_cast<int>(std::clamp(alpha, 0.0f, 255.0f));
    graphics.SetColor(Zest::Color(255, 255, 255, value));
    graphics.SetColorizeImages(true);
    graphics.DrawImage(&image, position.x(), position.y());
    graphics.SetColor(old_color);
    graphics.SetColorizeImages(old_colorize);
}

} // namespace tavok::lumo
