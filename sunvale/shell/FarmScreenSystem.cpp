/*
 * Keeps the drawn cursor's control on top of the screen stack and switches the system cursor to
 * match. Each push adds the control to the widget root again, since a new screen would otherwise
 * cover it. on_calculate() first frees the kept screens, then lets the engine's stack run, and
 * last compares the pointer with the window to hide or restore the system cursor.
 */
#include "sunvale/shell/FarmScreenSystem.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "platform/window/WindowSystem.h"
#include "sunvale/cursor/CursorManager.h"
#include "sunvale/shell/CursorCtrl.h"
#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

namespace tavok::sunvale
{
FarmScreenSystem::FarmScreenSystem(Zest::ZestAppBase& app, lumo::ResourceManager& resources,
                                   CursorManager& cursors)
    : lumo::ScreenSystem(*app.widgetManager, resources), app_(app), cursors_(cursors),
      cursor_control_(std::make_unique<CursorCtrl>(cursors))
{
}

FarmScreenSystem::~FarmScreenSystem()
{
    release_kept_screens();
    // The root refers to the control's widget, which is destroyed with cursor_control_ after this
    // body, so it has to leave the root first.
    widget_root().RemoveWidget(cursor_control_->impl());
}

void FarmScreenSystem::on_push_screen(screens::Screen* screen)
{
    lumo::ScreenSystem::on_push_screen(screen);
    reattach_cursor();
}

void FarmScreenSystem::on_push_modal_screen(screens::Screen* screen)
{
    lumo::ScreenSystem::on_push_modal_screen(screen);
    reattach_cursor();
}

void FarmScreenSystem::reattach_cursor()
{
    CursorCtrl& control = *cursor_control_;
    control.set_position({0, 0});
    control.set_dimensions({app_.width, app_.height});
    widget_root().RemoveWidget(control.impl());
    control.attached = false;
    if (cursors_.enabled())
    {
        // Added last, so it lies above the controls of every screen pushed so far.
        widget_root().AddWidget(control.impl());
        control.attached = true;
    }
}

void FarmScreenSystem::keep_until_commands_done(std::shared_ptr<screens::Screen> screen)
{
    if (screen)
        kept_.push_back(std::move(screen));
}

void FarmScreenSystem::release_kept_screens()
{
    // A destructor may keep another screen.
    while (!kept_.empty())
    {
        std::vector<std::shared_ptr<screens::Screen>> released;
        // The list is emptied before the screens die, so one kept by a destructor goes into kept_
        // and not into the vector being destroyed; the loop then takes it up.
        released.swap(kept_);
    }
}

void FarmScreenSystem::on_calculate()
{
    release_kept_screens();
    lumo::ScreenSystem::on_calculate();
    bool hide = false;
    if (cursors_.enabled() && app_.mainWindow)
    {
        int x = 0, y = 0;
        // Without a position the system cursor stays as it was.
        if (!app_.Windows().cursor_position(app_.mainWindow, x, y))
            return;
        // The right and bottom edges count as inside.
        const bool inside = x >= 0 && y >= 0 && x <= app_.width && y <= app_.height;
        hide = inside && !lumo::visual_holders_active();
    }
    // Acts only on a change, with systemCursorShown as the memory of the last state.
    if (hide && app_.systemCursorShown)
    {
        app_.Windows().set_cursor(platform::SystemCursor::None);
        app_.systemCursorShown = false;
        // The control is still out of the root when the option was switched on after the last
        // push.
        if (!cursor_control_->attached)
            reattach_cursor();
    }
    else if (!hide && !app_.systemCursorShown)
    {
        app_.ApplyCursor();
    }
}

} // namespace tavok::sunvale
