#include "platform/system/Thread.h"
#include "tavok/diag/CrashFilter.h"
#include "zest/app/ZestAppBase.h"
#include "zest/raster/RasterDrawTable.h"

#include <cstdio>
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
        registryKey = "Tavolabs07\\Sunvaletide";
        title = L"Sunvaletide";
        productVersion = "1.76";
        width = 800;
        height = 600;
    }

    bool MainLoopStep(bool* updated) override
    {
        const bool goOn = ZestAppBase::MainLoopStep(updated);
        if (!*updated && loopPhase == 3 && pendingMs + 1 < frameTimeMs / updateMultiplier)
            platform::sleep_ms(1);
        return goOn;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // A fatal fault writes its call stack to the log before the process ends.
    tavok::install_crash_filter();
    Zest::ZestAppBase::SetProcessArguments(argc, argv);
    try
    {
        SunvaleShell app;
        // Before anything is drawn: the rasterizer's table is read without a lock afterwards.
        Zest::RasterInitDrawTable();
        app.Init();
        app.ReportTimingStats();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "Sunvaletide: unhandled exception: %s\n", e.what());
        return 1;
    }
    return 0;
}
