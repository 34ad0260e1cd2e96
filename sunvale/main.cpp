#include "sunvale/shell/GameMain.h"
#include "tavok/diag/CrashFilter.h"
#include "tavok/error/ReportError.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"
#include "zest/app/ZestAppBase.h"

#include <exception>

int main(int argc, char** argv)
{
    // The log file stays as it is until this copy holds the instance lock: another copy may be
    // writing it, and the previous one may hold the last run's crash stack.
    tavok::global_log()->buffer().hold_file();
    // A fatal fault writes its call stack to the log before the process ends.
    tavok::install_crash_filter();
    Zest::ZestAppBase::SetProcessArguments(argc, argv);
    try
    {
        return tavok::sunvale::game_main(SUNVALE_INSTALLED_DATA);
    }
    catch (const std::exception& error)
    {
        // A start-up that cannot go on (a data file missing or damaged) names its fault.
        tavok::sunvale::report_fatal_fault(error);
        return 1;
    }
}
