#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The 3D device service the display was designed on: a Direct3D-8-like device that draws
// pre-transformed vertices. Result codes, state numbers and formats follow that API so that
// the renderer's logic stays as designed; objects are C++ classes held by shared pointers.
namespace platform::d3d
{

using Result = int32_t;

constexpr Result D3D_OK = 0;
constexpr Result E_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);
constexpr Result D3DERR_OUTOFVIDEOMEMORY = static_cast<Result>(0x8876017Cu);
constexpr Result D3DERR_WRONGTEXTUREFORMAT = static_cast<Result>(0x88760818u);
constexpr Result D3DERR_DEVICELOST = static_cast<Result>(0x88760868u);
constexpr Result D3DERR_DEVICENOTRESET = static_cast<Result>(0x88760869u);
constexpr Result D3DERR_NOTAVAILABLE = static_cast<Result>(0x8876086Au);
constexpr Result D3DERR_INVALIDCALL = static_cast<Result>(0x8876086Cu);

inline bool failed(Result r)
{
    return r < 0;
}

// The result's API name ("D3DERR_DEVICELOST"), or "Unknown error 0x........".
std::string error_name(Result result);

enum Format : uint32_t
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_P8 = 41,
};

// Bytes per texel of a texture format; 0 for formats textures cannot have here.
int bytes_per_texel(Format format);

enum RenderState : uint32_t
{
    D3DRS_ZENABLE = 7,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_LIGHTING = 137,
};

enum Blend : uint32_t
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
};

constexpr uint32_t D3DCULL_NONE = 1;
constexpr uint32_t D3DZB_FALSE = 0;

enum TextureStageState : uint32_t
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};

constexpr uint32_t D3DTOP_MODULATE = 4;
constexpr uint32_t D3DTA_DIFFUSE = 0;
constexpr uint32_t D3DTA_TEXTURE = 2;
constexpr uint32_t D3DTADDRESS_WRAP = 1;
constexpr uint32_t D3DTADDRESS_CLAMP = 3;
constexpr uint32_t D3DTEXF_POINT = 1;
constexpr uint32_t D3DTEXF_LINEAR = 2;

enum PrimitiveType : uint32_t
{
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// The one vertex format: screen position, reciprocal w, diffuse and specular colours, one
// texture coordinate pair (32 bytes).
constexpr uint32_t D3DFVF_SCREEN_VERTEX = 0x1C4;

struct Vertex
{
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1.0f;
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    float tu = 0;
    float tv = 0;
};
static_assert(sizeof(Vertex) == 32);

constexpr uint32_t D3DSWAPEFFECT_COPY_VSYNC = 4;
constexpr uint32_t D3DCLEAR_TARGET = 1;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DDEVTYPE_HAL = 1;
constexpr uint32_t D3DPOOL_MANAGED = 1;
constexpr uint32_t D3D_SDK_VERSION = 220;

// An opaque window: the platform window the device presents into.
using WindowHandle = void*;

struct PresentParameters
{
    uint32_t back_buffer_width = 0;
    uint32_t back_buffer_height = 0;
    Format back_buffer_format = D3DFMT_UNKNOWN;
    uint32_t back_buffer_count = 0;
    uint32_t multi_sample_type = 0;
    uint32_t swap_effect = 0;
    WindowHandle device_window = nullptr;
    bool windowed = false;
    bool enable_auto_depth_stencil = false;
    uint32_t flags = 0;
    uint32_t full_screen_refresh_rate = 0;
    uint32_t presentation_interval = 0;
    bool operator==(const PresentParameters&) const = default;
};

struct Caps
{
    uint32_t max_texture_width = 0;
    uint32_t max_texture_height = 0;
    uint32_t max_texture_aspect_ratio = 0;
};

struct Viewport
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float min_z = 0;
    float max_z = 1;
    bool operator==(const Viewport&) const = default;
};

struct LockedRect
{
    int32_t pitch = 0;
    void* bits = nullptr;
};

class Texture
{
public:
    virtual ~Texture() = default;
    virtual uint32_t width() const = 0;
    virtual uint32_t height() const = 0;
    virtual Format format() const = 0;
    // Locks level 0 whole (rect must be null): the texels lie in the texture's own CPU copy,
    // which keeps them across a lost device.
    virtual Result lock_rect(uint32_t level, LockedRect& out, const void* rect, uint32_t flags) = 0;
    // Unlocks and sends the CPU copy to the device.
    virtual Result unlock_rect(uint32_t level) = 0;
};

class Device
{
public:
    virtual ~Device() = default;
    // What draws for the device, for the log ("opengl: Mesa Intel(R) UHD Graphics 620").
    virtual std::string renderer_name() const = 0;
    virtual Result get_device_caps(Caps& caps) = 0;
    virtual Result set_viewport(const Viewport& viewport) = 0;
    virtual Result clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
    virtual Result begin_scene() = 0;
    virtual Result end_scene() = 0;
    virtual Result set_render_state(RenderState state, uint32_t value) = 0;
    virtual Result set_texture_stage_state(uint32_t stage, TextureStageState type, uint32_t value) = 0;
    // Binds a texture of this device to the stage; null unbinds.
    virtual Result set_texture(uint32_t stage, Texture* texture) = 0;
    virtual Result set_vertex_shader(uint32_t fvf) = 0;
    virtual Result draw_primitive_up(PrimitiveType type, uint32_t count, const void* vertices,
                                     uint32_t stride) = 0;
    virtual Result create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  Format format, uint32_t pool, std::shared_ptr<Texture>& out) = 0;
    // D3D_OK while the device works; D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET after it was lost.
    virtual Result test_cooperative_level() = 0;
    // Brings a lost device back: every managed texture is sent again from its CPU copy.
    virtual Result reset(PresentParameters& params) = 0;
    virtual Result present() = 0;
    // The back buffer as 0xFFRRGGBB rows (tests and frame captures); empty when it cannot be read.
    virtual std::vector<uint32_t> read_back_buffer() = 0;
};

// The adapter's current mode: the desktop's size, refresh rate and format.
struct DisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refresh_rate = 0;
    Format format = D3DFMT_UNKNOWN;
};

class Direct3D
{
public:
    virtual ~Direct3D() = default;
    virtual Result get_adapter_display_mode(uint32_t adapter, DisplayMode& mode) = 0;
    virtual Result create_device(uint32_t adapter, uint32_t device_type, WindowHandle focus_window,
                                 uint32_t behavior, PresentParameters& params,
                                 std::shared_ptr<Device>& out) = 0;
};

// The process's entry point: makes the Direct3D object for an SDK version, or null.
struct Library
{
    std::function<std::shared_ptr<Direct3D>(uint32_t sdk_version)> create;
};

// The SDL-backed service unless a test installed another.
const Library& library();
// Installs an entry point for the whole process (tests); null restores the real one. The
// caller keeps the library alive while it is installed.
void set_library(const Library* lib);

} // namespace platform::d3d
