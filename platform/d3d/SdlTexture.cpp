/*
 * Keeps a renderer texture in step with its CPU copy: upload() makes the SDL texture on first use
 * and sends the texels, while the set in the shared state lists the live textures so that they can
 * be found after a renderer loss.
 */
#include "platform/d3d/SdlTexture.h"

#include "platform/d3d/SdlDevice.h"

#include <SDL.h>

namespace platform::d3d
{
namespace
{
Uint32 sdl_format(Format format)
{
    switch (format)
    {
    case D3DFMT_A4R4G4B4:
        return SDL_PIXELFORMAT_ARGB4444;
    case D3DFMT_R5G6B5:
        return SDL_PIXELFORMAT_RGB565;
    case D3DFMT_X8R8G8B8:
        return SDL_PIXELFORMAT_RGB888;
    default:
        return SDL_PIXELFORMAT_ARGB8888;
    }
}
} // namespace

SdlTexture::SdlTexture(std::shared_ptr<SdlRendererState> state, uint32_t width, uint32_t height,
                       Format format)
    : MemoryTexture(width, height, format), state_(std::move(state))
{
    state_->textures.insert(this);
}

SdlTexture::~SdlTexture()
{
    state_->textures.erase(this);
    if (texture_)
        SDL_DestroyTexture(texture_);
}

bool SdlTexture::recreate()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    // A failed creation leaves texture_ null, so the next upload() tries again; a new texture has
    // no defined contents until upload() sends them.
    texture_ = SDL_CreateTexture(state_->renderer, sdl_format(format()), SDL_TEXTUREACCESS_STATIC,
                                 static_cast<int>(width()), static_cast<int>(height()));
    return texture_ != nullptr;
}

bool SdlTexture::upload()
{
    if (!texture_ && !recreate())
        return false;
    return SDL_UpdateTexture(texture_, nullptr, texels(), pitch()) == 0;
}

} // namespace platform::d3d
