#include "sunvale/shell/FarmScreenSystem.h"

#include "lumo/editor/LumoVisualHoldersManager.h"
#include "platform/window/MessageIds.h"
#include "platform/window/WindowSystem.h"
#include "sunvale/cursor/CursorManager.h"
#include "zest/app/ZestAppBase.h"

namespace tavok::sunvale
{
namespace
{

bool is_pointer_message(uint32_t message)
{
    using namespace platform::msg;
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

} // namespace

FarmScreenSystem::FarmScreenSystem(Zest::ZestAppBase& app, lumo::ResourceManager& resources,
                                   CursorManager& cursors)
    : lumo::ScreenSystem(*app.widgetManager, resources), app_(app), cursors_(cursors)
{
}

FarmScreenSystem::~FarmScreenSystem()
{
    release_kept_screens();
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
        released.swap(kept_);
    }
}

void FarmScreenSystem::input(uint32_t message, uint32_t wparam, int32_t lparam)
{
    if (is_pointer_message(message))
        cursors_.set_position(math::Point2<int>(static_cast<int16_t>(lparam & 0xFFFF),
                                                static_cast<int16_t>((lparam >> 16) & 0xFFFF)));
    lumo::ScreenSystem::input(message, wparam, lparam);
}

void FarmScreenSystem::on_calculate()
{
    release_kept_screens();
    lumo::ScreenSystem::on_calculate();
    bool hide = false;
    if (cursors_.enabled() && app_.mainWindow)
    {
        int x = 0, y = 0;
        if (!app_.Windows().cursor_position(app_.mainWindow, x, y))
            return;
        // The right and bottom edges count as inside.
        const bool inside = x >= 0 && y >= 0 && x <= app_.width && y <= app_.height;
        hide = inside && !lumo::visual_holders_active();
    }
    if (hide && app_.systemCursorShown)
    {
        app_.Windows().set_cursor(platform::SystemCursor::None);
        app_.systemCursorShown = false;
    }
    else if (!hide && !app_.systemCursorShown)
    {
        app_.ApplyCursor();
    }
}

} // namespace tavok::sunvale
