#include "lumo/log/EngineChannels.h"

namespace tavok::lumo
{

LogChannel screen_system_log("ScreenSystem", log_info_bit);
LogChannel message_entry_log("LumoWrapper.MessageEntry", log_info_bit);

} // namespace tavok::lumo
