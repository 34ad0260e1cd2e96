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

class CursorCtrl;
class CursorManager;

// The game's screen stack: the engine's, with the cursor control above every screen while the
// drawn cursor is on, and the system cursor hidden while the pointer is inside the window.
class FarmScreenSystem : public lumo::ScreenSystem
{
public:
    FarmScreenSystem(Zest::ZestAppBase& app, lumo::ResourceManager& resources, CursorManager& cursors);
    // Destroys the screens still kept while the stack is whole, and takes the cursor control out.
    ~FarmScreenSystem() override;

    // Both put the cursor control back on top.
    void on_push_screen(screens::Screen* screen) override;
    void on_push_modal_screen(screens::Screen* screen) override;
    // Releases the screens kept below first: the queued commands are done by then.
    void on_calculate() override;

    // Sizes the cursor control to the window and puts it last in the widget root while the
    // drawn cursor is on; takes it out otherwise.
    void reattach_cursor();
    CursorCtrl& cursor_control() const { return *cursor_control_; }

    // A screen that lets go of itself while the stack moves it (from its on_leave) is kept until
    // the stack has carried out its queued commands, so that it is not destroyed under them.
    void keep_until_commands_done(std::shared_ptr<screens::Screen> screen);
    void release_kept_screens();

private:
    std::vector<std::shared_ptr<screens::Screen>> kept_;
    Zest::ZestAppBase& app_;
    CursorManager& cursors_;
    std::unique_ptr<CursorCtrl> cursor_control_;
};

} // namespace tavok::sunvale
