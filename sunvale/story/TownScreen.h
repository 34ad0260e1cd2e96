#pragma once

#include "lumo/controls/Control.h"
#include "lumo/screens/BasicScreen.h"
#include "sunvale/gamemenu/MedalPresenter.h"
#include "sunvale/session/ScreenExit.h"

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace tavok::lumo
{
class ImagePushButton;
class PropertyControlHolder;
class StringButton;
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class App;
class GainMedalScreen;
class Game;
class GameMenuScreen;
class GameSession;
class LargeQuestHolderControl;
class MessageScreen;
class QuestHolderControl;
class SelectQuestDialogScreen;
class ShopScreenFarm;
class SimpleTown;

// The screen of one town: its picture, the quest holders its quest manager reports as active
// (one of them again as the large talker), and the buttons back to the map and to the farm. It
// drives the town's part of the farm day: town, farm shop, farm, and back to the shop unless the
// day changed the town's quests.
class TownScreen : public lumo::BasicScreen
{
public:
    using Callback = std::function<void()>;

    // Cursor moves that no holder took bring the normal cursor back; F1 writes a debug save.
    class InputHandler : public lumo::Control
    {
    public:
        explicit InputHandler(TownScreen& screen) : screen_(screen) {}
        lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
        lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    private:
        TownScreen& screen_;
    };

    // go_to_farm starts the farm day once the farm shop asked for it; release_game_screen drops
    // the day's screen once the town is on top again.
    TownScreen(GameSession& session, Callback go_to_farm, Callback release_game_screen);
    ~TownScreen() override;

    // The map reopening a game saved on the farm: stack map, town, farm shop, farm.
    void skip_next_activation() { skip_activation_ = true; }
    void open_farm_shop();

    void on_holder_click(const std::string& holder);
    void on_to_farm_click();
    void to_global_map();

    SimpleTown& town() const { return *town_; }
    lumo::StringButton& to_global_map_button() const { return *to_global_map_button_; }
    lumo::StringButton& to_farm_button() const { return *to_farm_button_; }
    const std::list<std::shared_ptr<QuestHolderControl>>& holders() const { return holders_; }
    LargeQuestHolderControl* large_talker() const { return large_talker_.get(); }
    ShopScreenFarm* farm_shop_screen() const { return farm_shop_screen_.get(); }
    lumo::BasicScreen* dialog_screen() const { return dialog_screen_.get(); }
    SelectQuestDialogScreen* select_dialog_screen() const { return select_dialog_screen_.get(); }
    MessageScreen* message_screen() const { return message_screen_.get(); }
    GameMenuScreen* game_menu_screen() const { return game_menu_screen_.get(); }
    GainMedalScreen* medal_screen() const { return medals_.screen(); }
    lumo::Tooltip* farm_balloon() const { return farm_balloon_.get(); }
    lumo::Tooltip* talker_balloon() const { return talker_balloon_.get(); }

    void on_enter() override;
    void on_leave() override;
    void on_calculate() override;
    void on_escape() override;
    lumo::ScreenEffect* show_effect() override { return nullptr; }

private:
    bool enter_checks();
    void release_finished_screens();
    bool open_chosen_dialog();
    void run_day_cycle();
    void update_balloons();
    void update_quest_button_balloon();
    void sync_holders();
    void stack_holders();
    void choose_large_talker();
    void show_large_talker(QuestHolderControl& holder, int active_count);
    bool has_opened_holder() const;
    QuestHolderControl* find_holder(const std::string& name) const;
    void on_start_day();
    void on_quest_info_click();
    void show_talker_balloon();
    void show_farm_balloon();
    void push_modal(lumo::BasicScreen& screen);

    GameSession& session_;
    Game* game_;
    SimpleTown* town_; // the game's
    float step_seconds_;
    bool release_pending_ = false;
    bool start_day_requested_ = false;
    bool reopen_shop_pending_ = false;
    bool skip_activation_ = false;
    float balloon_period_ = 10.0f;
    float balloon_countdown_ = 10.0f;
    Callback go_to_farm_;
    Callback release_game_screen_;
    std::unique_ptr<lumo::StringButton> to_global_map_button_;
    std::unique_ptr<lumo::StringButton> to_farm_button_;
    std::unique_ptr<lumo::ImagePushButton> quest_info_button_;
    std::unique_ptr<lumo::PropertyControlHolder> quest_info_holder_;
    std::unique_ptr<lumo::BasicScreen> dialog_screen_;
    std::unique_ptr<ShopScreenFarm> farm_shop_screen_;
    std::unique_ptr<SelectQuestDialogScreen> select_dialog_screen_;
    std::unique_ptr<MessageScreen> message_screen_;
    std::unique_ptr<GameMenuScreen> game_menu_screen_;
    MedalPresenter medals_;
    std::shared_ptr<LargeQuestHolderControl> large_talker_;
    std::list<std::shared_ptr<QuestHolderControl>> holders_;
    QuestHolderControl* replaced_holder_ = nullptr;
    QuestHolderControl* last_talked_holder_ = nullptr;
    std::shared_ptr<lumo::Tooltip> farm_balloon_;
    std::shared_ptr<lumo::Tooltip> talker_balloon_;
    std::shared_ptr<lumo::Tooltip> quest_button_balloon_;
    bool talker_tutorial_done_ = false;
    std::shared_ptr<InputHandler> input_handler_;
    ScreenExit exit_;
};

} // namespace tavok::sunvale
