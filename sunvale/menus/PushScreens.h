#pragma once

#include "sunvale/menus/BugsLoadingScreen.h"
#include "sunvale/menus/ScreenHolder.h"

#include <set>
#include <string>

namespace tavok::screens
{
class Screen;
} // namespace tavok::screens

namespace tavok::sunvale
{

class GameSession;
class LS;

// The screens that live across pushes, each kept by its process-wide holder until it leaves the
// stack or the program ends.
ScreenHolder<LS>& loading_screen_holder();
ScreenHolder<BugsLoadingScreen>& bugs_loading_screen_holder();
ScreenHolder<screens::Screen>& main_menu_holder();

// Build the screen, keep it in its holder and push it on the application's stack.
void push_loading_screen(GameSession& session);
void push_main_menu(GameSession& session);
// Modal, over the game, which waits while the flag is set.
void push_bugs_loading_screen(GameSession& session, const std::set<std::string>& kinds, PestPreparer prepare);

// At exit.
void release_loading_screen();
void release_bugs_loading_screen();
void release_main_menu();

// From the push of a bug loading screen until it ends: the farm stands still meanwhile.
bool bugs_loading_active();
void set_bugs_loading_active(bool active);

} // namespace tavok::sunvale
