/*
 * Sleeps through the standard library and numbers threads from a shared atomic counter.
 */
#include "platform/system/Thread.h"

#include <atomic>
#include <chrono>

namespace platform
{

void sleep_ms(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint32_t current_thread_id()
{
    static std::atomic<uint32_t> next{1};
    // Runs once per thread, at its first call: the first thread to ask gets 1, the next 2.
    thread_local const uint32_t id = next.fetch_add(1);
    return id;
}

} // namespace platform
