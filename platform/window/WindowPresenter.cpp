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
    SDL_RendererInfo info{};
    software_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

WindowPresenter::~WindowPresenter()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (owned_)
        SDL_DestroyRenderer(renderer_);
}

void WindowPresenter::fit_picture(uint32_t format, int width, int height)
{
    if (format_ == format && width_ == width && height_ == height)
        return;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    format_ = format;
    width_ = width;
    height_ = height;
    stale_ = true;
}

bool WindowPresenter::make_texture()
{
    if (texture_)
        return true;
    texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    // A new texture holds nothing yet: the next upload gives it the whole picture.
    texture_behind_ = true;
    return texture_ != nullptr;
}

bool WindowPresenter::show_on_window_surface(const ddraw::MemorySurface& primary, const ddraw::Rect& part,
                                             int x, int y)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != width_ || surface->h != height_ || SDL_MUSTLOCK(surface))
        return false;
    const size_t bytes = primary.format().bit_count / 8;
    auto* out = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(part.top - y) * surface->pitch +
                static_cast<size_t>(part.left - x) * surface->format->BytesPerPixel;
    if (SDL_ConvertPixels(part.width(), part.height(), format_,
                          primary.row(static_cast<uint32_t>(part.top)) + part.left * bytes,
                          static_cast<int>(primary.pitch()), surface->format->format, out,
                          surface->pitch) != 0)
        return false;
    const SDL_Rect area{part.left - x, part.top - y, part.width(), part.height()};
    return SDL_UpdateWindowSurfaceRects(window_, &area, 1) == 0;
}

void WindowPresenter::show(const ddraw::MemorySurface& primary, bool full_screen, const ddraw::Rect& changed)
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
    if (w <= 0 || h <= 0)
        return;
    fit_picture(texture_format(primary.format()), w, h);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw != w || lh != h)
        SDL_RenderSetLogicalSize(renderer_, w, h);
    // The part of the primary under the picture; what lies off the desktop stays black.
    const ddraw::Rect visible{std::max(x, 0), std::max(y, 0),
                              std::min(x + w, static_cast<int>(primary.width())),
                              std::min(y + h, static_cast<int>(primary.height()))};
    const ddraw::Rect part{std::max(changed.left, visible.left), std::max(changed.top, visible.top),
                           std::min(changed.right, visible.right), std::min(changed.bottom, visible.bottom)};
    // A change beside the window shows nothing new.
    if (!stale_ && (part.width() <= 0 || part.height() <= 0))
        return;
    int ow = 0, oh = 0;
    const bool unscaled = SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && ow == w && oh == h;
    // Only part of the picture changed: the window is given that part alone. Anything scaled or
    // letterboxed, or a picture the window never had whole, is shown whole.
    const bool in_part = !stale_ && unscaled && !(part == visible);
    // Unscaled on the software road, the window's own pixels take the picture: a texture would
    // only be one more copy, and its memory would be cleared and first touched for nothing. A
    // window partly off the desktop is shown through the texture, whose bars are black.
    const bool covered = visible.width() == w && visible.height() == h;
    if (software_ && unscaled && (in_part || covered) &&
        show_on_window_surface(primary, in_part ? part : visible, x, y))
    {
        stale_ = false;
        texture_behind_ = true;
        return;
    }
    if (!make_texture())
        return;
    const ddraw::Rect upload = in_part && !texture_behind_ ? part : visible;
    if (upload.width() > 0 && upload.height() > 0)
    {
        const SDL_Rect area{upload.left - x, upload.top - y, upload.width(), upload.height()};
        const size_t bytes = primary.format().bit_count / 8;
        SDL_UpdateTexture(texture_, &area,
                          primary.row(static_cast<uint32_t>(upload.top)) + upload.left * bytes,
                          primary.pitch());
    }
    stale_ = false;
    texture_behind_ = false;
    // The picture covers the whole output unless it is letterboxed; only the bars need the clear.
    if (!unscaled)
    {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace platform
