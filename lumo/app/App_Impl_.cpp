#include "lumo/app/App_Impl_.h"

#include "lumo/app/App.h"
#include "lumo/app/ConfigPathNames.h"
#include "lumo/editor/PropertyWindow.h"
#include "lumo/screens/ScreenSystem.h"
#include "platform/system/Thread.h"
#include "platform/window/MessageIds.h"
#include "platform/window/WindowSystem.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/fs/Folders.h"
#include "tavok/fs/PathManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace tavok::lumo
{

using namespace platform::msg;

namespace
{
// An application inactive for longer than this rests a little in every iteration.
constexpr uint64_t inactive_rest_after_ms = 5000;
constexpr uint32_t inactive_rest_ms = 10;
constexpr uint64_t most_steps_per_tick = 5;

// Input the screens receive through the queue: mouse, wheel, key and character messages, the
// mouse over the frame, and messages the application defines itself.
bool is_queued_input(uint32_t message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MOUSELAST) ||
           (message >= WM_KEYDOWN && message <= 0x108) || message == WM_NCMOUSEMOVE ||
           message >= WM_APP_FIRST;
}

// A step length that a hand-edited file cannot turn into nonsense: at least 1 ms, and no value
// (negative, not a number, too large) whose conversion would be undefined.
uint64_t step_milliseconds(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0 + 0.5;
    if (!(ms >= 1.0))
        return 1;
    return static_cast<uint64_t>(std::min(ms, 4294967295.0));
}
} // namespace

App_Impl_::App_Impl_(App& owner) : app(owner)
{
    clock.expire_now(0);
    inactive_timer.expire_now(0);
    inactive_timer.pause();
    set_property_manager_registry(&property_managers);
}

App_Impl_::~App_Impl_()
{
    property_managers.remove_manager(common_property_manager_id);
    property_managers.remove_manager(lang_property_manager_id);
    if (property_manager_registry() == &property_managers)
        set_property_manager_registry(nullptr);
    if (LumoVisualHoldersManager::instance() == &visual_holders)
        LumoVisualHoldersManager::set_instance(nullptr);
}

bool App_Impl_::read_configuration()
{
    // Worked out at start-up, once the game has named its product folder.
    if (config_paths.app_file.empty())
        config_paths =
            lumo::config_paths(get_module_file_name(), config_name, PathManager::instance().user_file(""));
    const bool app_file_incomplete = lumo::read_configuration(config_paths, &damaged_config_files);
    calculation_period = step_milliseconds(app_dt());
    return app_file_incomplete;
}

void App_Impl_::tick()
{
    ProfileScope scope("App_Impl_::tick()");
    frame_meter.tick_done();
    frame_meter.restart_frame();

    // A demo steps with the framework's updates instead (demo_update).
    if (!in_demo())
    {
        const uint64_t now = clock.elapsed_ms();
        const uint64_t delta = now - last_time;
        // Until a whole step has passed the time keeps counting from the old reading.
        if (accumulator + delta >= calculation_period)
        {
            accumulator += std::min(delta, most_steps_per_tick * calculation_period);
            last_time = now;
        }
        run_due_steps();
    }

    if (app.screen_system_ready())
        app.Shutdown();
}

void App_Impl_::demo_update(uint64_t update_ms)
{
    accumulator += update_ms;
    run_due_steps();
}

bool App_Impl_::in_demo() const
{
    return app.recording || app.playing;
}

void App_Impl_::run_due_steps()
{
    if (accumulator < calculation_period)
        return;
    // Every step starts from the default floating-point state, and what a step changed there
    // does not stay behind for the drawing that follows.
    std::fenv_t outside;
    std::fegetenv(&outside);
    while (accumulator >= calculation_period)
    {
        std::fesetenv(FE_DFL_ENV);
        accumulator -= calculation_period;
        dispatch_queued_input();
        if (screen_system)
            screen_system->calculate();
    }
    std::fesetenv(&outside);
}

void App_Impl_::queue_input(uint32_t message, uint32_t wparam, int32_t lparam)
{
    if (screen_system && !visual_holders_active())
        queued_messages.emplace_back(static_cast<int32_t>(message), wparam, lparam);
}

void App_Impl_::dispatch_queued_input()
{
    std::list<WindowMessage> messages;
    messages.swap(queued_messages);
    if (!screen_system)
        return;
    for (const WindowMessage& m : messages)
        screen_system->input(static_cast<uint32_t>(m.message()), m.wparam(), m.lparam());
}

int32_t App_Impl_::wnd_proc(const platform::Message& m)
{
    const auto previous = [this](const platform::Message& message)
    { return previous_wnd_proc ? previous_wnd_proc(message) : app.WindowProc(message); };
    // The engine hooks the main window only.
    if (m.window != app.mainWindow)
        return previous(m);
    if (m.message == WM_CLOSE && m.wparam == 0 && !app.can_close())
        return 0;
    const int32_t result = previous(m);

    if (m.message == WM_MOUSEMOVE || m.message == WM_MOUSELEAVE)
    {
        const int hover_ms = mouse_hover_time();
        app.Windows().track_mouse(app.mainWindow, TME_HOVER | TME_LEAVE,
                                  hover_ms < 0 ? HOVER_DEFAULT : static_cast<uint32_t>(hover_ms));
    }
    // In a demo the screens take the input the demo carries (queue_input), so that a replay
    // gives them what the recording did; the game's own messages still come this way.
    const bool demo = in_demo();
    if (m.message == WM_MOUSEHOVER && screen_system && !visual_holders_active() && !demo)
        screen_system->input(m.message, m.wparam, m.lparam);
    if (m.message == WM_KEYDOWN)
        handle_developer_keys(m);
    // Asked again: the keys above may have switched the editor.
    if (is_queued_input(m.message) && (!demo || m.message >= WM_APP_FIRST))
        queue_input(m.message, m.wparam, m.lparam);
    return result;
}

void App_Impl_::handle_developer_keys(const platform::Message& m)
{
    // The property tools exist only when the configuration turns them on: a player's run never
    // reaches them (nor the property files that hiding the window writes).
    if (!LumoVisualHoldersManager::instance())
        return;
    if (m.wparam == static_cast<uint32_t>(VK_F9))
    {
        PropertyWindow& window = PropertyWindow::instance();
        if (!window.is_shown())
        {
            window.show();
            return;
        }
        window.hide();
        for (LumoPropertyManager* manager : {common_property_manager(), lang_property_manager()})
            if (manager)
                manager->save_if_modified();
    }
    else if (m.wparam == 'H' && app.router.ctrlDown)
    {
        if (LumoVisualHoldersManager* editor = LumoVisualHoldersManager::instance())
        {
            if (editor->is_active())
                editor->deactivate();
            else
                editor->activate();
        }
    }
}

void App_Impl_::note_activity(bool active)
{
    if (!active && inactive_timer.is_paused())
    {
        inactive_timer.expire_now(0);
        inactive_timer.resume();
    }
    else if (active && !inactive_timer.is_paused())
        inactive_timer.pause();
    if (!active && inactive_timer.elapsed_ms() > inactive_rest_after_ms)
        platform::sleep_ms(inactive_rest_ms);
}

} // namespace tavok::lumo
