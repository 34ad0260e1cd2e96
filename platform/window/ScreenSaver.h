#pragma once

#include <cstdint>
#include <optional>

namespace platform
{

// The desktop's screen-saver setting.
struct ScreenSaverSettings
{
    // Seconds without input before the screen saver starts.
    int timeout_seconds = 0;
    bool enabled = false;
};

// The desktop's screen saver as a windowed program sees it: its timeout, the time since the last
// input anywhere on the desktop, whether it runs, and whether the program holds it off. One
// implementation asks the X server SDL shows its windows on; the fake is scripted by tests.
class ScreenSaver
{
public:
    virtual ~ScreenSaver() = default;

    // Nothing when the desktop cannot tell (no X server, as headless).
    virtual std::optional<ScreenSaverSettings> settings() = 0;
    // Milliseconds since the last keyboard or mouse input on the desktop; nothing when the
    // desktop cannot tell.
    virtual std::optional<uint32_t> idle_ms() = 0;
    // The screen saver is showing now.
    virtual bool running() = 0;
    // Lets the screen saver start while the program runs, or holds it off.
    virtual void allow(bool allowed) = 0;
};

} // namespace platform
