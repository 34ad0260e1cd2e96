#include "tavok/diag/CrashFilter.h"

#include "platform/system/CrashHandler.h"
#include "tavok/diag/CallStack.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"

#include <atomic>
#include <ostream>

namespace tavok
{
namespace
{
// Taken at installation, so that the crash path never waits for the log's lock.
std::atomic<std::ostream*> g_log{nullptr};

void write_timeout(int timeout_ms)
{
    if (std::ostream* log = g_log.load())
        *log << std::endl << "CallStack - log timeout error ( " << timeout_ms << " ms )" << std::endl;
}
} // namespace

bool install_crash_filter()
{
    // The report must not allocate: the log's buffers and its file are made ready now.
    LogStream* log = global_log();
    log->buffer().reserve();
    g_log.store(log);
    return platform::crash_handler().install(&crash_filter, &write_timeout, crash_report_timeout_ms);
}

void crash_filter(const platform::CrashReport& report)
{
    std::ostream* log = g_log.load();
    if (log == nullptr)
        log = global_log();
    // The call stack in the log is the whole record of a crash: no dump file is written, as this
    // platform has no debug-help library to write one (a core file is the system's to keep).
    CallStack(report).write(*log);
}

} // namespace tavok
