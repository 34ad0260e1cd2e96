#pragma once

#include "lumo/screens/ScreenSystem.h"

#include <memory>
#include <vector>

namespace Zest
{
class ZestAppBase;
} // namespace Zest

namespace tavok::sunvale
{

class CursorManager;

// The game's screen stack: the engine's, feeding the drawn cursor with the pointer position and
// hiding the system cursor while the drawn one is on and the pointer is inside the window.
class FarmScreenSystem : public lumo::ScreenSystem
{
public:
    FarmScreenSystem(Zest::ZestAppBase& app, lumo::ResourceManager& resources, CursorManager& cursors);
    // Destroys the screens still kept while the stack is whole.
    ~FarmScreenSystem() override;

    // Pointer messages move the drawn cursor; every message goes on to the screens.
    void input(uint32_t message, uint32_t wparam, int32_t lparam) override;
    // Releases the screens kept below first: the queued commands are done by then.
    void on_calculate() override;

    // A screen that lets go of itself while the stack moves it (from its on_leave) is kept until
    // the stack has carried out its queued commands, so that it is not destroyed under them.
    void keep_until_commands_done(std::shared_ptr<screens::Screen> screen);
    void release_kept_screens();

private:
    std::vector<std::shared_ptr<screens::Screen>> kept_;
    Zest::ZestAppBase& app_;
    CursorManager& cursors_;
};

} // namespace tavok::sunvale
