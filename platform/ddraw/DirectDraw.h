#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The surface service the display was designed on: a DirectDraw-like device with
// in-memory surfaces. Result codes, flag values and field meanings follow that API so
// that the display's logic stays as designed; the objects are C++ classes held by
// shared pointers instead of counted COM objects.
namespace platform::ddraw
{

using Result = int32_t;

constexpr Result make_error(uint32_t code)
{
    return static_cast<Result>(0x88760000u + code);
}

constexpr Result DD_OK = 0;
constexpr Result DDERR_GENERIC = static_cast<Result>(0x80004005u);
constexpr Result DDERR_UNSUPPORTED = static_cast<Result>(0x80004001u);
constexpr Result DDERR_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);
constexpr Result DDERR_INVALIDPARAMS = static_cast<Result>(0x80070057u);
constexpr Result DDERR_INVALIDPIXELFORMAT = make_error(145);
constexpr Result DDERR_INVALIDMODE = make_error(120);
constexpr Result DDERR_INVALIDRECT = make_error(150);
constexpr Result DDERR_NOEXCLUSIVEMODE = make_error(225);
constexpr Result DDERR_NOTFOUND = make_error(255);
constexpr Result DDERR_SURFACEBUSY = make_error(430);
constexpr Result DDERR_SURFACELOST = make_error(450);
constexpr Result DDERR_VERTICALBLANKINPROGRESS = make_error(537);
constexpr Result DDERR_WASSTILLDRAWING = make_error(540);
constexpr Result DDERR_NODIRECTDRAWHW = make_error(565);
constexpr Result DDERR_NOTFLIPPABLE = make_error(582);
constexpr Result DDERR_NOTLOCKED = make_error(584);
constexpr Result DDERR_UNSUPPORTEDMODE = make_error(590);

inline bool failed(Result r)
{
    return r < 0;
}

// The error's API name ("DDERR_SURFACEBUSY"), or "Unknown error 0x........".
std::string error_name(Result result);

// Surface description flags.
constexpr uint32_t DDSD_CAPS = 0x00000001;
constexpr uint32_t DDSD_HEIGHT = 0x00000002;
constexpr uint32_t DDSD_WIDTH = 0x00000004;
constexpr uint32_t DDSD_PITCH = 0x00000008;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr uint32_t DDSD_LPSURFACE = 0x00000800;
constexpr uint32_t DDSD_PIXELFORMAT = 0x00001000;
constexpr uint32_t DDSD_CKSRCBLT = 0x00010000;

// Surface capabilities.
constexpr uint32_t DDSCAPS_BACKBUFFER = 0x00000004;
constexpr uint32_t DDSCAPS_COMPLEX = 0x00000008;
constexpr uint32_t DDSCAPS_FLIP = 0x00000010;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x00004000;

// Cooperative levels.
constexpr uint32_t DDSCL_FULLSCREEN = 0x00000001;
constexpr uint32_t DDSCL_NORMAL = 0x00000008;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x00000010;

// Lock, blit, flip and colour-key flags.
constexpr uint32_t DDLOCK_WAIT = 0x00000001;
constexpr uint32_t DDLOCK_READONLY = 0x00000010;
constexpr uint32_t DDLOCK_WRITEONLY = 0x00000020;
constexpr uint32_t DDBLT_KEYSRC = 0x00008000;
constexpr uint32_t DDBLT_WAIT = 0x01000000;
constexpr uint32_t DDBLTFX_ARITHSTRETCHY = 0x00000001;
constexpr uint32_t DDFLIP_WAIT = 0x00000001;
constexpr uint32_t DDCKEY_SRCBLT = 0x00000008;
constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x00000001;

constexpr uint32_t DDPF_RGB = 0x00000040;

// An opaque window: the platform window the device presents into (null: headless).
using WindowHandle = void*;

struct PixelFormat
{
    uint32_t flags = DDPF_RGB;
    uint32_t bit_count = 0;
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;
    uint32_t alpha_mask = 0;

