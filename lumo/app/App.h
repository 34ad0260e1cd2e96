#pragma once

#include "zest/app/ZestAppBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavok::lumo
{

class App_Impl_;
class ScreenSystem;
struct ConfigPaths;

// The engine's application: the configuration files, the property managers, the engine's hook
// on the window's messages and a tick that advances the screen stack in fixed steps of its own
// clock. The game's application supplies the screen stack.
class App : public Zest::ZestAppBase
{
public:
    App();
    explicit App(Zest::AppServices services);
    ~App() override;

    // The framework's window, then the engine's message hook, mouse tracking and centring.
    void CreateMainWindow() override;
    // Configuration files and the step length, then the framework's start-up.
    void Init() override;
    // The framework's iteration, then the engine's tick.
    bool MainLoopIteration() override;
    // The framework's update, then, in a demo, the engine's steps that it completes.
    void UpdateOnce() override;
    // In a demo the screens take their input from here (see App_Impl_::wnd_proc).
    void DemoInputHook(uint32_t message, uint32_t wParam, int32_t lParam) override;

    // True when the game's stack is empty and nothing is queued: the tick then shuts down.
    virtual bool screen_system_ready() = 0;
    // The game's screen stack, asked once by Init.
    virtual ScreenSystem* provide_screen_system() = 0;
    // False keeps a close request of the window from going further.
    virtual bool can_close() { return true; }

    ScreenSystem* screen_system() const;
    // The length of one fixed step in milliseconds.
    uint64_t calculation_period() const;
    void set_common_property_file_name(const std::string& name);
    void set_lang_property_file_name(const std::string& name);
    // Moves the main window to the middle of the desktop.
    void center_window();

    const ConfigPaths& config_paths() const;
    // Writes the player's options to the user file, as the options screen and the exit do; a
    // failure is logged and told to the player, once a run.
    bool save_options();
    // Ticks per second measured by the frame-rate meter.
    float frame_rate() const;

    App_Impl_& impl() const { return *impl_; }

private:
    void tell_options_unsaved();

    std::unique_ptr<App_Impl_> impl_;
};

} // namespace tavok::lumo
