/*
 * Follows the device through its life: opening, the first drawing of a frame, presenting, loss,
 * failure and cleanup. Open builds a new display, whose Init creates the device from the library
 * installed at that moment, so caps and scripted start failures must be in place before it.
 * Drawing goes through the screen image and begins a scene when needed, and Redraw ends and
 * presents it. Failed calls leave their text in gD3DErrorText and in the host.
 */
#include "D3DFixture.h"
#include "zest/d3d/TextureFit.h"

#include <string>

namespace
{
using namespace Zest;
using namespace platform::d3d;

TEST_F(D3DTest, OpeningReadsTheLimitsFromTheDevice)
{
    // The caps hold the greatest width, height and aspect ratio. Sizes of 0 fall back to 64 x 64
    // squares, 4096 is held down to 2048, and an aspect ratio of 0 beside real sizes becomes
    // 65536, while 1024, 512 and 8 pass through unchanged.
    struct Case
    {
        Caps caps;
        TextureLimits limits;
    } cases[] = {
        {{0, 0, 0}, {64, 64, 64, 64, 1}},
        {{4096, 4096, 0}, {2, 2, 2048, 2048, 65536}},
        {{1024, 512, 8}, {2, 2, 1024, 512, 8}},
    };
    for (const Case& c : cases)
    {
        d3d.caps = c.caps;
        ASSERT_EQ(Open(), DDInterface::RESULT_OK) << display->mLastError;
        const TextureLimits& l = gTextureLimits;
        EXPECT_EQ(l.mMinWidth, c.limits.mMinWidth);
        EXPECT_EQ(l.mMinHeight, c.limits.mMinHeight);
        EXPECT_EQ(l.mMaxWidth, c.limits.mMaxWidth);
        EXPECT_EQ(l.mMaxHeight, c.limits.mMaxHeight);
        EXPECT_EQ(l.mMaxAspectRatio, c.limits.mMaxAspectRatio);
    }
}

TEST_F(D3DTest, DeviceIsMadeForTheDisplayWindowAndCleared)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    EXPECT_TRUE(display->mReady);
    EXPECT_EQ(d3d.count("Direct3DCreate8"), 1);
    EXPECT_EQ(ddraw.count("DirectDrawCreateEx"), 0);
    const PresentParameters& p = d3d.params();
    EXPECT_EQ(p.back_buffer_width, 800u);
    EXPECT_EQ(p.back_buffer_height, 600u);
    EXPECT_EQ(p.back_buffer_format, D3DFMT_X8R8G8B8);
    EXPECT_TRUE(p.windowed);
    EXPECT_EQ(p.device_window, &host);
    // Direct3D 8 wants zero here for a windowed device.
    EXPECT_EQ(p.full_screen_refresh_rate, 0u);
    EXPECT_EQ(p.swap_effect, D3DSWAPEFFECT_COPY_VSYNC);
    const auto created = d3d.calls_of("CreateDevice");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].c, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    const auto viewport = d3d.calls_of("SetViewport");
    ASSERT_EQ(viewport.size(), 1u);
    EXPECT_EQ(viewport[0].a, 800u);
    const auto clear = d3d.calls_of("Clear");
    ASSERT_EQ(clear.size(), 1u);
    EXPECT_EQ(clear[0].b, 0xFF000000u);
}

TEST_F(D3DTest, DesktopSizeComesFromTheAdapter)
{
    d3d.display_mode = DisplayMode{1920, 1080, 60, D3DFMT_X8R8G8B8};
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    EXPECT_EQ(display->mDesktopWidth, 1920);
    EXPECT_EQ(display->mDesktopHeight, 1080);
    // 1920 and 1080 share the factor 120, which leaves 16 to 9.
    EXPECT_EQ(display->mDesktopAspect.mNumerator, 16);
    EXPECT_EQ(display->mDesktopAspect.mDenominator, 9);
    EXPECT_EQ(d3d.count("Direct3DCreate8"), 1) << "the mode and the device share one Direct3D object";

    d3d.fail("GetAdapterDisplayMode", D3DERR_NOTAVAILABLE);
    ASSERT_EQ(display->Init(&host, true), DDInterface::RESULT_OK) << "an unknown desktop is no failure";
}