    static PixelFormat rgb888() { return {DDPF_RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0}; }
    static PixelFormat rgb565() { return {DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0}; }
    static PixelFormat rgb555() { return {DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0}; }
    static PixelFormat rgb24() { return {DDPF_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0}; }
    bool operator==(const PixelFormat&) const = default;
};

struct ColorKey
{
    uint32_t low = 0;
    uint32_t high = 0;
};

struct SurfaceDesc
{
    uint32_t size = 124;
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    int32_t pitch = 0;
    uint32_t back_buffer_count = 0;
    uint32_t refresh_rate = 0;
    uint32_t alpha_bit_depth = 0;
    void* surface = nullptr; // first pixel while locked
    ColorKey src_blt_key;
    PixelFormat pixel_format;
    uint32_t caps = 0;
};

// A RECT: right and bottom are exclusive.
struct Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct BltFx
{
    uint32_t size = 100;
    uint32_t flags = 0;
};

class Clipper
{
public:
    virtual ~Clipper() = default;
    virtual Result set_window(WindowHandle window) = 0;
    virtual WindowHandle window() const = 0;
};

class Surface
{
public:
    virtual ~Surface() = default;

    // Locks the whole surface (rect must be null) and fills desc with the first pixel,
    // pitch, size and pixel format. A surface that is locked already answers
    // DDERR_SURFACEBUSY; callers nest their own locks.
    virtual Result lock(const Rect* rect, SurfaceDesc& desc, uint32_t flags) = 0;
    virtual Result unlock(const Rect* rect) = 0;
    virtual Result get_surface_desc(SurfaceDesc& desc) const = 0;
    virtual Result get_pixel_format(PixelFormat& format) const = 0;
    virtual Result set_color_key(uint32_t flags, const ColorKey& key) = 0;
    virtual Result get_color_key(uint32_t flags, ColorKey& key) const = 0;
    // Copies src's rectangle into dest's (null: whole surfaces), stretching to the nearest
    // pixel when the sizes differ; DDBLT_KEYSRC skips source pixels equal to the source's
    // colour key. Both surfaces must share a pixel format and be unlocked.
    virtual Result blt(const Rect* dest, Surface* src, const Rect* src_rect, uint32_t flags,
                       const BltFx* fx) = 0;
    // Exchanges the front and back buffers of a flipping chain and presents.
    virtual Result flip(Surface* target, uint32_t flags) = 0;
    virtual Result get_attached_surface(uint32_t caps, std::shared_ptr<Surface>& out) = 0;
    virtual Result set_clipper(std::shared_ptr<Clipper> clipper) = 0;
};

class DirectDraw
{
public:
    virtual ~DirectDraw() = default;

    // The older interface of the same device (the same object here).
    virtual Result query_legacy_interface(std::shared_ptr<DirectDraw>& out) = 0;
    virtual Result set_cooperative_level(WindowHandle window, uint32_t flags) = 0;
    virtual Result set_display_mode(uint32_t width, uint32_t height, uint32_t bits) = 0;
    // The desktop's (or the full-screen mode's) size and pixel format.
    virtual Result get_display_mode(SurfaceDesc& desc) const = 0;
    virtual Result create_surface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out) = 0;
    virtual Result create_clipper(uint32_t flags, std::shared_ptr<Clipper>& out) = 0;
    virtual Result get_monitor_frequency(uint32_t& hz) = 0;
    virtual Result get_scan_line(uint32_t& line) = 0;
    virtual Result wait_for_vertical_blank(uint32_t flags) = 0;
    virtual Result flip_to_gdi_surface() = 0;
};

// The device's entry points; either may be missing, as when the library lacks them.
struct Library
{
    std::function<Result(std::shared_ptr<DirectDraw>&)> create_ex;
    std::function<Result(std::shared_ptr<DirectDraw>&)> create;
};

// The process's entry points: the SDL-backed device unless a test installed others.
const Library& library();
// Installs entry points for the whole process (tests); null restores the real ones.
// The caller keeps the library alive while it is installed.
void set_library(const Library* lib);

} // namespace platform::ddraw
