/*
 * Builds the loading screen, the main menu and the bug loading screen and keeps them alive while
 * they are shown. A push creates the screen, gives it to its holder and only then hands the stack
 * a raw pointer, so the holder's share must last as long as the stack uses the screen. The holders
 * are function-local statics, built on first use.
 */
#include "sunvale/menus/PushScreens.h"

#include "sunvale/menus/LS.h"
#include "sunvale/menus/MainMenuScreen.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"

#include <memory>

namespace tavok::sunvale
{

namespace
{
bool bugs_loading = false;
} // namespace

ScreenHolder<LS>& loading_screen_holder()
{
    static ScreenHolder<LS> holder;
    return holder;
}

ScreenHolder<BugsLoadingScreen>& bugs_loading_screen_holder()
{
    static ScreenHolder<BugsLoadingScreen> holder;
    return holder;
}

ScreenHolder<screens::Screen>& main_menu_holder()
{
    static ScreenHolder<screens::Screen> holder;
    return holder;
}

void push_loading_screen(GameSession& session)
{
    auto screen = std::make_shared<LS>(session);
    // Replaces whatever the holder kept before, so a second push drops the holder's share of the
    // earlier screen.
    loading_screen_holder().hold(screen);
    session.app()->screen_system().push_screen(screen.get());
}

void push_main_menu(GameSession& session)
{
    auto screen = std::make_shared<MainMenuScreen>(session);
    main_menu_holder().hold(screen);
    session.app()->screen_system().push_screen(screen.get());
}

void push_bugs_loading_screen(GameSession& session, const std::set<std::string>& kinds, PestPreparer prepare)
{
    auto screen = std::make_shared<BugsLoadingScreen>(session, kinds, std::move(prepare));
    bugs_loading_screen_holder().hold(screen);
    session.app()->screen_system().push_modal_screen(screen.get());
    set_bugs_loading_active(true);
}

void release_loading_screen()
{
    loading_screen_holder().release();
}

void release_bugs_loading_screen()
{
    // Leaves the bugs_loading flag as it is; lowering it takes a separate call to
    // set_bugs_loading_active(false).
    bugs_loading_screen_holder().release();
}

void release_main_menu()
{
    main_menu_holder().release();
}

bool bugs_loading_active()
{
    return bugs_loading;
}

void set_bugs_loading_active(bool active)
{
    bugs_loading = active;
}

} // namespace tavok::sunvale
