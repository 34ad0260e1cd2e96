#pragma once

#include "platform/d3d/RecordingDirect3D.h"
#include "platform/ddraw/FakeDirectDraw.h"
#include "zest/d3d/D3DError.h"
#include "zest/d3d/D3DInterface.h"
#include "zest/d3d/TextureTiles.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"
#include "zest/graphics/ImageHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A display in Direct3D mode over the recording device, its host installed as the
// application so that failures reach its settings and images register with it.
class D3DTest : public ::testing::Test
{
protected:
    D3DTest()
    {
        platform::ddraw::set_library(&ddraw.library());
        platform::d3d::set_library(&d3d.library());
        Zest::SetImageHost(&host);
        host.mWant3D = true;
        Zest::gD3DErrorText.clear();
    }
    ~D3DTest() override
    {
        display.reset();
        Zest::SetImageHost(nullptr);
        platform::d3d::set_library(nullptr);
        platform::ddraw::set_library(nullptr);
    }

    int Open()
    {
        display = std::make_unique<Zest::DDInterface>(&host);
        return display->Init(&host, true);
    }
    Zest::D3DInterface& Renderer() { return *display->mD3DInterface; }
    platform::d3d::Device* Device() { return Renderer().GetDevice(); }

    // A w x h image of the host whose pixel (x, y) is colour(x, y).
    template <class F> std::unique_ptr<Zest::MemoryImage> MakeImage(int w, int h, F colour)
    {
        std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[static_cast<size_t>(y) * w + x] = colour(x, y);
        auto image = std::make_unique<Zest::MemoryImage>(&host);
        image->SetBits(bits.data(), w, h);
        return image;
    }
    std::unique_ptr<Zest::MemoryImage> MakeImage(int w, int h, uint32_t colour = 0xFF336699)
    {
        return MakeImage(w, h, [colour](int, int) { return colour; });
    }

    platform::ddraw::FakeDirectDraw ddraw;
    platform::d3d::RecordingDirect3D d3d;
    Zest::DisplayHost host;
    std::unique_ptr<Zest::DDInterface> display;
};

inline Zest::TextureTiles* RecordOf(const Zest::MemoryImage& image)
{
    return static_cast<Zest::TextureTiles*>(image.mD3DData);
}
