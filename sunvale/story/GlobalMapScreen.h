#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/session/ScreenExit.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class Control;
class ImagePushButton;
class PropertyControlHolder;
class StaticParticles;
class TextTooltip;
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class ComicsScreen;
class GainMedalScreen;
class Game;
class GameMenuScreen;
class GameScreen;
class GameSession;
class HighScoresScreen;
class Medal;
class MessageScreen;
class TownScreen;

// The hub of a running game: five town buttons and five display-only farm buttons on the map.
// It opens the towns, plays the story comics, shows gained medals, enters the high score once
// the quests have won the game, and opens the in-game menu on Escape. A game saved in a town or
// on a farm reopens as map, town (farm shop and farm).
class GlobalMapScreen : public lumo::BasicScreen
{
public:
    static constexpr int location_count = 5;

    // One map button and the holder of its place, size and state pictures.
    struct LocData
    {
        LocData();
        ~LocData();
        std::shared_ptr<lumo::ImagePushButton> button;
        std::shared_ptr<lumo::PropertyControlHolder> holder;
        std::shared_ptr<lumo::TextTooltip> tooltip;
        // Over a town that is not open yet, which takes no pointer itself: says so on hover.
        std::shared_ptr<lumo::Control> lock_area;
    };

    explicit GlobalMapScreen(GameSession& session);
    ~GlobalMapScreen() override;

    // "location_" + number.
    static std::string location_name(int number);
    // The end-of-game rise of "game_complete" by the table place (-1: missed the table): to 1
    // for any win, to 2 within the first three places, to 3 for the first. True when it rose.
    static bool raise_game_complete(Medal& medal, int place);

    // Handed to every town screen: the farm day starts, and the day's screen goes.
    void go_to_farm();
    void release_game_screen();
    void on_town_click(const std::string& location);

    const std::vector<std::shared_ptr<LocData>>& towns() const { return towns_; }
    const std::vector<std::shared_ptr<LocData>>& farms() const { return farms_; }
    lumo::StaticParticles& particles() const { return *particles_; }
    TownScreen* town_screen() const { return town_screen_.get(); }
    GameScreen* game_screen() const { return game_screen_.get(); }
    ComicsScreen* comics_screen() const { return comics_screen_.get(); }
    GameMenuScreen* menu_screen() const { return menu_screen_.get(); }
    HighScoresScreen* high_scores_screen() const { return high_scores_screen_.get(); }
    MessageScreen* message_screen() const { return message_screen_.get(); }
    GainMedalScreen* medal_screen() const { return medal_screen_.get(); }
    lumo::Tooltip* town_balloon() const { return town_balloon_.get(); }
    lumo::Tooltip* first_town_balloon() const { return first_town_balloon_.get(); }

    void on_enter() override;
    void on_leave() override;
    void on_calculate() override;
    void on_escape() override;
    lumo::ScreenEffect* show_effect() override { return nullptr; }

private:
    std::shared_ptr<LocData> make_button(const std::string& path, int number, bool is_town);
    void refresh_locations();
    void enter_score();
    bool show_queued_medal();
    void show_ending(const char* variant, const char* comic);
    void show_first_town_balloon();
    void show_town_balloon();
    void open_comic(const std::string& name);

    GameSession& session_;
    Game* game_;
    float step_seconds_;
    float balloon_period_ = 10.0f;
    float balloon_countdown_ = 10.0f;
    std::vector<std::shared_ptr<LocData>> towns_;
    std::vector<std::shared_ptr<LocData>> farms_;
    std::unique_ptr<GameScreen> game_screen_;
    std::unique_ptr<TownScreen> town_screen_;
    std::unique_ptr<ComicsScreen> comics_screen_;
    std::unique_ptr<GameMenuScreen> menu_screen_;
    std::shared_ptr<lumo::Tooltip> town_balloon_;
    std::unique_ptr<lumo::StaticParticles> particles_;
    std::unique_ptr<HighScoresScreen> high_scores_screen_;
    std::unique_ptr<MessageScreen> message_screen_;
    std::shared_ptr<GainMedalScreen> medal_screen_;
    std::shared_ptr<lumo::Tooltip> first_town_balloon_;
    ScreenExit exit_;
};

} // namespace tavok::sunvale
