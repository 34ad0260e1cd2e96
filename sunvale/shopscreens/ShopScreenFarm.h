#pragma once

#include "lumo/controls/Control.h"
#include "lumo/screens/BasicScreen.h"
#include "sunvale/gamemenu/MedalPresenter.h"

#include <functional>
#include <memory>

namespace tavok::lumo
{
class StringButton;
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Farm;
class GainMedalScreen;
class GameSession;
class ItemStatControl;
class MessageScreen;
class ShopControl;
class WhetherTimeControl;

// The farm of the current location as a shop between two days, with its to-town and start-day
// buttons. The town screen pushes it and reads closed_to_town at its next activation. Starting the
// day warns first of short water or storage room, presents queued medals and opens the game menu
// when the statistics panel asks for it.
class ShopScreenFarm : public lumo::BasicScreen
{
public:
    // Restarts the start-day balloon's wait on every left press; F1 writes the developer save.
    class InputHandler : public lumo::Control
    {
    public:
        explicit InputHandler(ShopScreenFarm& screen) : screen_(screen) {}
        lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
        lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    private:
        ShopScreenFarm& screen_;
    };

    // The warnings a day start asks about, on the farm as it is now.
    struct Warnings
    {
        bool low_water = false;
        bool low_storage_capacity = false;
        bool full_storage = false;
    };
    static Warnings farm_warnings(Farm& farm);
    // The text of the question, or null when none is asked (full storage alone asks nothing).
    static const char* warning_text(const Warnings& warnings);

    // on_start_day runs after the screen popped itself to start the day.
    ShopScreenFarm(GameSession& session, std::function<void()> on_start_day);
    // The shop of the current location's farm, the farm built from its data when first needed;
    // none when the data is bad, the player told which file is at fault.
    static std::unique_ptr<ShopScreenFarm> open(GameSession& session, std::function<void()> on_start_day);
    ~ShopScreenFarm() override;

    // True once the player left through the to-town button or Escape.
    bool closed_to_town() const { return closed_to_town_; }
    void close_to_town();
    // What the start-day button does.
    void press_start_day();

    ShopControl& shop_control() const { return *shop_control_; }
    ItemStatControl& stat_panel() const { return *stat_panel_; }
    lumo::StringButton& to_town_button() const { return *to_town_button_; }
    lumo::StringButton& start_day_button() const { return *start_day_button_; }
    lumo::Tooltip* start_day_balloon() const { return start_day_balloon_.get(); }
    MessageScreen* warning_screen() const { return warning_screen_.get(); }
    GainMedalScreen* medal_screen() const { return medals_.screen(); }
    lumo::BasicScreen* game_menu_screen() const { return game_menu_screen_.get(); }

    void on_enter() override;
    void on_leave() override;
    void on_calculate() override;
    void on_escape() override;
    lumo::ScreenEffect* show_effect() override { return nullptr; }

private:
    void start_day();
    // The balloon over the start-day button, with its text.
    void show_start_day_balloon(const char* text_path);
    void drop_start_day_balloon();

    GameSession& session_;
    std::unique_ptr<ShopControl> shop_control_;
    std::unique_ptr<ItemStatControl> stat_panel_;
    std::unique_ptr<WhetherTimeControl> weather_dial_;
    std::unique_ptr<lumo::StringButton> to_town_button_;
    float step_seconds_;
    bool closed_to_town_ = false;
    bool refresh_pending_ = false;
    bool hint_shown_ = false;
    MedalPresenter medals_;
    std::function<void()> on_start_day_;
    std::unique_ptr<lumo::StringButton> start_day_button_;
    std::shared_ptr<lumo::Tooltip> start_day_balloon_;
    // The balloon shown says why the day cannot start yet.
    bool start_day_refused_ = false;
    float balloon_period_ = 10.0f;
    float balloon_countdown_ = 10.0f;
    std::shared_ptr<InputHandler> input_handler_;
    std::shared_ptr<lumo::BasicScreen> game_menu_screen_;
    std::shared_ptr<MessageScreen> warning_screen_;
    bool warning_answer_yes_ = false;
};

} // namespace tavok::sunvale
