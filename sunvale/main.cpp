#include "lumo/app/App.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/music/MusicPlayer.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/screens/ScreenSystem.h"
#include "tavok/diag/CrashFilter.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/diag/Profiler.h"
#include "tavok/error/ReportError.h"
#include "tavok/fs/PathManager.h"
#include "tavok/log/LogChannel.h"
#include "zest/raster/RasterDrawTable.h"

#include <cstdint>
#include <exception>
#include <limits>

namespace
{

// The game's application until its own screens exist: the engine application with the game's
// names and an empty screen stack, resting between due updates instead of spinning. With no
// screen to end it, the window stays open until it is closed.
class SunvaleShell final : public tavok::lumo::App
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
        // The user's configuration file lives below the product folder.
        tavok::lumo::PathManager::instance().set_postfix("tavolabs07/sunvaletide");
    }

    bool MainLoopStep(bool* updated) override
    {
        const bool goOn = ZestAppBase::MainLoopStep(updated);
        if (!*updated)
            RestUntilDue();
        return goOn;
    }

    // The music follows every framework update.
    void UpdateOnce() override
    {
        App::UpdateOnce();
        music_player_.update();
    }

    bool screen_system_ready() override { return false; }
    tavok::lumo::ScreenSystem* provide_screen_system() override { return &screens_; }

    tavok::lumo::MusicPlayer& music_player() { return music_player_; }

private:
    tavok::lumo::ScreenSystem screens_;
    tavok::lumo::MusicPlayer music_player_;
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
        if (app.music_player().load_playlist("data/music/menu_list.txt"))
            app.music_player().play();
        // The level file can raise single channels again.
        if (tavok::lumo::disable_log())
            tavok::set_log_thresholds(7, std::numeric_limits<int32_t>::min() + 1);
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
