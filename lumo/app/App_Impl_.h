#pragma once

#include "lumo/app/FrameRateMeter.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/config/WindowMessage.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/window/Message.h"
#include "tavok/math/Timer.h"
#include "zest/app/MessageRouter.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace tavok::lumo
{

class App;
class ScreenSystem;

// What the engine application holds and does; the App owns it.
class App_Impl_
{
public:
    explicit App_Impl_(App& app);
    ~App_Impl_();
    App_Impl_(const App_Impl_&) = delete;
    App_Impl_& operator=(const App_Impl_&) = delete;

    // Moves the clock's time into the accumulator and runs the fixed steps it holds (at most
    // five), then shuts the application down when the game's stack is done.
    void tick();
    // In a demo the steps follow the framework's updates, not the clock, so that a replay runs
    // them at the same updates as its recording: one update's time, and the steps it completes.
    void demo_update(uint64_t update_ms);
    bool in_demo() const;
    // Queues a window message for the next step, unless the editor takes the input.
    void queue_input(uint32_t message, uint32_t wparam, int32_t lparam);
    // Hands the queued window messages, oldest first, to the screen stack, and empties the queue.
    void dispatch_queued_input();
    // The engine's procedure over the framework's: queues input for the next step.
    int32_t wnd_proc(const platform::Message& message);

    // Loads both configuration files and the step length; true when the application file
    // lacked a value and should be written.
    bool read_configuration();
    // Follows the framework's active flag; an application inactive for long rests a little.
    void note_activity(bool active);

    App& app;
    ScreenSystem* screen_system = nullptr;
    PropertyManagerRegistry property_managers;
    LumoVisualHoldersManager visual_holders;
    Timer inactive_timer;
    Timer clock;
    uint64_t calculation_period = 10;
    uint64_t accumulator = 0;
    uint64_t last_time = 0;
    FrameRateMeter frame_meter;
    // The procedure the hook replaced; empty for the framework's own.
    Zest::MessageRouter::Procedure previous_wnd_proc;
    bool hooked = false;
    std::string config_name = "config";
    std::string common_property_file = "xml/properties.xml";
    std::string lang_property_file;
    std::list<WindowMessage> queued_messages;
    ConfigPaths config_paths;
    // A failed save of the options was told to the player.
    bool options_unsaved_told = false;
    // Configuration files found damaged (and set aside) at start, told once the copy runs.
    std::vector<std::string> damaged_config_files;

private:
    // The whole steps the accumulator holds.
    void run_due_steps();
    void handle_developer_keys(const platform::Message& message);
};

} // namespace tavok::lumo
