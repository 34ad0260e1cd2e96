#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tavok::sunvale
{

class Game;
class SavedSlots;

// The save store of one profile: it owns the running game, makes it new or loads it from the
// mode's autosave or a numbered slot, writes it back, and keeps the slot table of each mode.
// Every file is written whole or not at all (a temporary file renamed over the old one); a file
// that cannot be read is set aside as ".bad", never deleted, and told through the notice.
class SavedGames
{
public:
    // Told, with a text naming the file and the fault, when a saved game cannot be read or written.
    using Notice = std::function<void(const std::string& text)>;

    // Files of the profile folder's "saved_games/<mode>/".
    explicit SavedGames(std::string base_folder, Notice notice = {});
    ~SavedGames();
    SavedGames(const SavedGames&) = delete;
    SavedGames& operator=(const SavedGames&) = delete;

    Game* game() const { return game_.get(); }
    bool has_game() const { return game_ != nullptr; }
    // The mode of the running game; empty when none runs.
    const std::string& name() const { return name_; }

    bool autosave_exists(const std::string& mode) const;
    // A new game of the mode replaces the running one; none when the game data cannot make one.
    void new_game(const std::string& mode);
    // True when a game is held afterwards.
    bool load_autosave(const std::string& mode);
    bool load_slot(const std::string& mode, int slot);
    // Writes the running game over its autosave; false, with the last good save kept, on failure.
    bool save_autosave();
    // Writes the running game to the slot and records it in the slot table, which is written
    // back; true only when both were written and the table had been read and has the slot.
    bool save_slot(int slot);
    // The slot table of "adventure", read from its file the first time.
    SavedSlots& slots();
    // The running game is destroyed and the mode forgotten.
    void close();
    // Sets the mode's autosave aside as ".bad", then closes.
    void discard_autosave();

    std::string autosave_path(const std::string& mode) const;
    std::string slot_path(const std::string& mode, int slot) const;
    std::string slots_path(const std::string& mode) const;

private:
    bool load(const std::string& mode, const std::string& path);
    bool write_game(const std::string& path);
    void tell(const std::string& text) const;

    std::string base_folder_;
    std::unique_ptr<Game> game_;
    std::string name_;
    std::map<std::string, std::shared_ptr<SavedSlots>> slot_lists_;
    Notice notice_;
};

} // namespace tavok::sunvale
