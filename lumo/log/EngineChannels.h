#pragma once

#include "tavok/log/LogChannel.h"

namespace tavok::lumo
{

// "ScreenSystem": the screen stack's channel.
extern LogChannel screen_system_log;
// "LumoWrapper.MessageEntry": the window messages the engine takes over from the framework.
extern LogChannel message_entry_log;

} // namespace tavok::lumo
