#pragma once

#include "platform/window/WindowSystem.h"

#include <string>

namespace Zest
{

// What the main window is made from.
struct MainWindowRequest
{
    std::string title;
    int width = 640;
    int height = 480;
    bool maximizeBox = false;
    bool windowed = true;
    // The window's last place on the desktop; -1 centres it.
    int preferredX = -1;
    int preferredY = -1;
};

// Makes the main window: a windowed one placed where it was last, kept inside the work area,
// or centred; otherwise a full-screen one.
class MainWindowFactory
{
public:
    explicit MainWindowFactory(platform::WindowSystem& windows) : windows_(windows) {}

    // The new window, 0 when the window system made none.
    platform::WindowHandle Create(const MainWindowRequest& request) const;

private:
    platform::WindowHandle CreateWindowed(platform::WindowDesc desc, const MainWindowRequest& request) const;

    platform::WindowSystem& windows_;
};

} // namespace Zest
