#include "lumo/config/GlobalConfig.h"
#include "lumo/resource/ResourceManager.h"
#include "tavok/diag/CrashFilter.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/diag/Profiler.h"
#include "tavok/error/ReportError.h"
#include "zest/app/ZestAppBase.h"
#include "zest/raster/RasterDrawTable.h"

#include <exception>

namespace
{

// The application shell of the game until its own application class exists: the base
// application with the game's names, resting between due updates instead of spinning.
class SunvaleShell final : public Zest::ZestAppBase
{
public:
    SunvaleShell()
    {
        companyName = "Tavolabs07";
        productName = "Sunvaletide";
        appSettings.key = "Tavolabs07\\Sunvaletide";
        title = L"Sunvaletide";
        productVersion = "1.76";
        width = 800;
        height = 600;
    }

    bool MainLoopStep(bool* updated) override
    {
        const bool goOn = ZestAppBase::MainLoopStep(updated);
        if (!*updated)
            RestUntilDue();
        return goOn;
    }
};

int Run()
{
    // The first scope of the run: it also measures the profiler's own cost.
    tavok::ProfileScope mainScope("MainThread", true);
    try
    {
        SunvaleShell app;
        // The engine's resource manager takes the framework's place before any manifest is read.
        tavok::lumo::install_resource_manager(app);
        // Before anything is drawn: the rasterizer's table is read without a lock afterwards.
        Zest::RasterInitDrawTable();
        app.Init();
        app.ReportTimingStats();
    }
    catch (const std::exception& e)
    {
        tavok::report_exception(e);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A fatal fault writes its call stack to the log before the process ends.
    tavok::install_crash_filter();
    Zest::ZestAppBase::SetProcessArguments(argc, argv);
    const int status = Run();
    if (!tavok::lumo::disable_log())
        tavok::write_profile_report(0);
    return status;
}
