#pragma once

namespace platform
{
struct CrashReport;
}

namespace tavok
{

// The longest a crash report may take before it is cut off.
constexpr int crash_report_timeout_ms = 5000;

// Makes every fatal fault of the process write its call stack into the process log before the
// process ends as the fault would have ended it. The first installation holds; false after.
bool install_crash_filter();

// Writes the crash's call stack into the process log stream directly, past every channel
// filter and the log's lock, so that it lands also when the crashed thread held the lock.
void crash_filter(const platform::CrashReport& report);

} // namespace tavok
