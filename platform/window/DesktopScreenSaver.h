#pragma once

#include "platform/window/ScreenSaver.h"

#include <memory>

namespace platform
{

// The screen saver of the X server SDL shows its windows on, asked on a connection of its own:
// the core screen-saver setting for the timeout, the screen-saver extension for the idle time
// and state. Where SDL runs on anything but X11 (the dummy driver of headless runs, Wayland),
// the desktop cannot tell. The permission goes through SDL, which otherwise holds the screen
// saver off for as long as it shows windows. Main thread only.
class DesktopScreenSaver final : public ScreenSaver
{
public:
    DesktopScreenSaver();
    ~DesktopScreenSaver() override;
    DesktopScreenSaver(const DesktopScreenSaver&) = delete;
    DesktopScreenSaver& operator=(const DesktopScreenSaver&) = delete;

    std::optional<ScreenSaverSettings> settings() override;
    std::optional<uint32_t> idle_ms() override;
    bool running() override;
    void allow(bool allowed) override;

private:
    struct Connection;
    // Opened on first need once SDL's video runs on X11; null when it cannot be.
    Connection* connection();

    std::unique_ptr<Connection> connection_;
    bool tried_ = false;
};

} // namespace platform
