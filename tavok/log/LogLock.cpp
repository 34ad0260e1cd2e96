/*
 * Creates one recursive mutex on first use, so initializers of globals can take it.
 */
#include "tavok/log/LogLock.h"

namespace tavok
{

std::recursive_mutex& log_lock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace tavok
