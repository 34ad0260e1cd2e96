#pragma once

#include "sunvale/menus/LoadingProgressScreen.h"

#include <functional>
#include <set>
#include <string>

namespace tavok::sunvale
{

class ResourceManager;

// Prepares one pest of a kind (its settings and its animation images, into the game's image
// cache); throws when it cannot.
using PestPreparer = std::function<void(const std::string& kind, ResourceManager& cache)>;

// The loading screen over the game before a day with pests not seen yet: its worker prepares
// one pest of each kind, and the game waits while the screen is up.
class BugsLoadingScreen : public LoadingProgressScreen
{
public:
    BugsLoadingScreen(GameSession& session, std::set<std::string> kinds, PestPreparer prepare);

    void on_leave() override;

protected:
    void finish() override;
};

} // namespace tavok::sunvale