TEST_F(D3DTest, FailedStartIsReportedAndRecorded)
{
    struct Case
    {
        const char* op;
        Result result;
        const char* text;
    } cases[] = {
        {"CreateDevice", D3DERR_NOTAVAILABLE, "3D init error: CreateDevice: D3DERR_NOTAVAILABLE"},
        {"GetDeviceCaps", D3DERR_INVALIDCALL, "3D init error: : D3DERR_INVALIDCALL"},
    };
    for (const Case& c : cases)
    {
        // A fresh script for each case keeps one failure out of the next. It must be installed
        // before Open, which creates the device from it.
        RecordingDirect3D script;
        script.fail(c.op, c.result);
        set_library(&script.library());
        ASSERT_EQ(Open(), DDInterface::RESULT_UNKNOWN);
        EXPECT_EQ(display->mLastError, c.text);
        EXPECT_EQ("3D init error: " + host.mLastDirect3DError, c.text);
        EXPECT_FALSE(display->mReady);
        // The display is a member and outlives the loop body, so it must let go of the script's
        // objects before script is destroyed.
        display.reset();
    }
    // Here Direct3D itself cannot be had. The fixture's own library goes back in, since the last
    // script is gone.
    d3d.unavailable = true;
    set_library(&d3d.library());
    EXPECT_EQ(Open(), DDInterface::RESULT_UNKNOWN);
}

TEST_F(D3DTest, FailedCallNamesItsLabelAndError)
{
    // No display is open: the helper needs only the host that the fixture installed. A success
    // records nothing.
    EXPECT_FALSE(D3DCallFailed(D3D_OK, "Lock Texture"));
    EXPECT_TRUE(gD3DErrorText.empty());
    EXPECT_TRUE(D3DCallFailed(E_OUTOFMEMORY, "Lock Texture"));
    EXPECT_EQ(gD3DErrorText, "Lock Texture: E_OUTOFMEMORY");
    EXPECT_EQ(host.mLastDirect3DError, "Lock Texture: E_OUTOFMEMORY");
}

TEST_F(D3DTest, SceneOpensOnTheFirstDrawingWithItsStates)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    d3d.clear_calls();
    ASSERT_TRUE(display->Redraw());
    EXPECT_EQ(d3d.count("BeginScene"), 0) << "a frame without drawing opens no scene";
    EXPECT_EQ(d3d.count("Present"), 1);

    d3d.clear_calls();
    DDImage* screen = display->GetScreenImage();
    screen->FillRect(Rect(0, 0, 4, 4), Color(1, 2, 3), 0);
    screen->FillRect(Rect(4, 4, 4, 4), Color(1, 2, 3), 0);
    EXPECT_EQ(d3d.count("BeginScene"), 1);
    // Collects the states sent before the first draw. A render state has its number and value in a
    // and b; a texture stage state has the stage in a, so its pair sits in b and c.
    std::vector<std::vector<uint32_t>> states;
    for (const RecordedCall& c : d3d.calls())
    {
        if (c.op == "DrawPrimitiveUP")
            break;
        if (c.op == "SetRenderState")
            states.push_back({c.a, c.b});
        else if (c.op == "SetTextureStageState")
            states.push_back({c.b, c.c});
    }
    // The order is compared too. The blend factors come twice because the scene sets them for
    // itself and the fill then sets its draw mode even when the factors are the same.
    const std::vector<std::vector<uint32_t>> expected = {
        {D3DRS_ALPHABLENDENABLE, 1},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_LIGHTING, 0},
        {D3DTSS_MINFILTER, D3DTEXF_POINT},
        {D3DTSS_MAGFILTER, D3DTEXF_POINT},
        {D3DTSS_MIPFILTER, D3DTEXF_POINT},
        {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {D3DTSS_COLOROP, D3DTOP_MODULATE},
        {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
        {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
        {D3DRS_DITHERENABLE, 1},
        {D3DRS_SPECULARENABLE, 0},
        {D3DRS_ZWRITEENABLE, 0},
        {D3DRS_ZENABLE, D3DZB_FALSE},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        // The fill's own draw mode.
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    };
    EXPECT_EQ(states, expected);
    // The log still holds the whole frame: both fills share one scene, which this redraw ends, so
    // the next drawing has to begin a new one.
    ASSERT_TRUE(display->Redraw());
    EXPECT_EQ(d3d.count("EndScene"), 1);
    EXPECT_FALSE(Renderer().mSceneBegun);
}

TEST_F(D3DTest, MinimisedWindowDrawsNothing)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    auto image = MakeImage(8, 8);
    // Set after opening, so that the device exists and only the minimised state stops the drawing.
    host.mMinimized = true;
    d3d.clear_calls();
    DDImage* screen = display->GetScreenImage();
    screen->FillRect(Rect(0, 0, 4, 4), Color(1, 2, 3), 0);
    screen->Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0);
    screen->DrawLine(0, 0, 5, 5, Color(1, 2, 3), 0);
    EXPECT_TRUE(d3d.calls().empty());
    EXPECT_FALSE(Renderer().PrepareScene());
}

