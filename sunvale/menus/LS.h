#pragma once

#include "sunvale/menus/LoadingProgressScreen.h"

namespace tavok::sunvale
{

// The start-up loading screen: its worker loads resource group "Common" on the engine's
// resource manager; when all is in and the bar is full it hands over to the main menu.
class LS : public LoadingProgressScreen
{
public:
    explicit LS(GameSession& session);

    // Lets its holder go once the stack is done with it.
    void on_leave() override;

protected:
    void finish() override;
};

} // namespace tavok::sunvale
