#pragma once

#include "lumo/screens/LogoFaderScreen.h"
#include "sunvale/menus/ScreenHolder.h"

namespace tavok::sunvale
{

class GameSession;

// The first screen of a normal start: the publisher's and the developer's logos, then the
// start-up loading screen.
class LogoScreen : public lumo::LogoFaderScreen
{
public:
    explicit LogoScreen(GameSession& session);
    ~LogoScreen() override;

    // Lets its holder go once the stack is done with it.
    void on_leave() override;
};

ScreenHolder<LogoScreen>& logo_screen_holder();
// Builds the logo screen, pushes it and keeps it in its holder.
void push_logo_screen(GameSession& session);
// At exit.
void release_logo_screen();
// The logos are done: the logo screen makes way for the loading screen.
void on_logo_finished(GameSession& session);

} // namespace tavok::sunvale
