/*
 * Joins the framework's application base to the engine state held in App_Impl_: the window,
 * start-up and loop overrides run the base class's step and add the engine's own. Init() reads the
 * configuration before the framework starts and sets up the rest only in a copy that was
 * initialised. After that MainLoopIteration() drives the fixed steps through tick(), except in a
 * demo, where UpdateOnce() does. The destructor takes things down in a fixed order, because the
 * message hook and the saving of options both need impl_.
 */
#include "lumo/app/App.h"

#include "lumo/app/App_Impl_.h"
#include "lumo/editor/PropertyWindow.h"
#include "lumo/sound/SoundBoard.h"
#include "lumo/sound/SoundFunctions.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/UrlOpener.h"
#include "platform/system/InstanceLock.h"
#include "platform/window/MessageIds.h"
#include "platform/window/WindowSystem.h"
#include "tavok/fs/PathManager.h"
#include "zest/sound/DSoundManager.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>

namespace tavok::lumo
{

App::App() : impl_(std::make_unique<App_Impl_>(*this)) {}

App::App(Zest::AppServices services)
    : ZestAppBase(std::move(services)), impl_(std::make_unique<App_Impl_>(*this))
{
}

App::~App()
{
    // Before the widgets go: the overlay is not theirs to delete, and it tells the property
    // window what it leaves.
    impl_->visual_holders.deactivate();
    PropertyWindow::release();
    // The hook captured a bare pointer to impl_, so the former procedure goes back before impl_ is
    // destroyed.
    if (impl_->hooked)
        router.Subclass(std::move(impl_->previous_wnd_proc));
    if (widgetManager)
        widgetManager->RemoveAllWidgets(true, true);
    // A copy that never ran (another one holds the lock) leaves the files to that one.
    if (initialised)
        save_options();
    // Has to follow save_options(), which takes its paths from impl_.
    impl_.reset();
    // The sound manager goes with the base class: the process-wide board must not keep its
    // instances.
    sound_board().forget_all();
}

void App::CreateMainWindow()
{
    ZestAppBase::CreateMainWindow();
    // Hooking twice would store the engine's own procedure as the previous one, and
    // App_Impl_::wnd_proc() would then call itself without end.
    if (!impl_->hooked)
    {
        impl_->previous_wnd_proc =
            router.Subclass([impl = impl_.get()](const platform::Message& m) { return impl->wnd_proc(m); });
        impl_->hooked = true;
    }
    using namespace platform::msg;
    Windows().track_mouse(mainWindow, TME_HOVER | TME_LEAVE, HOVER_DEFAULT);
    if (windowIsWindowed)
        center_window();
}

void App::Init()
{
    const bool app_file_incomplete = impl_->read_configuration();
    ZestAppBase::Init();
    // Written only by the copy that runs: the lock is decided in the framework's start-up.
    if (!initialised)
        return;
    for (const std::string& damaged : impl_->damaged_config_files)
        MsgBox("The options file \"" + damaged + "\" is damaged: it is kept beside it with \".bad\" added, " +
                   "and the default options are used.",
               "Options", 0);
    if (!write_configuration(impl_->config_paths, app_file_incomplete))
        tell_options_unsaved();
    impl_->screen_system = provide_screen_system();
    // With a null instance App_Impl_::handle_developer_keys() returns at once, which is how the
    // configuration keeps the property tools off.
    LumoVisualHoldersManager::set_instance(use_visual_property_holders() ? &impl_->visual_holders : nullptr);
    // The setters for the two property file names only store them, so a game has to call them
    // before this point.
    impl_->property_managers.create_manager(common_property_manager_id, impl_->common_property_file);
    impl_->property_managers.create_manager(lang_property_manager_id, impl_->lang_property_file);
    if (auto* sounds = dynamic_cast<Zest::DSoundManager*>(sound.Manager()))
        sounds->SetCacheFolder(PathManager::instance().user_file("cached"));
}

bool App::MainLoopIteration()
{
    ZestAppBase::MainLoopIteration();
    impl_->tick();
    impl_->note_activity(active);
    // The end of the run is not told by this result: tick() ends it by calling Shutdown().
    return true;
}

void App::UpdateOnce()
{
    ZestAppBase::UpdateOnce();
    // A frame time of zero counts as 1 ms, so each demo update moves the accumulator on, and a
    // negative one cannot turn into a huge unsigned value.
    if (impl_->in_demo())
        impl_->demo_update(static_cast<uint64_t>(std::max(frame.frameTimeMs, 1)));
}

void App::DemoInputHook(uint32_t message, uint32_t wParam, int32_t lParam)
{
    impl_->queue_input(message, wParam, lParam);
}

ScreenSystem* App::screen_system() const
{
    return impl_->screen_system;
}

uint64_t App::calculation_period() const
{
    return impl_->calculation_period;
}

void App::set_common_property_file_name(const std::string& name)
{
    impl_->common_property_file = name;
}

void App::set_lang_property_file_name(const std::string& name)
{
    impl_->lang_property_file = name;
}

void App::center_window()
{
    platform::WindowSystem& windows = Windows();
    int left = 0, top = 0;
    if (!windows.window_position(mainWindow, left, top))
        return;
    int outer_width = width, outer_height = height;
    windows.adjust_window_size(outer_width, outer_height, false);
    const platform::ScreenRect desktop = windows.full_screen_size();
    const int desktop_right = desktop.x + desktop.width;
    const int desktop_bottom = desktop.y + desktop.height;
    windows.move_window(mainWindow, (desktop_right - outer_width) / 2, (desktop_bottom - outer_height) / 2);
}

bool App::save_options()
{
    if (save_user_configuration(impl_->config_paths))
        return true;
    tell_options_unsaved();
    return false;
}

void App::tell_options_unsaved()
{
    if (impl_->options_unsaved_told)
        return;
    // Set before the box opens, so that another failed save while it is showing does not open a
    // second one.
    impl_->options_unsaved_told = true;
    MsgBox("Your options could not be saved to \"" + impl_->config_paths.user_file + "\".", "Options", 0);
}

const ConfigPaths& App::config_paths() const
{
    return impl_->config_paths;
}

float App::frame_rate() const
{
    return impl_->frame_meter.fps();
}

} // namespace tavok::lumo
