#pragma once

#include "platform/system/CrashHandler.h"

namespace platform
{

// Records the installation; a test reports a crash by hand.
class FakeCrashHandler final : public CrashHandler
{
public:
    bool install(CrashCallback on_crash, TimeoutCallback on_timeout, int timeout_ms) override;

    // Runs the installed crash callback with the report; false when none is installed.
    bool crash(const CrashReport& report) const;
    // Runs the installed time-out callback; false when none is installed.
    bool time_out() const;

    int installations() const { return installations_; }
    int timeout_ms() const { return timeout_ms_; }

private:
    CrashCallback on_crash_ = nullptr;
    TimeoutCallback on_timeout_ = nullptr;
    int timeout_ms_ = 0;
    int installations_ = 0;
};

} // namespace platform
