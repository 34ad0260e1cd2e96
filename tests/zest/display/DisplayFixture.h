#pragma once

#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/ddraw/MemorySurface.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A display over the scripted device, with a host that records what the display tells it.
class RecordingHost : public Zest::DisplayHost
{
public:
    void OutputDebug(const std::wstring& line) override { lines.push_back(line); }
    void SetClientScreenRect(platform::ddraw::WindowHandle, const Zest::Rect& rect) override { moved = rect; }
    Zest::Rect GetClientScreenRect(platform::ddraw::WindowHandle) const override
    {
        return Zest::Rect(clientX, clientY, mWidth, mHeight);
    }

    std::vector<std::wstring> lines;
    Zest::Rect moved;
    int clientX = 0; // where the window's client area lies on the screen
    int clientY = 0;
};

class DisplayTest : public ::testing::Test
{
protected:
    DisplayTest() { platform::ddraw::set_library(&fake.library()); }
    ~DisplayTest() override
    {
        display.reset();
        platform::ddraw::set_library(nullptr);
    }

    // Makes the display (after the fake is scripted) and initialises it.
    int Init(const platform::ddraw::PixelFormat& format = platform::ddraw::PixelFormat::rgb888(),
             bool windowed = true)
    {
        fake.core().display_format = format;
        display = std::make_unique<Zest::DDInterface>(&host);
        return display->Init(nullptr, windowed);
    }

    platform::ddraw::MemorySurface& Primary()
    {
        return static_cast<platform::ddraw::MemorySurface&>(*display->mPrimary);
    }
    platform::ddraw::MemorySurface& SurfaceOf(Zest::DDImage& image)
    {
        return static_cast<platform::ddraw::MemorySurface&>(*image.mSurface);
    }

    platform::ddraw::FakeDirectDraw fake;
    RecordingHost host;
    std::unique_ptr<Zest::DDInterface> display;
};
