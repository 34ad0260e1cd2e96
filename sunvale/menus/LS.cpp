#include "sunvale/menus/LS.h"

#include "lumo/resource/ResourceManager.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/PushScreens.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/diag/ProfileScope.h"

#include <exception>
#include <memory>

namespace tavok::sunvale
{

namespace
{

const char* const loaded_group = "Common";

// Loads the group one resource at a time until it is complete or the screen asks to stop; an
// empty group is complete at once.
void load_common(lumo::ResourceManager& resources, LoadingWork& work)
{
    ProfileScope scope("LoadingSceen.LoadingThread");
    try
    {
        resources.start_loading(loaded_group);
        while (!work.stop_requested())
        {
            {
                ProfileScope sleep("Sleep");
                platform::sleep_ms(1);
            }
            bool more = false;
            {
                ProfileScope load("load_next");
                more = resources.load_next();
            }
            // The call after the last resource marks the group loaded.
            if (!more)
            {
                work.set_progress(1.0f);
                break;
            }
            work.set_progress(resources.loaded_fraction());
        }
    }
    catch (const std::exception& error)
    {
        // The manager's text names the file that failed.
        const std::string text = resources.GetErrorText();
        work.fail(text.empty() ? error.what() : text);
    }
}

} // namespace

LS::LS(GameSession& session)
    : LoadingProgressScreen(
          session, Style{8.0f, 0.0f, false,
                         SourceLocation{".\\LoadingScreen.cpp", 227, "tavok::sunvale::LS::on_calculate"}})
{
    ResourceManager& cache = *ResourceManager::instance();
    if (const std::string kind = choose_pest_kind(); !kind.empty())
        if (Zest::Image* image = cache.get_image("loading", "data/bugs/" + kind + "/move/right"))
            // The cache keeps the picture while its group "loading" stays.
            set_up_pest(kind, std::shared_ptr<Zest::Image>(std::shared_ptr<Zest::Image>(), image));
    cache.unload_group("Loading");

    auto& resources = static_cast<lumo::ResourceManager&>(*session.app()->resourceManager);
    worker().start([&resources](LoadingWork& work) { load_common(resources, work); });
}

void LS::on_leave()
{
    LoadingProgressScreen::on_leave();
    loading_screen_holder().release_after_pop(*this);
}

void LS::finish()
{
    screen_system().pop_screen();
    push_main_menu(session());
    session().app()->apply_custom_cursor();
}

} // namespace tavok::sunvale
