/*
 * Implements the Direct3D device for 2D drawing on top of an SDL renderer. Drawing goes into a
 * frame texture the size of the back buffer, and present() copies that texture to the window.
 * begin_scene() makes the frame the render target and end_scene() hands the target back to the
 * window; a clear or read-back outside a scene switches over and back by itself. Render states are
 * only stored and are translated to SDL's terms at draw time. The renderer, the set of textures
 * and the lost flag sit in a shared state object, and reset() rebuilds the frame and textures from
 * there.
 */
#include "platform/d3d/SdlDevice.h"

#include "platform/d3d/RendererChoice.h"
#include "platform/d3d/SdlTexture.h"

#include <SDL.h>
#include <algorithm>
#include <vector>

namespace platform::d3d
{
namespace
{
// Splits a packed colour with alpha in the top byte; each cast keeps the low 8 bits. 0x80FF4000
// becomes r 255, g 64, b 0, a 128.
SDL_Color sdl_color(uint32_t argb)
{
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     static_cast<Uint8>(argb >> 24)};
}

// Direct3D samples pixel centres at whole coordinates, SDL's renderers half a pixel further:
// moving every vertex by half a pixel puts a primitive on the pixels Direct3D would fill.
constexpr float kPixelCentre = 0.5f;
} // namespace

// The renderer goes before the video subsystem it depends on, and a renderer borrowed from the
// window is left alone. With no renderer there is nothing to quit, because create() has already
// balanced its own SDL_InitSubSystem on that path.
SdlRendererState::~SdlRendererState()
{
    if (renderer && owned)
        SDL_DestroyRenderer(renderer);
    if (renderer)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result SdlDevice::create(SDL_Window* window, const PresentParameters& params, bool allow_software,
                         std::shared_ptr<Device>& out)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return D3DERR_NOTAVAILABLE;
    auto state = std::make_shared<SdlRendererState>();
    // The window may present through a renderer already (the surface road's); share it.
    state->renderer = SDL_GetRenderer(window);
    if (!state->renderer)
    {
        // Allowed to draw on the processor, any accelerated driver will do (a CPU rasterizer's GL
        // draws closer to a GPU than SDL's own software renderer).
        state->renderer = allow_software ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)
                                         : create_gpu_renderer(window);
        if (!state->renderer && allow_software)
            state->renderer = create_software_renderer(window);
        // Only a renderer made here is marked as owned; a shared one must survive this device.
        state->owned = state->renderer != nullptr;
    }
    if (!state->renderer)
    {
        // The state's destructor quits the subsystem only when it holds a renderer, so this path
        // has to do it by hand. The later returns leave the cleanup to the destructor.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return D3DERR_NOTAVAILABLE;
    }
    // A renderer that draws on the processor is slower here than the surface road.
    if (!allow_software && !runs_on_gpu(state->renderer))
        return D3DERR_NOTAVAILABLE;
    // out is assigned only once the frame exists, so a failed creation leaves the caller's pointer
    // unchanged and the half-built device cleans up after itself.
    auto device = std::make_shared<SdlDevice>(std::move(state), params);
    if (!device->make_frame())
        return D3DERR_NOTAVAILABLE;
    out = std::move(device);
    return D3D_OK;
}

SdlDevice::SdlDevice(std::shared_ptr<SdlRendererState> state, const PresentParameters& params)
    : state_(std::move(state)), params_(params)
{
    SDL_RenderSetLogicalSize(state_->renderer, static_cast<int>(params_.back_buffer_width),
                             static_cast<int>(params_.back_buffer_height));
    viewport_ = {0, 0, static_cast<int>(params_.back_buffer_width),
                 static_cast<int>(params_.back_buffer_height)};
    // SDL keeps the raw this pointer, so the destructor has to remove the watch with the same
    // function and pointer.
    SDL_AddEventWatch(&SdlDevice::watch_events, this);
}

