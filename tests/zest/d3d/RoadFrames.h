#pragma once

#include "platform/d3d/SdlDirect3D.h"
#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/ddraw/MemorySurface.h"
#include "platform/window/SdlWindowSystem.h"
#include "zest/d3d/D3DError.h"
#include "zest/d3d/D3DInterface.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace road_test
{

// Draws a frame on the display's screen image; the host makes the frame's images.
using DrawFrame = std::function<void(Zest::Image& screen, Zest::ImageHost* host)>;

// A host whose draw buffer is the frame's size.
struct FrameHost : Zest::DisplayHost
{
    FrameHost(int width, int height, bool is3D)
    {
        mWidth = width;
        mHeight = height;
        mWant3D = is3D;
    }
};

// The frame drawn on the software road, in the fake DirectDraw's memory surface, as opaque pixels.
inline std::vector<uint32_t> SoftwareFrame(int width, int height, const DrawFrame& draw)
{
    platform::ddraw::FakeDirectDraw fake;
    platform::ddraw::set_library(&fake.library());
    FrameHost host(width, height, false);
    std::vector<uint32_t> pixels;
    {
        Zest::DDInterface display(&host);
        EXPECT_EQ(display.Init(nullptr, true), Zest::DDInterface::RESULT_OK);
        draw(*display.GetScreenImage(), &host);
        const auto& surface = static_cast<platform::ddraw::MemorySurface&>(*display.mDrawSurface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(0xFF000000u |
                                 surface.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
    }
    platform::ddraw::set_library(nullptr);
    return pixels;
}

// The frame drawn through SDL's renderer in a window of the current X server, read back from the
// device; empty, with a failure added, when the 3D display does not start.
inline std::vector<uint32_t> RendererFrame(int width, int height, const DrawFrame& draw)
{
    platform::SdlWindowSystem windows;
    platform::WindowDesc desc;
    desc.title = "Sunvale";
    desc.width = width;
    desc.height = height;
    const platform::WindowHandle window = windows.create_window(desc);
    EXPECT_NE(window, 0u);
    if (window == 0)
        return {};
    platform::d3d::SdlDirect3D::allow_software_renderer(true);
    FrameHost host(width, height, true);
    std::vector<uint32_t> pixels;
    {
        Zest::DDInterface display(&host);
        const int result = display.Init(windows.native_window(window), true);
        EXPECT_EQ(result, Zest::DDInterface::RESULT_OK) << display.mLastError;
        if (result == Zest::DDInterface::RESULT_OK)
        {
            EXPECT_TRUE(Zest::DDImage::IsDrawnBy3D(display.GetScreenImage()));
            draw(*display.GetScreenImage(), &host);
            pixels = display.mD3DInterface->GetDevice()->read_back_buffer();
            // Every draw of the frame is taken, the tiles of pictures larger than one texture too.
            EXPECT_TRUE(display.Redraw()) << Zest::gD3DErrorText;
        }
    }
    platform::d3d::SdlDirect3D::allow_software_renderer(false);
    windows.destroy_window(window);
    return pixels;
}

inline int Channel(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

// How many pixels of two frames of one size differ by more than the tolerance in a colour channel.
inline int PixelsOff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance)
{
    int off = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        int worst = 0;
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(Channel(a[i], shift) - Channel(b[i], shift)));
        off += worst > tolerance;
    }
    return off;
}

} // namespace road_test
