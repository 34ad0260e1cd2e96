/*
 * Checks the SDL-backed Direct3D device by drawing through its interface and reading pixels back.
 * The fixture starts an X server, opens a hidden window and allows SDL's software renderer, then
 * hands each test a black target with the scene open and alpha blending on. The plain tests set up
 * only what they need, mostly to check when no device may be given. Tests that need the X server
 * skip without it, or fail where it is required.
 */
#include "platform/XvfbServer.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/RendererChoice.h"
#include "platform/d3d/SdlDirect3D.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace
{
using namespace platform::d3d;

// The window, the back buffer and the row length used to index pixels all share this size. It must
// stay above 50, the furthest row and column a test reads.
constexpr int kSize = 64;

Vertex V(float x, float y, uint32_t colour, float u = 0, float v = 0)
{
    Vertex r;
    r.x = x;
    r.y = y;
    r.diffuse = colour;
    r.tu = u;
    r.tv = v;
    return r;
}

// An SDL window on an X server of its own with a device on SDL's software renderer.
class SdlDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
        if (!server.available())
            GTEST_SKIP() << server.failure() << ": the renderer test is skipped";
        // Begun only once a server is known to run, hence the optional. It lasts until the fixture
        // is destroyed, so it also covers what SDL frees or keeps in TearDown().
        pause.emplace();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("d3d", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // The switch is static and outlives the fixture. TearDown() turns it off again because
        // other tests expect a software renderer to be refused.
        SdlDirect3D::allow_software_renderer(true);
        auto d3d = library().create(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        PresentParameters params;
        params.back_buffer_width = kSize;
        params.back_buffer_height = kSize;
        params.windowed = true;
        ASSERT_EQ(d3d->create_device(0, D3DDEVTYPE_HAL, window, 0, params, device), D3D_OK);
        // This black is the background that the pixel tests expect wherever nothing was drawn.
        device->clear(D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        // The scene stays open for the test body; a test that presents has to end it first and
        // begin another to draw again.
        device->begin_scene();
        device->set_render_state(D3DRS_ALPHABLENDENABLE, 1);
        // With these factors an opaque pixel replaces what is below it, and a half-transparent one
        // is mixed with it half and half.
        device->set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    void TearDown() override
    {
        SdlDirect3D::allow_software_renderer(false);
        // The device goes before the window that its renderer draws to. googletest calls
        // TearDown() even when SetUp() failed or skipped, so the device and the window may both be
        // missing.
        device.reset();
        if (window)
            SDL_DestroyWindow(window);
        // An engaged pause means that SetUp() got past the server check and on to starting SDL's
        // video.
        if (pause)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A w x h A8R8G8B8 texture of one colour.
    std::shared_ptr<Texture> Solid(uint32_t w, uint32_t h, uint32_t argb)
    {
        std::shared_ptr<Texture> t;
        EXPECT_EQ(device->create_texture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t), D3D_OK);
        LockedRect locked;
        EXPECT_EQ(t->lock_rect(0, locked, nullptr, 0), D3D_OK);
        // Rows are found by the pitch, which may be larger than w * 4.
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &argb, 4);
        EXPECT_EQ(t->unlock_rect(0), D3D_OK);
        return t;
    }
    // Draws the texture on the pixels [x0, x1) x [y0, y1) the way the renderer's quads come.
    void Quad(Texture* t, float x0, float y0, float x1, float y1, uint32_t colour)
    {
        // Direct3D puts pixel centres on whole coordinates, so the quad is moved by half a pixel
        // to meet pixel edges: 10 to 14 becomes 9.5 to 13.5 and covers exactly columns 10 to 13.
        // The corners go in strip order, top pair and then bottom pair, which makes two triangles.
        const Vertex q[4] = {V(x0 - 0.5f, y0 - 0.5f, colour, 0, 0), V(x1 - 0.5f, y0 - 0.5f, colour, 1, 0),
                             V(x0 - 0.5f, y1 - 0.5f, colour, 0, 1), V(x1 - 0.5f, y1 - 0.5f, colour, 1, 1)};
        // A failed assertion here leaves only Quad(); the test that called it runs on.
        ASSERT_EQ(device->set_texture(0, t), D3D_OK);
        ASSERT_EQ(device->draw_primitive_up(D3DPT_TRIANGLESTRIP, 2, q, sizeof(Vertex)), D3D_OK);
    }
    // Reads the whole frame back for one pixel, so a test with many pixels should keep the frame
    // itself. A failed read gives 0, which cannot pass for an expected colour, as those all have
    // full alpha.
    uint32_t Pixel(int x, int y)
    {
        const std::vector<uint32_t> frame = device->read_back_buffer();
        return frame.empty() ? 0 : frame[static_cast<size_t>(y) * kSize + x];
    }

    // Declared first and so destroyed last: the X server has to outlive everything that is
    // connected to it.
    XvfbServer server{"640x480x24"};
    std::optional<X11LeakPause> pause;
    SDL_Window* window = nullptr;
    std::shared_ptr<Device> device;
};

TEST_F(SdlDeviceTest, QuadLandsOnTheSoftwareRoadsPixels)
{
    auto t = Solid(4, 4, 0xFFFF0000);
    Quad(t.get(), 10, 20, 14, 24, 0xFFFFFFFF);
    // Two opposite corners inside the quad, then the nearest pixels to its left, right and bottom.
    // A shift by one pixel fails at least one of them.
    EXPECT_EQ(Pixel(10, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(13, 23), 0xFFFF0000u);
    EXPECT_EQ(Pixel(9, 20), 0xFF000000u);
    EXPECT_EQ(Pixel(14, 23), 0xFF000000u);
    EXPECT_EQ(Pixel(12, 24), 0xFF000000u);
}

// A tile's edge computed a rounding error outside 0..1 still draws: SDL alone would refuse the
// whole draw.
TEST_F(SdlDeviceTest, TextureCoordinatesARoundingErrorOutsideTheTextureStillDraw)
{
    auto t = Solid(4, 4, 0xFF00FF00);
    // Laid out by hand because Quad() passes exactly 0 and 1. The corners cover the same pixels as
    // a quad from 10, 20 to 14, 24.
    const Vertex q[4] = {V(9.5f, 19.5f, 0xFFFFFFFF, -1e-7f, -1e-7f),
                         V(13.5f, 19.5f, 0xFFFFFFFF, 1.0000001f, 0),
                         V(9.5f, 23.5f, 0xFFFFFFFF, 0, 1.0000001f), V(13.5f, 23.5f, 0xFFFFFFFF, 1, 1)};
    ASSERT_EQ(device->set_texture(0, t.get()), D3D_OK);
    ASSERT_EQ(device->draw_primitive_up(D3DPT_TRIANGLESTRIP, 2, q, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Pixel(10, 20), 0xFF00FF00u);
    EXPECT_EQ(Pixel(13, 23), 0xFF00FF00u);
}

TEST_F(SdlDeviceTest, BlendModesMatchTheDrawModes)
{
    device->clear(D3DCLEAR_TARGET, 0xFF404040, 1, 0);
    auto t = Solid(2, 2, 0xFF808080);
    struct Case
    {
        uint32_t src, dest;
        int x;
        uint32_t expected;
        int tolerance;
    } cases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0, 0xFF606060, 2}, // half of 0x80 over 0x40
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, 10, 0xFF808080, 2},        // 0x40 + half of 0x80
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 20, 0xFF202020, 2},       // 0x40 times 0x80 / 255
    };
    for (const Case& c : cases)
    {
        device->set_render_state(D3DRS_SRCBLEND, c.src);
        device->set_render_state(D3DRS_DESTBLEND, c.dest);
        // The colour multiplies the texture: 0x80 halves its alpha and white leaves its grey
        // alone. The quads are 4 pixels wide and start 10 apart, so no case draws over another.
        Quad(t.get(), static_cast<float>(c.x), 0, static_cast<float>(c.x + 4), 4, 0x80FFFFFF);
    }
    const std::vector<uint32_t> frame = device->read_back_buffer();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kSize * kSize));
    for (const Case& c : cases)
    {
        // Row 2, one column in from the left, is inside the quad and clear of its edges.
        const uint32_t got = frame[static_cast<size_t>(2 * kSize + c.x + 1)];
        // Blue, green and red are compared one by one, each with its own rounding; alpha is left
        // out.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                        static_cast<int>((c.expected >> shift) & 0xFF), c.tolerance)
                << std::hex << got << " at " << c.x;
    }
}

