#pragma once

#include "lumo/controls/Control.h"
#include "lumo/screens/BasicScreen.h"
#include "sunvale/game/GameEventsListener.h"
#include "sunvale/gamemenu/MedalPresenter.h"

#include <memory>
#include <string>

namespace tavok::lumo
{
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class App;
class ContinueDayScreen;
class Farm;
class Game;
class GainMedalScreen;
class GameMenuScreen;
class GameSession;
class ItemStatControl;
class LevelUpScreen;
class PauseScreen;
class SkillUpQueue;
class StorageFullSignControl;

// The screen of a farm day: the current farm's field, dial and well on the screen's control with
// the statistics panel over them, one simulation step of the farm per fixed step, and the day's
// bookkeeping around it: pause, game menu, tutorial hints, gained medals, the level-up and the
// special-skill panels, the no-water and storage-full signs, the day's end and the continue-day
// screen. Every click on the field reaches the farm through its field view.
class GameScreen : public lumo::BasicScreen
{
public:
    // Space pauses; F1, in a window and with the developer settings on, also writes a debug save.
    class InputHandler : public lumo::Control
    {
    public:
        InputHandler(lumo::Control* parent, App& app, Game& game);
        lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
        lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    private:
        App& app_;
        Game& game_;
    };

    // Each makes its sign blink when the game reports what it announces.
    class NoWaterListener : public GameEventsListener
    {
    public:
        explicit NoWaterListener(StorageFullSignControl& sign) : sign_(sign) {}
        void on_no_water_for_vegetation(Vegetation* vegetation) override;

    private:
        StorageFullSignControl& sign_;
    };
    class NoRoomListener : public GameEventsListener
    {
    public:
        explicit NoRoomListener(StorageFullSignControl& sign) : sign_(sign) {}
        void on_no_room(Vegetation* vegetation, Product* product) override;

    private:
        StorageFullSignControl& sign_;
    };

    // On the session's running game and its current farm, which builds its controls here.
    explicit GameScreen(GameSession& session);
    ~GameScreen() override;

    // The developer hook of F1: the game's save and a picture of the screen into the user's data
    // folder, nothing else; only with "debug/@cheats_enabled" set. True when both were written.
    static bool send_debug_save(Game& game, lumo::BasicScreen& screen);
    // Where send_debug_save writes.
    static std::string debug_save_path();
    static std::string debug_screenshot_path();

    Farm& farm() const { return *farm_; }
    bool day_over_handled() const { return day_over_handled_; }
    PauseScreen* pause_screen() const { return pause_screen_.get(); }
    ContinueDayScreen* continue_day_screen() const { return continue_day_screen_.get(); }
    StorageFullSignControl* no_water_sign() const { return no_water_sign_.get(); }
    StorageFullSignControl* storage_full_sign() const { return storage_full_sign_.get(); }
    ItemStatControl& stat_panel() const { return *stat_panel_; }
    GameMenuScreen* game_menu_screen() const { return game_menu_screen_.get(); }
    GainMedalScreen* gain_medal_screen() const { return medals_.screen(); }
    LevelUpScreen* level_up_screen() const { return level_up_screen_.get(); }
    const SkillUpQueue& skill_ups() const { return *skill_ups_; }
    const lumo::Tooltip* first_flower_balloon() const { return first_flower_balloon_.get(); }
    const lumo::Tooltip* well_balloon() const { return well_balloon_.get(); }

    void on_activate() override;
    void on_deactivate() override;
    void on_enter() override;
    void on_leave() override;
    void on_calculate() override;
    // Escape opens the game menu.
    void on_escape() override;
    void open_game_menu();

private:
    // Each opens its modal screen over the field and tells whether the step stops there.
    bool show_gained_medal();
    bool update_skill_points();
    // The once-only tutorial balloons of the farm.
    void mark_tutorials_of_location();
    void show_first_flower_balloon();
    void update_well_balloon();
    void release_balloons();
    void load_bug_pictures();
    void update_pause();
    void update_no_water_sign();
    void update_storage_full_sign();
    void finish_day();
    void release_modal_screens();

    GameSession& session_;
    Game* game_;
    Farm* farm_; // the current farm at construction, kept for the screen's life
    float step_seconds_;
    float well_balloon_delay_ = 5.0f;
    bool day_over_handled_ = false;
    std::unique_ptr<PauseScreen> pause_screen_;
    std::unique_ptr<ContinueDayScreen> continue_day_screen_;
    std::unique_ptr<LevelUpScreen> level_up_screen_;
    MedalPresenter medals_;
    std::unique_ptr<GameMenuScreen> game_menu_screen_;
    std::unique_ptr<SkillUpQueue> skill_ups_;
    std::shared_ptr<lumo::Tooltip> first_flower_balloon_;
    std::shared_ptr<lumo::Tooltip> well_balloon_;
    std::shared_ptr<InputHandler> input_handler_;
    std::unique_ptr<StorageFullSignControl> no_water_sign_;
    std::unique_ptr<StorageFullSignControl> storage_full_sign_;
    std::shared_ptr<NoWaterListener> no_water_listener_;
    std::shared_ptr<NoRoomListener> no_room_listener_;
    // Over the field; the farm aims its prize flights at it while it stands.
    std::unique_ptr<ItemStatControl> stat_panel_;
};

} // namespace tavok::sunvale
