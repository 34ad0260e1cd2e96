/*
 * Ties together the current profile, its save store with the running game, and the starter that
 * opens the game's screens. A start or load goes first to the store and then, if a game is there,
 * to run_starter, which links the game to the session and hands over to the mode's starter. Two
 * flags decide whether save may write the autosave: one holds it back until a new game has been
 * set up, the other once a game is abandoned. A profile must be made current with start before any
 * mode or slot can be opened.
 */
#include "sunvale/session/GameSession.h"

#include "platform/shell/MessageBox.h"
#include "sunvale/game/Game.h"
#include "sunvale/menus/MenuGameScreens.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameScreens.h"
#include "sunvale/session/GameStarter.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "tavok/fs/Folders.h"
#include "tavok/log/LogChannel.h"
#include "tavok/screens/Screen.h"
#include "tavok/screens/ScreenSystem.h"

#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

// The player learns that a file of theirs could not be read or written, and where it was kept.
void tell_player(const char* caption, const std::string& text)
{
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = platform::MessageIcon::warning;
    platform::message_box().show(request);
}

const char* const adventure_mode = "adventure";

} // namespace

// Holds the session's state and the steps shared by its public methods. Callbacks given to screens
// refer to this object, so it must live as long as they can be called.
class GameSession::Impl
{
public:
    Impl(GameSession& owner, screens::ScreenSystem& stack, const ProfilePaths& paths,
         std::unique_ptr<GameScreens> game_screens)
        : owner(owner), stack(stack), paths(paths), game_screens(std::move(game_screens)),
          users(std::make_unique<UserManager>(paths, [](const std::string& text)
                                              { tell_player("Player profile", text); }))
    {
    }

    void on_new_or_continue(const std::string& mode, NewOrContinueResult result);
    void start_game(const std::string& mode, bool is_new);
    // The running game joins the session and its mode's starter opens the screens.
    void run_starter(const std::string& mode, bool is_new);

    GameSession& owner;
    screens::ScreenSystem& stack;
    ProfilePaths paths;
    std::unique_ptr<GameScreens> game_screens;
    // Destroyed in reverse order: the screens and the starter first, the store with its game last.
    std::unique_ptr<SavedGames> store;
    std::shared_ptr<User> user;
    std::unique_ptr<UserManager> users;
    std::unique_ptr<screens::Screen> new_or_continue_screen;
    std::unique_ptr<GameStarter> starter;
    std::unique_ptr<screens::Screen> saved_message_screen;
    screens::Screen* return_screen = nullptr; // not owned
    bool quit_to_menu = false;
    bool game_abandoned = false;
    // A new game waits for its player to set it up: until then it is no game to keep.
    bool game_unbegun = false;
    int pending_load_slot = -1;
};

void GameSession::Impl::on_new_or_continue(const std::string& mode, NewOrContinueResult result)
{
    switch (result)
    {
    case new_game_result:
        start_game(mode, true);
        return;
    case continue_result:
        start_game(mode, false);
        return;
    case cancel_result:
        return;
    }
    // Reached only by a value outside the three enumerators; cancelling returns above and leaves
    // the store and its game as they were.
    throw std::invalid_argument("Unknown new_or_continue_game_result");
}

// Has the store make or load the game, then runs the starter only if the store holds one
// afterwards.
void GameSession::Impl::start_game(const std::string& mode, bool is_new)
{
    if (is_new)
        store->new_game(mode);
    else
        store->load_autosave(mode);
    // Set before the starter runs, because the starter may call begin_game at once when there is
    // no difficulty screen; setting it later would undo that and keep the new game from being
    // written.
    game_unbegun = is_new && store->has_game();
    if (store->has_game())
        run_starter(mode, is_new);
}

void GameSession::Impl::run_starter(const std::string& mode, bool is_new)
{
    // The game knows its session before any screen of the starter can use it.
    store->game()->set_session(&owner);
    // Assigning the new starter destroys the former one together with the screens it owns.
    starter = create_game_starter(mode);
    // A mode without a starter leaves the game in the store but opens no screen; the log line is
    // the only sign of it.
    if (!starter)
    {
        default_warning_log.line_named("game") << "no starter plays the game mode \"" << mode << "\"";
        return;
    }
    starter->start(&owner, is_new);
}

GameSession::GameSession(App* app)
    : GameSession(app, app->screen_system(), ProfilePaths::current(), std::make_unique<MenuGameScreens>(*app))
{
}

GameSession::GameSession(App* app, screens::ScreenSystem& stack, const ProfilePaths& paths,
                         std::unique_ptr<GameScreens> game_screens)
    : app_(app), impl_(std::make_unique<Impl>(*this, stack, paths, std::move(game_screens)))
{
}

// The body runs while impl_ is still whole, so the save can reach the profile and the store before
// they are destroyed.
GameSession::~GameSession()
{
    save();
}

UserManager& GameSession::users()
{
    return *impl_->users;
}

const std::shared_ptr<User>& GameSession::user() const
{
    return impl_->user;
}

bool GameSession::has_user() const
{
    return impl_->user != nullptr;
}

