#pragma once

#include "platform/window/Message.h"

#include <cstdint>

namespace platform
{
class WindowSystem;
}

namespace Zest
{

// The window procedure's first stop in screen-saver mode: the window closes on user activity
// (a key, a button, a deactivation, a fourth pointer move), and the system commands that would
// switch away are swallowed.
class ScreenSaverFilter
{
public:
    // The pointer moves ignored before a move closes the screen saver.
    static constexpr int kIgnoredMoves = 3;
    // After a monitor power command the waking display sends moves and activations.
    static constexpr uint32_t kWakeQuietMs = 1000;

    // True when the message was handled and result is to be returned at once.
    bool Filter(const platform::Message& message, int32_t* result, platform::WindowHandle mainWindow,
                platform::WindowSystem& windows, uint32_t now);

    bool closing = false;
    bool started = false;
    int lastX = 0;
    int lastY = 0;
    int moveCount = 0;
    // When the last monitor power command arrived; set by the window procedure.
    uint32_t monitorPowerTick = 0;
    bool monitorPowerSeen = false;

private:
    // Closes on activity meant for the main window; never handled.
    bool CloseCheck(const platform::Message& message, platform::WindowHandle mainWindow,
                    platform::WindowSystem& windows, uint32_t now);
};

} // namespace Zest