TEST_F(SdlDeviceTest, LostDeviceComesBackFromTheCopies)
{
    auto t = Solid(4, 4, 0xFF00FF00);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    // Pushing SDL's reset event plays the part of a lost device without needing a real loss.
    SDL_PushEvent(&reset);
    EXPECT_EQ(device->test_cooperative_level(), D3DERR_DEVICELOST);
    PresentParameters params;
    params.back_buffer_width = kSize;
    params.back_buffer_height = kSize;
    ASSERT_EQ(device->reset(params), D3D_OK);
    EXPECT_EQ(device->test_cooperative_level(), D3D_OK);
    // The texture was filled before the loss and is not filled again here, so its pixels must come
    // from a copy the device kept.
    Quad(t.get(), 0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(2, 2), 0xFF00FF00u);
    // Takes any reset event still queued out, or a later test in the same process could see its
    // device as lost.
    SDL_FlushEvent(SDL_RENDER_DEVICE_RESET);
}

TEST_F(SdlDeviceTest, FrameSurvivesABackBufferThePresentDidNotKeep)
{
    auto red = Solid(4, 4, 0xFFFF0000);
    auto green = Solid(4, 4, 0xFF00FF00);
    Quad(red.get(), 10, 10, 14, 14, 0xFFFFFFFF);
    device->end_scene();
    ASSERT_EQ(device->present(), D3D_OK);
    // A flip chain may hand back a buffer of any age: here one of another colour.
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    // Magenta is painted straight through SDL, behind the device's back. Any of it left after the
    // next present means that the device relied on the old buffer.
    SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
    SDL_RenderClear(renderer);
    // The next frame changes only its dirty part.
    device->begin_scene();
    Quad(green.get(), 30, 30, 34, 34, 0xFFFFFFFF);
    device->end_scene();
    ASSERT_EQ(device->present(), D3D_OK);
    std::vector<uint32_t> shown(kSize * kSize);
    // Reads from SDL's renderer and not through read_back_buffer(), to see what present() really
    // put there.
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), kSize * 4), 0);
    // Setting the alpha bits on the pixel read limits the comparison to the colour.
    EXPECT_EQ(shown[11 * kSize + 11] | 0xFF000000u, 0xFFFF0000u) << "the earlier frame's part is kept";
    EXPECT_EQ(shown[31 * kSize + 31] | 0xFF000000u, 0xFF00FF00u);
    // No quad touches this pixel, so it must show the first clear's black and not the magenta.
    EXPECT_EQ(shown[50 * kSize + 50] | 0xFF000000u, 0xFF000000u);
    device->begin_scene();
}

