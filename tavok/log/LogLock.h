#pragma once

#include <mutex>

namespace tavok
{

// The process log's lock. Taken for short operations only (making a line, changing and testing
// thresholds); never held while waiting for a log buffer's lock, so the two cannot deadlock.
std::recursive_mutex& log_lock();

} // namespace tavok
