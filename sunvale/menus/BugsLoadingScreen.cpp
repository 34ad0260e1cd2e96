/*
 * Shows a loading screen while a worker prepares the pests for the coming day. The constructor
 * sets up the picture and starts the worker, which reports progress and any failure through its
 * LoadingWork. finish takes the screen off the stack, and on_leave lets its holder release it.
 */
#include "sunvale/menus/BugsLoadingScreen.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/PushScreens.h"

#include <memory>

namespace tavok::sunvale
{

namespace
{

// The bar starts a third full: the farm is already loaded.
constexpr float start_progress = 0.33f;

void prepare_pests(const std::set<std::string>& kinds, const PestPreparer& prepare, ResourceManager& cache,
                   LoadingWork& work)
{
    size_t done = 0;
    // The set holds each kind once, so with four kinds the progress goes 0.25, 0.5, 0.75, 1. The
    // first kind that fails ends the work.
    for (const std::string& kind : kinds)
    {
        try
        {
            prepare(kind, cache);
        }
        catch (const std::exception& error)
        {
            work.set_progress(1.0f);
            work.fail("Can't prepare the pest \"" + kind + "\": " + error.what());
            return;
        }
        work.set_progress(static_cast<float>(++done) / static_cast<float>(kinds.size()));
        // A stop is noticed only between kinds, so it waits for the preparation in hand to end.
        if (work.stop_requested())
            return;
    }
    // No kinds at all is done as well.
    work.set_progress(1.0f);
}

} // namespace

BugsLoadingScreen::BugsLoadingScreen(GameSession& session, std::set<std::string> kinds, PestPreparer prepare)
    : LoadingProgressScreen(session, Style{5.0f, start_progress, true,
                                           SourceLocation{".\\BugsLoadingScreen.cpp", 232,
                                                          "tavok::sunvale::BugsLoadingScreen::on_calculate"}})
{
    std::shared_ptr<ResourceManager> cache = ResourceManager::instance_ptr();
    if (const std::string kind = choose_pest_kind(); !kind.empty())
        set_up_pest(kind, lumo::skin()->get_image("data/bugs/" + kind + "/move/right"));
    cache->unload_group("loading");

    // The worker can run on after the constructor returns, so the lambda owns the kinds and the
    // preparer and shares ownership of the cache.
    worker().start([cache, kinds = std::move(kinds), prepare = std::move(prepare)](LoadingWork& work)
                   { prepare_pests(kinds, prepare, *cache, work); });
}

void BugsLoadingScreen::on_leave()
{
    LoadingProgressScreen::on_leave();
    bugs_loading_screen_holder().release_after_pop(*this);
}

// The flag is cleared only after the screen has been popped.
void BugsLoadingScreen::finish()
{
    screen_system().pop_screen();
    set_bugs_loading_active(false);
}

} // namespace tavok::sunvale