TEST(RendererChoice, CpuRasterizersAreKnownByName)
{
    // One graphics card's name contains "LLVM" as well, so that word alone must not mark a
    // renderer as running on the processor.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const auto& [name, cpu] : cases)
        EXPECT_EQ(names_cpu_rasterizer(name), cpu) << name;
}

TEST(SdlDirect3D, ARendererOnTheProcessorGivesNoDevice)
{
    // A virtual X server has no graphics processor: Mesa's GL, if any, runs on llvmpipe.
    XvfbServer server{"640x480x24"};
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the renderer choice test is skipped";
    const X11LeakPause pause;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("d3d", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    PresentParameters params;
    params.back_buffer_width = 64;
    params.back_buffer_height = 64;
    // Asked by name, the GL driver is loaded and found out by its renderer string.
    for (const char* driver : {"", "opengl"})
    {
        // Only a pass with a driver name sets the hint; otherwise SDL chooses by itself.
        if (*driver)
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        std::shared_ptr<Device> device;
        EXPECT_EQ(
            library().create(D3D_SDK_VERSION)->create_device(0, D3DDEVTYPE_HAL, window, 0, params, device),
            D3DERR_NOTAVAILABLE)
            << driver;
        EXPECT_EQ(device, nullptr);
        // SDL allows one renderer for a window, so one left behind would make the next pass fail
        // for the wrong reason.
        EXPECT_EQ(SDL_GetRenderer(window), nullptr) << "the renderer tried is closed again";
    }
    // Hints hold for the whole process, so this one is cleared for the tests that follow.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlDirect3D, AdapterModeIsTheDesktop)
{
    auto d3d = library().create(D3D_SDK_VERSION);
    DisplayMode mode;
    ASSERT_EQ(d3d->get_adapter_display_mode(0, mode), D3D_OK);
    // The dummy video driver's desktop.
    EXPECT_EQ(mode.width, 1024u);
    EXPECT_EQ(mode.height, 768u);
    EXPECT_EQ(mode.format, D3DFMT_X8R8G8B8);
    // There is only adapter 0; the next index is refused.
    EXPECT_EQ(d3d->get_adapter_display_mode(1, mode), D3DERR_INVALIDCALL);
}

TEST_F(SdlDeviceTest, BadCallsAreRefused)
{
    std::shared_ptr<Texture> t;
    EXPECT_EQ(device->create_texture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->create_texture(4, 4, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, t), D3DERR_INVALIDCALL);
    const Vertex line[2] = {V(0, 0, 0xFFFFFFFF), V(5, 5, 0xFFFFFFFF)};
    // The stride is not the size of a Vertex, so stepping through the array by it would read the
    // wrong bytes.
    EXPECT_EQ(device->draw_primitive_up(D3DPT_LINESTRIP, 1, line, 16), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->set_vertex_shader(0x142), D3DERR_INVALIDCALL);
    // The destination factor is still the one from SetUp(). The pair is judged when something is
    // drawn, not here.
    device->set_render_state(D3DRS_SRCBLEND, D3DBLEND_ONE);
    EXPECT_EQ(device->draw_primitive_up(D3DPT_LINESTRIP, 1, line, sizeof(Vertex)), D3DERR_INVALIDCALL)
        << "a blend this renderer cannot do is refused, not drawn wrongly";
}

TEST(SdlDirect3D, NoWindowOrNoAcceleratedRendererGivesNoDevice)
{
    auto d3d = library().create(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(library().create(219), nullptr);
    PresentParameters params;
    params.back_buffer_width = 8;
    params.back_buffer_height = 8;
    std::shared_ptr<Device> device;
    // The missing window is an invalid call, told apart from the answer below, where the window is
    // good but no renderer will do.
    EXPECT_EQ(d3d->create_device(0, D3DDEVTYPE_HAL, nullptr, 0, params, device), D3DERR_INVALIDCALL);
    // The dummy video driver has only SDL's software renderer.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("d3d", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    // Software renderers are not allowed here, as this test does not use the fixture, so the only
    // renderer on offer is turned down.
    EXPECT_EQ(d3d->create_device(0, D3DDEVTYPE_HAL, window, 0, params, device), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
