#pragma once

#include "lumo/app/App.h"
#include "lumo/music/MusicPlayer.h"
#include "lumo/resource/ResourceManager.h"
#include "sunvale/cursor/CursorManager.h"
#include "sunvale/shell/FarmScreenSystem.h"
#include "sunvale/shell/TopScreenWatch.h"

#include <functional>
#include <map>

namespace tavok::sunvale
{

// The game's name: its folders', its settings' and its error boxes' caption.
inline constexpr const char* product_name = "Sunvaletide";

// The game's application: the product's names, the game's screen stack with the drawn cursor,
// the pause request and the callbacks run when the framework shuts down.
class App : public lumo::App
{
public:
    App();
    explicit App(Zest::AppServices services);
    ~App() override;

    FarmScreenSystem& screen_system() { return screen_system_; }
    CursorManager& cursor_manager() { return cursor_manager_; }
    lumo::MusicPlayer& music_player() { return music_player_; }

    // Switches the drawn cursor on or off from the option.
    void apply_custom_cursor();

    int add_shutdown_callback(std::function<void()> callback);
    void remove_shutdown_callback(int id);
    void set_pause_requested(bool requested) { pause_requested_ = requested; }
    bool pause_requested() const { return pause_requested_; }

    bool screen_system_ready() override;
    lumo::ScreenSystem* provide_screen_system() override { return &screen_system_; }

    // Callbacks of a copy, so that a callback may remove itself.
    void ShutdownHook() override;
    void LostFocus() override;
    // The drawn cursor over the finished frame, then the framework's presentation; the first
    // frame presented with a screen on top is logged, so a run can be timed to any screen.
    void PresentScreen(Zest::Rect* rect) override;
    // Called once the run's data folder is the working folder, with its archives, before the
    // start writes anything: the start checks its data there.
    void set_data_folder_ready(std::function<void()> ready) { data_folder_ready_ = std::move(ready); }
    void DataFolderReadyHook() override;
    // Rests between due updates instead of spinning.
    bool MainLoopStep(bool* updated) override;
    // The music follows every framework update.
    void UpdateOnce() override;

private:
    void set_names();
    void log_first_frame_of_top_screen();

    CursorManager cursor_manager_;
    // The engine's resource manager takes the framework's place before any manifest is read and
    // before the screen system, which keeps it.
    lumo::ResourceManager& resources_;
    FarmScreenSystem screen_system_;
    lumo::MusicPlayer music_player_;
    bool pause_requested_ = false;
    int next_callback_id_ = 0;
    std::map<int, std::function<void()>> shutdown_callbacks_;
    std::function<void()> data_folder_ready_;
    math::Point2<int> drawn_cursor_position_{-1, -1};
    const CursorManager::CursorData* drawn_cursor_ = nullptr;
    // The top screen of the last logged frame, and whether its fade-in has been logged as ended.
    TopScreenWatch presented_top_;
    bool top_fade_in_logged_ = false;
};

} // namespace tavok::sunvale