TEST_F(D3DTest, LostDeviceIsResetAtPresent)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    // In the first two cases the lost device gets one Reset, and the result of Flush follows
    // whether that Reset worked.
    struct Case
    {
        Result level;
        bool resetFails;
        bool result;
        int resets;
    } cases[] = {
        {D3DERR_DEVICELOST, true, false, 1},
        {D3DERR_DEVICELOST, false, true, 1},
        {D3DERR_DEVICENOTRESET, false, false, 0},
    };
    for (const Case& c : cases)
    {
        RecordingDirect3D script;
        set_library(&script.library());
        ASSERT_EQ(Open(), DDInterface::RESULT_OK);
        if (c.resetFails)
            script.fail("Reset", D3DERR_DEVICELOST);
        script.lose_device(c.level);
        script.clear_calls();
        EXPECT_EQ(Renderer().Flush(), c.result);
        EXPECT_EQ(script.count("Reset"), c.resets);
        // Even a successful reset does not present the frame that met the loss.
        EXPECT_EQ(script.count("Present"), 0);
        EXPECT_TRUE(gD3DErrorText.empty()) << "a lost device is told by the result alone";
        display.reset();
    }
}

TEST_F(D3DTest, FailedCallThisFrameLeavesDirect3D)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    d3d.fail("DrawPrimitiveUP", D3DERR_INVALIDCALL, 0);
    // The failure is only recorded at this point; the next Redraw returns false because of it and
    // leaves 3D mode.
    display->GetScreenImage()->FillRect(Rect(0, 0, 4, 4), Color(1, 2, 3), 0);
    EXPECT_EQ(gD3DErrorText, "DrawPrimitive (Rect): D3DERR_INVALIDCALL");
    EXPECT_FALSE(display->Redraw());
    EXPECT_FALSE(display->mIs3D);
}

TEST_F(D3DTest, CleanupAndReopenGivesNewTextures)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    auto image = MakeImage(16, 16);
    DDImage* screen = display->GetScreenImage();
    screen->Blt(image.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, 0);
    ASSERT_NE(image->mD3DData, nullptr);
    EXPECT_EQ(d3d.created_textures(), 1);
    // Cleanup takes the textures from the image but not its pixels, so the first Blt after the new
    // Init can build a texture again, the second one created.
    display->Cleanup();
    EXPECT_EQ(image->mD3DData, nullptr);
    EXPECT_TRUE(Renderer().mImages.empty());
    EXPECT_TRUE(d3d.live_textures().empty());
    ASSERT_EQ(display->Init(&host, true), DDInterface::RESULT_OK);
    display->GetScreenImage()->Blt(image.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, 0);
    EXPECT_NE(image->mD3DData, nullptr);
    EXPECT_EQ(d3d.created_textures(), 2);
    EXPECT_FALSE(d3d.used_released_texture());
}

TEST_F(D3DTest, DestroyedImageLeavesTheRenderer)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    auto image = MakeImage(16, 16);
    display->GetScreenImage()->Blt(image.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, 0);
    ASSERT_EQ(Renderer().mImages.size(), 1u);
    // Destroyed while the display is still open: the renderer's list must lose its entry and the
    // texture must be released, or the list would keep an entry for an image that is gone.
    image.reset();
    EXPECT_TRUE(Renderer().mImages.empty());
    EXPECT_TRUE(d3d.live_textures().empty());
}

} // namespace
