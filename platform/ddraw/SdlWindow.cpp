/*
 * Shows a surface in an SDL window by copying its rows into a streaming texture and drawing that.
 * The constructor sets up video, window and renderer in that order; the texture waits until show
 * knows the pixel format. read_back redraws the same texture, so it depends on an earlier show.
 */
#include "platform/ddraw/SdlWindow.h"

#include "platform/ddraw/MemorySurface.h"

#include <SDL.h>
#include <algorithm>
#include <stdexcept>

namespace platform::ddraw
{
namespace
{
// A 16-bit format counts as 5-5-5 only when its green mask is 0x03E0 (five bits); any other 16-bit
// mask is taken as 5-6-5. SDL names 24-bit formats by byte order, so BGR24 means blue lies first
// in memory.
Uint32 texture_format(const PixelFormat& f)
{
    if (f.bit_count == 16)
        return f.green_mask == 0x03E0 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    if (f.bit_count == 24)
        return SDL_PIXELFORMAT_BGR24;
    return SDL_PIXELFORMAT_RGB888;
}

std::runtime_error sdl_error(const char* what)
{
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}
} // namespace

struct SdlWindow::Impl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Uint32 format = 0;
    bool video = false;

    // Releases in reverse order of creation and skips what was never made. It also runs when the
    // window's constructor throws, because impl_ is complete by then.
    ~Impl()
    {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

SdlWindow::SdlWindow(const std::string& title, int width, int height)
    : impl_(std::make_unique<Impl>()), width_(width), height_(height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw sdl_error("SDL video");
    // Set only after success, so that the quit in ~Impl matches one init.
    impl_->video = true;
    impl_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    if (!impl_->window)
        throw sdl_error("SDL window");
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
    if (!impl_->renderer)
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer)
        throw sdl_error("SDL renderer");
}

SdlWindow::~SdlWindow() = default;

std::string SdlWindow::driver() const
{
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void SdlWindow::show(const MemorySurface& primary)
{
    const Uint32 format = texture_format(primary.format());
    if (!impl_->texture || impl_->format != format)
    {
        if (impl_->texture)
            SDL_DestroyTexture(impl_->texture);
        impl_->texture =
            SDL_CreateTexture(impl_->renderer, format, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        impl_->format = format;
        if (!impl_->texture)
            return; // nothing to show into; the next frame tries again
    }
    // With a 640 × 480 window and an 800 × 600 primary, 640 × 480 pixels are uploaded; the
    // primary's pitch steps over the rest of each row.
    const int w = std::min<int>(width_, static_cast<int>(primary.width()));
    const int h = std::min<int>(height_, static_cast<int>(primary.height()));
    const SDL_Rect area{0, 0, w, h};
    SDL_UpdateTexture(impl_->texture, &area, primary.row(0), primary.pitch());
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

std::vector<uint32_t> SdlWindow::read_back()
{
    if (!impl_->texture)
        return {};
    // Draw the last frame again and read it before it is presented: what a present shows
    // may not be readable afterwards.
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(width_) * height_);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4) !=
        0)
        return {};
    // The alpha byte becomes 0xFF whatever the renderer returned.
    for (uint32_t& p : pixels)
        p |= 0xFF000000u;
    return pixels;
}

} // namespace platform::ddraw
