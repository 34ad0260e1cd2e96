/*
 * Defines two log channels and a line writer that flushes straight away.
 */
#include "lumo/log/EngineChannels.h"

#include "tavok/log/LogStream.h"

#include <mutex>

namespace tavok::lumo
{

LogChannel screen_system_log("ScreenSystem", log_info_bit);
LogChannel message_entry_log("LumoWrapper.MessageEntry", log_info_bit);

void write_screen_line_now(const std::string& text)
{
    screen_system_log.line() << text;
    if (LogStream* stream = screen_system_log.stream())
    {
        // Holding the buffer's lock keeps other threads that take it from writing during the
        // flush.
        const std::lock_guard<std::recursive_mutex> lock(stream->buffer().lock());
        stream->flush();
    }
}

} // namespace tavok::lumo
