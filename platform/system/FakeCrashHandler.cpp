/*
 * Keeps the first installed callbacks and runs them directly on the calling thread.
 */
#include "platform/system/FakeCrashHandler.h"

namespace platform
{

bool FakeCrashHandler::install(CrashCallback on_crash, TimeoutCallback on_timeout, int timeout_ms)
{
    // Refused attempts count too.
    ++installations_;
    // An installation with a null crash callback does not block the next one.
    if (on_crash_ != nullptr)
        return false;
    on_crash_ = on_crash;
    on_timeout_ = on_timeout;
    timeout_ms_ = timeout_ms;
    return true;
}

bool FakeCrashHandler::crash(const CrashReport& report) const
{
    if (on_crash_ == nullptr)
        return false;
    on_crash_(report);
    return true;
}

bool FakeCrashHandler::time_out() const
{
    if (on_timeout_ == nullptr)
        return false;
    on_timeout_(timeout_ms_);
    return true;
}

} // namespace platform
