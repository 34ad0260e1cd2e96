#include "platform/window/WindowPresenter.h"

#include "platform/d3d/RendererChoice.h"
#include "platform/ddraw/MemorySurface.h"

#include <SDL.h>
#include <algorithm>

namespace platform
{
namespace
{
Uint32 texture_format(const ddraw::PixelFormat& f)
{
    if (f.bit_count == 16)
        return f.green_mask == 0x03E0 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    if (f.bit_count == 24)
        return SDL_PIXELFORMAT_BGR24;
    return SDL_PIXELFORMAT_RGB888;
}
} // namespace

WindowPresenter::WindowPresenter(SDL_Window* window) : window_(window)
{
    // The window may present through the Direct3D road's renderer already.
    renderer_ = SDL_GetRenderer(window);
    if (renderer_)
        return;
    renderer_ = d3d::create_gpu_renderer(window);
    if (!renderer_)
        renderer_ = d3d::create_software_renderer(window);
    owned_ = renderer_ != nullptr;
}

WindowPresenter::~WindowPresenter()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (owned_)
        SDL_DestroyRenderer(renderer_);
}

bool WindowPresenter::fit_texture(uint32_t format, int width, int height)
{
    if (texture_ && format_ == format && width_ == width && height_ == height)
        return true;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    format_ = format;
    width_ = width;
    height_ = height;
    return texture_ != nullptr;
}

void WindowPresenter::show(const ddraw::MemorySurface& primary, bool full_screen)
{
    if (!renderer_)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    if (full_screen)
    {
        w = static_cast<int>(primary.width());
        h = static_cast<int>(primary.height());
    }
    else
    {
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
    }
    if (w <= 0 || h <= 0 || !fit_texture(texture_format(primary.format()), w, h))
        return;
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw != w || lh != h)
        SDL_RenderSetLogicalSize(renderer_, w, h);
    // The part of the primary under the picture; what lies off the desktop stays black.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + w, static_cast<int>(primary.width()));
    const int bottom = std::min(y + h, static_cast<int>(primary.height()));
    if (right > left && bottom > top)
    {
        const SDL_Rect area{left - x, top - y, right - left, bottom - top};
        const size_t bytes = primary.format().bit_count / 8;
        SDL_UpdateTexture(texture_, &area, primary.row(static_cast<uint32_t>(top)) + left * bytes,
                          primary.pitch());
    }
    // The picture covers the whole output unless it is letterboxed; only the bars need the clear.
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow != w || oh != h)
    {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace platform
