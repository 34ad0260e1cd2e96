#pragma once

#include "platform/d3d/MemoryTexture.h"

#include <memory>

struct SDL_Texture;

namespace platform::d3d
{

struct SdlRendererState;

// A texture of an SDL renderer with its CPU copy: unlocking sends the copy, and after a lost
// device the texture is made again and sent from the copy.
class SdlTexture final : public MemoryTexture
{
public:
    SdlTexture(std::shared_ptr<SdlRendererState> state, uint32_t width, uint32_t height, Format format);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    // Makes the renderer's texture (again); false when the renderer refuses.
    bool recreate();
    SDL_Texture* handle() const { return texture_; }

protected:
    bool upload() override;

private:
    std::shared_ptr<SdlRendererState> state_;
    SDL_Texture* texture_ = nullptr;
};

} // namespace platform::d3d