SdlDevice::~SdlDevice()
{
    // The frame is destroyed in the destructor's body, while state_ still keeps the renderer
    // alive. The target goes back to the window first so that the renderer isn't left pointing at
    // a destroyed texture.
    SDL_DelEventWatch(&SdlDevice::watch_events, this);
    if (frame_)
    {
        SDL_SetRenderTarget(state_->renderer, nullptr);
        SDL_DestroyTexture(frame_);
    }
}

// Makes the frame texture in the current back buffer size, replacing an older one. It is used both
// at creation and by reset(), so params_ has to be up to date before the call. On success the
// window is the target again.
bool SdlDevice::make_frame()
{
    if (frame_)
    {
        SDL_SetRenderTarget(state_->renderer, nullptr);
        SDL_DestroyTexture(frame_);
    }
    frame_ = SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               static_cast<int>(params_.back_buffer_width),
                               static_cast<int>(params_.back_buffer_height));
    if (!frame_ || !draw_to_frame(false))
        return false;
    // A new target texture has undefined content, so it starts out as opaque black.
    SDL_SetRenderDrawColor(state_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(state_->renderer);
    draw_to_window();
    return true;
}

// Makes the frame the render target. With with_viewport false the viewport covers the whole frame,
// as make_frame() and read_back_buffer() need; true restores the stored one for drawing.
bool SdlDevice::draw_to_frame(bool with_viewport)
{
    if (SDL_SetRenderTarget(state_->renderer, frame_) != 0)
        return false;
    // Changing the target resets the viewport.
    const SDL_Rect rect{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    return !with_viewport || SDL_RenderSetViewport(state_->renderer, &rect) == 0;
}

void SdlDevice::draw_to_window()
{
    // Events are mapped through the window's logical size only while the window is the target.
    SDL_SetRenderTarget(state_->renderer, nullptr);
}

int SdlDevice::watch_events(void* self, SDL_Event* event)
{
    // Either event means that texture contents can no longer be relied on. Only the flag is set
    // here; test_cooperative_level() reports it and reset() does the rebuilding. SDL ignores the
    // return value of an event watch.
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET)
        static_cast<SdlDevice*>(self)->state_->lost = true;
    return 0;
}

std::string SdlDevice::renderer_name() const
{
    return d3d::renderer_name(state_->renderer);
}

Result SdlDevice::get_device_caps(Caps& caps)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(state_->renderer, &info) != 0)
        return D3DERR_INVALIDCALL;
    caps.max_texture_width = static_cast<uint32_t>(info.max_texture_width);
    caps.max_texture_height = static_cast<uint32_t>(info.max_texture_height);
    // No renderer limits the ratio of a texture's sides.
    caps.max_texture_aspect_ratio = 0;
    return D3D_OK;
}