void GameSession::start(std::shared_ptr<User> user)
{
    impl_->user = std::move(user);
    // The folder name becomes part of file paths below, so a name that is not plain gets no store.
    // The profile itself stays current and is still written by save, but start_mode and load_game
    // then do nothing.
    if (!impl_->user || !is_plain_name(impl_->user->folder()))
    {
        impl_->store.reset();
        return;
    }
    const std::string folder = impl_->user->folder();
    const std::string former_save = "/" + folder + "/" + adventure_mode + ".game";
    const std::string old_file = impl_->paths.old_folder() + former_save;
    const std::string new_file = impl_->paths.folder() + former_save;
    // Brings an adventure save over from the old profiles folder, for a folder "p1" the file
    // "/p1/adventure.game" under each root. A file already in the new folder wins, so later
    // progress is not overwritten by the old copy. This runs before the store is made, so the
    // store finds the file in place.
    if (file_exists(old_file) && !file_exists(new_file))
        copy_file(old_file, new_file, false);
    impl_->store = std::make_unique<SavedGames>(impl_->paths.user_folder(folder), [](const std::string& text)
                                                { tell_player("Saved game", text); });
}

void GameSession::start_mode(const std::string& mode)
{
    if (!impl_->store)
        return;
    if (!impl_->store->autosave_exists(mode))
    {
        impl_->start_game(mode, true);
        return;
    }
    Impl& impl = *impl_;
    // The mode is captured by value because the answer may come long after this call, when the
    // caller's string is gone.
    impl_->new_or_continue_screen = impl_->game_screens->new_or_continue(
        *this, [&impl, mode](NewOrContinueResult result) { impl.on_new_or_continue(mode, result); });
    if (impl_->new_or_continue_screen)
        impl_->stack.push_modal_screen(impl_->new_or_continue_screen.get());
    else
        impl_->on_new_or_continue(mode, continue_result);
}

void GameSession::load_game(int slot)
{
    if (!impl_->store || slot < 0)
        return;
    // The old starter's screens refer to the running game, which the load may replace, so they go
    // first.
    impl_->starter.reset();
    // The numbered slots are shifted by one to leave 0 for the autosave: slot 3 here is slot 2 of
    // the store.
    const bool loaded = slot == 0 ? impl_->store->load_autosave(adventure_mode)
                                  : impl_->store->load_slot(adventure_mode, slot - 1);
    // A loaded game needs no setting up and may be written from now on. After a failed load the
    // flag stays as it was, so a new game still waiting for its difficulty is not written over the
    // autosave.
    if (loaded)
        impl_->game_unbegun = false;
    // A load that failed kept the game in progress: the player goes back to it.
    if (loaded || impl_->store->has_game())
        impl_->run_starter(impl_->store->name(), false);
}

// Writes the profile whenever there is one, and the autosave only if a store exists and neither
// flag forbids it.
void GameSession::save()
{
    if (!impl_->user)
        return;
    // Both files are written before the player is told: a box waits for its answer, and the game
    // may be ended while it is open (the window's close saves on the way out).
    std::string profile_fault;
    impl_->users->save_user(*impl_->user, &profile_fault);
    std::string game_fault;
    if (impl_->store && !impl_->game_abandoned && !impl_->game_unbegun)
        impl_->store->save_autosave(&game_fault);
    // Two faults share one box, the profile's text first, so the player answers only once.
    if (!game_fault.empty())
        tell_player("Saved game", profile_fault.empty() ? game_fault : profile_fault + "\n" + game_fault);
    else if (!profile_fault.empty())
        tell_player("Player profile", profile_fault);
}

void GameSession::close_game()
{
    // Comes first because the autosave is written from the game that is dropped below.
    save();
    // The starter's screens (the farm's among them) refer to the game: they go first.
    impl_->starter.reset();
    if (impl_->store)
        impl_->store->close();
}

void GameSession::begin_game()
{
    impl_->game_unbegun = false;
}

// Affects only the autosave; the profile is still written by each save.
void GameSession::abandon_game()
{
    impl_->game_abandoned = true;
}

void GameSession::show_saved_message()
{
    // The session keeps the screen alive while the stack shows it; the next message replaces it.
    impl_->saved_message_screen = impl_->game_screens->saved_message(*this);
    if (impl_->saved_message_screen)
        impl_->stack.push_modal_screen(impl_->saved_message_screen.get());
}

Game* GameSession::game() const
{
    // The game belongs to the store, so ask again after a load, a close or a change of profile
    // instead of keeping the pointer.
    return impl_->store ? impl_->store->game() : nullptr;
}

SavedGames* GameSession::saved_games() const
{
    return impl_->store.get();
}

GameScreens& GameSession::game_screens() const
{
    return *impl_->game_screens;
}

screens::ScreenSystem& GameSession::screen_stack() const
{
    return impl_->stack;
}

bool GameSession::quit_to_menu() const
{
    return impl_->quit_to_menu;
}

void GameSession::set_quit_to_menu(bool quit)
{
    impl_->quit_to_menu = quit;
}

int GameSession::pending_load_slot() const
{
    return impl_->pending_load_slot;
}

void GameSession::set_pending_load_slot(int slot)
{
    // Only remembered here: setting it loads nothing, and load_game neither reads nor clears it.
    impl_->pending_load_slot = slot;
}

void GameSession::set_return_screen(screens::Screen* screen)
{
    impl_->return_screen = screen;
}

void GameSession::return_to_screen()
{
    // Without a return screen the stack is left alone, since popping everything would leave
    // nothing to show.
    if (!impl_->return_screen)
        return;
    impl_->stack.pop_all_screens();
    impl_->stack.push_screen(impl_->return_screen);
}

} // namespace tavok::sunvale
