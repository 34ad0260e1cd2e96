#pragma once

#include "tavok/log/LogChannel.h"

#include <string>

namespace tavok::lumo
{

// "ScreenSystem": the screen stack's channel.
extern LogChannel screen_system_log;
// Writes a line of the screen system's channel out at once, not when the buffer fills: scripted
// runs read these lines (a screen on top, a balloon shown) before their next step.
void write_screen_line_now(const std::string& text);
// "LumoWrapper.MessageEntry": the window messages the engine takes over from the framework.
extern LogChannel message_entry_log;

} // namespace tavok::lumo