Result SdlDevice::set_viewport(const Viewport& viewport)
{
    // Width and height are limited to the back buffer, so a width of 1024 on a 640 wide buffer is
    // stored as 640. The position is taken as given.
    viewport_ = Area{static_cast<int>(viewport.x), static_cast<int>(viewport.y),
                     static_cast<int>(std::min(viewport.width, params_.back_buffer_width)),
                     static_cast<int>(std::min(viewport.height, params_.back_buffer_height))};
    const SDL_Rect rect{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    // Outside a scene the window is the target, so the viewport is only remembered; the next
    // draw_to_frame(true) applies it.
    return !in_scene_ || SDL_RenderSetViewport(state_->renderer, &rect) == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

Result SdlDevice::clear(uint32_t flags, uint32_t color, float, uint32_t)
{
    // The frame has no depth or stencil buffer, so a clear that doesn't name the target succeeds
    // without doing anything.
    if (!(flags & D3DCLEAR_TARGET))
        return D3D_OK;
    // Inside a scene the frame is already the target; outside one it is selected just for this
    // clear and the window is put back below.
    if (!in_scene_ && !draw_to_frame(true))
        return D3DERR_INVALIDCALL;
    const SDL_Color c = sdl_color(color);
    SDL_SetRenderDrawBlendMode(state_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(state_->renderer, c.r, c.g, c.b, 255);
    const bool cleared = SDL_RenderClear(state_->renderer) == 0;
    if (!in_scene_)
        draw_to_window();
    return cleared ? D3D_OK : D3DERR_INVALIDCALL;
}

Result SdlDevice::begin_scene()
{
    // Scenes don't nest. The flag is set only after the switch to the frame worked, so a failed
    // begin leaves the device outside a scene.
    if (in_scene_ || !draw_to_frame(true))
        return D3DERR_INVALIDCALL;
    in_scene_ = true;
    return D3D_OK;
}

Result SdlDevice::end_scene()
{
    if (!in_scene_)
        return D3DERR_INVALIDCALL;
    in_scene_ = false;
    draw_to_window();
    return D3D_OK;
}

// The blend factors arrive one at a time, so they are only stored here; blend_mode() judges the
// pair when something is drawn, and a passing mix of old and new factors does no harm.
Result SdlDevice::set_render_state(RenderState state, uint32_t value)
{
    switch (state)
    {
    case D3DRS_ALPHABLENDENABLE:
        blending_ = value != 0;
        break;
    case D3DRS_SRCBLEND:
        src_blend_ = value;
        break;
    case D3DRS_DESTBLEND:
        dest_blend_ = value;
        break;
    default:
        break; // depth, culling, lighting, dithering: pre-transformed 2D drawing needs none
    }
    return D3D_OK;
}

Result SdlDevice::set_texture_stage_state(uint32_t stage, TextureStageState type, uint32_t value)
{
    if (stage != 0)
        return D3DERR_INVALIDCALL;
    // SDL has one scale mode per texture, so both filters share one flag and the one set last
    // decides.
    if (type == D3DTSS_MAGFILTER || type == D3DTSS_MINFILTER)
        linear_ = value == D3DTEXF_LINEAR;
    // The stage always modulates texture by diffuse colour, and SDL's renderers always clamp.
    return D3D_OK;
}

Result SdlDevice::set_texture(uint32_t stage, Texture* texture)
{
    if (stage != 0)
        return D3DERR_INVALIDCALL;
    if (!texture)
    {
        texture_ = nullptr;
        return D3D_OK;
    }
    auto* sdl = dynamic_cast<SdlTexture*>(texture);
    // The texture must be of this device's kind and listed in the shared state. A refused texture
    // leaves the earlier binding in place.
    if (!sdl || !state_->textures.count(sdl))
        return D3DERR_INVALIDCALL;
    texture_ = sdl;
    return D3D_OK;
}

Result SdlDevice::set_vertex_shader(uint32_t fvf)
{
    return fvf == D3DFVF_SCREEN_VERTEX ? D3D_OK : D3DERR_INVALIDCALL;
}

// Finds the SDL mode for the stored factor pair. Source alpha with one gives SDL_BLENDMODE_ADD,
// for example; a pair without an entry gives SDL_BLENDMODE_INVALID, which makes
// draw_primitive_up() refuse the draw. With blending off the factors don't matter.
int SdlDevice::blend_mode() const
{
    if (!blending_)
        return SDL_BLENDMODE_NONE;
    if (src_blend_ == D3DBLEND_SRCALPHA && dest_blend_ == D3DBLEND_INVSRCALPHA)
        return SDL_BLENDMODE_BLEND;
    if (src_blend_ == D3DBLEND_SRCALPHA && dest_blend_ == D3DBLEND_ONE)
        return SDL_BLENDMODE_ADD;
    if (src_blend_ == D3DBLEND_ZERO && dest_blend_ == D3DBLEND_SRCCOLOR)
        return SDL_BLENDMODE_MOD;
    return SDL_BLENDMODE_INVALID;
}

// A strip of count segments has count + 1 points, so v must hold that many. The whole strip takes
// the first vertex's colour, since SDL draws lines in one colour. The caller has already ruled out
// an invalid blend mode.
Result SdlDevice::draw_lines(const Vertex* v, uint32_t count)
{
    const SDL_Color c = sdl_color(v[0].diffuse);
    SDL_SetRenderDrawBlendMode(state_->renderer, static_cast<SDL_BlendMode>(blend_mode()));
    SDL_SetRenderDrawColor(state_->renderer, c.r, c.g, c.b, c.a);
    std::vector<SDL_FPoint> points(count + 1);
    for (uint32_t i = 0; i <= count; ++i)
        points[i] = {v[i].x, v[i].y};
    return SDL_RenderDrawLinesF(state_->renderer, points.data(), static_cast<int>(points.size())) == 0
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

Result SdlDevice::draw_primitive_up(PrimitiveType type, uint32_t count, const void* data, uint32_t stride)
{
    if (stride != sizeof(Vertex) || !data || count == 0 || !in_scene_)
        return D3DERR_INVALIDCALL;
    const auto* v = static_cast<const Vertex*>(data);
    const int mode = blend_mode();
    if (mode == SDL_BLENDMODE_INVALID)
        return D3DERR_INVALIDCALL;
    if (type == D3DPT_LINESTRIP)
        return draw_lines(v, count);
    uint32_t n = 0;
    std::vector<int> indices;
    // Every triangle type is turned into an indexed list with three indices per triangle. Two
    // triangles give 0 1 2, 1 2 3 for a strip and 0 1 2, 0 2 3 for a fan. A strip's alternating
    // winding needs no correction because SDL_RenderGeometry doesn't cull.
    indices.reserve(count * 3);
    switch (type)
    {
    case D3DPT_TRIANGLELIST:
        n = count * 3;
        for (uint32_t i = 0; i < n; ++i)
            indices.push_back(static_cast<int>(i));
        break;
    case D3DPT_TRIANGLESTRIP:
        n = count + 2;
        for (uint32_t i = 0; i < count; ++i)
            indices.insert(indices.end(),
                           {static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2)});
        break;
    case D3DPT_TRIANGLEFAN:
        n = count + 2;
        for (uint32_t i = 0; i < count; ++i)
            indices.insert(indices.end(), {0, static_cast<int>(i + 1), static_cast<int>(i + 2)});
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    // SDL refuses a whole draw whose texture coordinates leave 0..1 by as little as a rounding
    // error (a tile's edge computed as -0.0000001), and it has no wrapping to offer instead.
    std::vector<SDL_Vertex> vertices(n);
    // A vertex at x 10 is sent as 10.5, and a tu of -0.0000001 becomes 0.
    for (uint32_t i = 0; i < n; ++i)
        vertices[i] = SDL_Vertex{{v[i].x + kPixelCentre, v[i].y + kPixelCentre},
                                 sdl_color(v[i].diffuse),
                                 {std::clamp(v[i].tu, 0.0f, 1.0f), std::clamp(v[i].tv, 0.0f, 1.0f)}};
    SDL_Texture* texture = texture_ ? texture_->handle() : nullptr;
    // A bound texture without an SDL handle fails the draw instead of letting it through as plain
    // colour.
    if (texture_ && !texture)
        return D3DERR_INVALIDCALL;
    if (texture)
    {
        // SDL_RenderGeometry takes its blend mode from the texture when there is one and from the
        // renderer's draw state otherwise, so the mode has to be set in a different place for each
        // case, and again on every draw.
        SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(mode));
        SDL_SetTextureScaleMode(texture, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    else
        SDL_SetRenderDrawBlendMode(state_->renderer, static_cast<SDL_BlendMode>(mode));
    return SDL_RenderGeometry(state_->renderer, texture, vertices.data(), static_cast<int>(n), indices.data(),
                              static_cast<int>(indices.size())) == 0
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

Result SdlDevice::create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t, Format format,
                                 uint32_t pool, std::shared_ptr<Texture>& out)
{
    out.reset();
    // Requiring at least 2 bytes per texel turns away both the palette format, with 1, and unknown
    // formats, with 0. A level count of 0 is accepted like 1, since each texture has a single
    // level.
    if (width == 0 || height == 0 || levels > 1 || pool != D3DPOOL_MANAGED || bytes_per_texel(format) < 2)
        return D3DERR_INVALIDCALL;
    auto texture = std::make_shared<SdlTexture>(state_, width, height, format);
    if (!texture->recreate())
        return D3DERR_OUTOFVIDEOMEMORY;
    out = std::move(texture);
    return D3D_OK;
}

Result SdlDevice::test_cooperative_level()
{
    return state_->lost ? D3DERR_DEVICELOST : D3D_OK;
}

Result SdlDevice::reset(PresentParameters& params)
{
    params_ = params;
    // SDL keeps a separate logical size while a texture is the target, so the window has to be
    // selected before its size is set.
    draw_to_window();
    SDL_RenderSetLogicalSize(state_->renderer, static_cast<int>(params_.back_buffer_width),
                             static_cast<int>(params_.back_buffer_height));
    viewport_ = {0, 0, static_cast<int>(params_.back_buffer_width),
                 static_cast<int>(params_.back_buffer_height)};
    // The renderer's textures are gone: make each again and send it its CPU copy.
    if (!make_frame())
        return D3DERR_DEVICELOST;
    // The order matters for each texture: recreate() has to supply a new SDL texture before
    // resend() can fill it from the CPU copy.
    for (SdlTexture* texture : state_->textures)
        if (!texture->recreate() || !texture->resend())
            return D3DERR_DEVICELOST;
    // Cleared only after everything was rebuilt, so after a failure a lost device still reports
    // itself lost and reset() can be tried again.
    state_->lost = false;
    // A reset in the middle of a scene left the window as the target, so the frame is selected
    // again for the drawing that follows.
    if (in_scene_ && !draw_to_frame(true))
        return D3DERR_DEVICELOST;
    return D3D_OK;
}

Result SdlDevice::present()
{
    // The frame lives in its own texture: a flip chain may hand back any old buffer, and the
    // frame is drawn only where it changed.
    SDL_SetRenderDrawColor(state_->renderer, 0, 0, 0, 255);
    // Blacks out the window, including the bars that the logical size leaves when the window has
    // another shape than the back buffer. The window has to be the target by now, as it is after
    // end_scene().
    SDL_RenderClear(state_->renderer);
    // Blending is off so that alpha values left in the frame by earlier draws can't let the black
    // show through.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    SDL_RenderCopy(state_->renderer, frame_, nullptr, nullptr);
    SDL_RenderPresent(state_->renderer);
    return D3D_OK;
}

std::vector<uint32_t> SdlDevice::read_back_buffer()
{
    const int w = static_cast<int>(params_.back_buffer_width);
    const int h = static_cast<int>(params_.back_buffer_height);
    // The frame is selected without the stored viewport so that the whole buffer is read. An empty
    // result stands for failure.
    if (w <= 0 || h <= 0 || !draw_to_frame(false))
        return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    const bool read =
        SDL_RenderReadPixels(state_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    // Puts back the target that was in force before the read, and does so before the result is
    // checked, so a failed read doesn't disturb an open scene.
    if (in_scene_)
        draw_to_frame(true);
    else
        draw_to_window();
    if (!read)
        return {};
    // Drawing may leave any alpha in the frame, so each pixel is returned as opaque: 0x00123456
    // becomes 0xFF123456.
    for (uint32_t& p : pixels)
        p |= 0xFF000000u;
    return pixels;
}

} // namespace platform::d3d
