#pragma once

#include "platform/window/ScreenSaver.h"

#include <vector>

namespace platform
{

// A screen saver that answers what the test set; it starts as a desktop that cannot tell.
// Every permission asked for is recorded.
class FakeScreenSaver final : public ScreenSaver
{
public:
    std::optional<ScreenSaverSettings> settings() override
    {
        ++settings_reads;
        return desktop;
    }
    std::optional<uint32_t> idle_ms() override { return idle; }
    bool running() override { return showing; }
    void allow(bool allowed) override { permissions.push_back(allowed); }

    std::optional<ScreenSaverSettings> desktop;
    std::optional<uint32_t> idle;
    bool showing = false;
    int settings_reads = 0;
    std::vector<bool> permissions;
};

} // namespace platform
