#pragma once

#include "platform/d3d/Direct3D.h"

#include <memory>
#include <set>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform::d3d
{

class SdlTexture;

// What a device and its textures share: the renderer, and the textures to send again after
// the renderer lost them.
struct SdlRendererState
{
    SDL_Renderer* renderer = nullptr;
    bool owned = false;
    bool lost = false;
    std::set<SdlTexture*> textures;
    ~SdlRendererState();
};

// A device over one SDL renderer: triangles through SDL_RenderGeometry, the three draw modes
// as SDL's blend, add and modulate modes, point or linear sampling per texture. Scenes draw into
// a frame texture that keeps the frame between presents; presenting copies it to the window.
class SdlDevice final : public Device
{
public:
    // Opens the window's renderer; D3DERR_NOTAVAILABLE when none fits.
    static Result create(SDL_Window* window, const PresentParameters& params, bool allow_software,
                         std::shared_ptr<Device>& out);
    SdlDevice(std::shared_ptr<SdlRendererState> state, const PresentParameters& params);
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    std::string renderer_name() const override;
    Result get_device_caps(Caps& caps) override;
    Result set_viewport(const Viewport& viewport) override;
    Result clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    Result begin_scene() override;
    Result end_scene() override;
    Result set_render_state(RenderState state, uint32_t value) override;
    Result set_texture_stage_state(uint32_t stage, TextureStageState type, uint32_t value) override;
    Result set_texture(uint32_t stage, Texture* texture) override;
    Result set_vertex_shader(uint32_t fvf) override;
    Result draw_primitive_up(PrimitiveType type, uint32_t count, const void* vertices,
                             uint32_t stride) override;
    Result create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                          uint32_t pool, std::shared_ptr<Texture>& out) override;
    Result test_cooperative_level() override;
    Result reset(PresentParameters& params) override;
    Result present() override;
    std::vector<uint32_t> read_back_buffer() override;

private:
    // The viewport in the frame texture's pixels.
    struct Area
    {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    static int watch_events(void* self, SDL_Event* event);
    // (Re)makes the frame texture of the back buffer's size, cleared to black.
    bool make_frame();
    // Makes the frame texture the target, with the viewport when asked.
    bool draw_to_frame(bool with_viewport);
    void draw_to_window();
    int blend_mode() const;
    Result draw_lines(const Vertex* v, uint32_t count);

    std::shared_ptr<SdlRendererState> state_;
    PresentParameters params_;
    SdlTexture* texture_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    Area viewport_;
    uint32_t src_blend_ = D3DBLEND_SRCALPHA;
    uint32_t dest_blend_ = D3DBLEND_INVSRCALPHA;
    bool blending_ = true;
    bool linear_ = false;
    bool in_scene_ = false;
};

} // namespace platform::d3d
