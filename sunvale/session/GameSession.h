#pragma once

#include <memory>
#include <string>

namespace tavok::screens
{
class Screen;
class ScreenSystem;
} // namespace tavok::screens

namespace tavok::sunvale
{

class App;
class Game;
class GameScreens;
class ProfilePaths;
class SavedGames;
class User;
class UserManager;

// The one play session of the program: the profile service and the current profile, the save
// store of that profile with the running game, and the starter of the running mode.
class GameSession
{
public:
    // On the application's screen stack and the profile folders of this run.
    explicit GameSession(App* app);
    // With a screen stack, profile folders and game screens of its own (tests and tools).
    GameSession(App* app, screens::ScreenSystem& stack, const ProfilePaths& paths,
                std::unique_ptr<GameScreens> game_screens);
    // Saves the profile and the running game.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    App* app() const { return app_; }
    UserManager& users();
    // Makes the profile current with a save store of its own; null leaves none.
    void start(std::shared_ptr<User> user);
    const std::shared_ptr<User>& user() const;
    bool has_user() const;

    // Starts the mode new when it has no autosave, else asks new or continue.
    void start_mode(const std::string& mode);
    // Slot 0 is the autosave of "adventure", slot n the numbered slot n - 1.
    void load_game(int slot);
    // Writes the profile's file, then the autosave of the running game.
    void save();
    // Saves, then drops the running game.
    void close_game();
    // The new game the mode started is set up (its difficulty chosen): it is written from now
    // on. Until then a save leaves the autosave as it was.
    void begin_game();
    // From now on the running game is never written: a run ended by a fault of the game's data
    // leaves the last good autosave in place of a game that did not load whole.
    void abandon_game();
    void show_saved_message();

    // The running game, or null.
    Game* game() const;
    // The save store of the current profile, or null.
    SavedGames* saved_games() const;
    GameScreens& game_screens() const;
    screens::ScreenSystem& screen_stack() const;

    bool quit_to_menu() const;
    void set_quit_to_menu(bool quit);
    // -1 when no load waits.
    int pending_load_slot() const;
    void set_pending_load_slot(int slot);
    // The screen the load screen goes back to (the main menu); not owned, null for none.
    void set_return_screen(screens::Screen* screen);
    // Pops every screen and pushes the return screen, when one is set.
    void return_to_screen();

    class Impl;

private:
    App* app_; // not owned
    std::unique_ptr<Impl> impl_;
};

} // namespace tavok::sunvale
