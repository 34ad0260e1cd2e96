#pragma once

#include "platform/ddraw/DirectDraw.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ddraw
{

class MemorySurface;

// A window that shows the device's primary surface through a streaming texture in the
// primary's own pixel format. Its handle is what the device's cooperative level and
// clippers take.
class SdlWindow
{
public:
    // Opens a window with a client area of width × height; throws std::runtime_error with
    // SDL's reason when the video system or the window cannot be made.
    SdlWindow(const std::string& title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    WindowHandle handle() { return this; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The name of the video driver in use ("x11", "dummy" ...).
    std::string driver() const;

    // Uploads the top-left client-sized part of the primary and presents it.
    void show(const MemorySurface& primary);
    // What the window shows now, as 0xFFRRGGBB rows of width(); empty before the first show.
    std::vector<uint32_t> read_back();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_;
    int height_;
};

} // namespace platform::ddraw
