#pragma once

#include "sunvale/saves/SavedSlots.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tavok::sunvale
{

class Game;

// The save store of one profile: it owns the running game, makes it new or loads it from the
// mode's autosave or a numbered slot, writes it back, and keeps the slot table of each mode.
// Every file is written whole or not at all (a temporary file renamed over the old one); a file
// whose bytes are damaged is set aside as ".bad", never deleted, and told through the notice; a
// game that names something the data do not know is told and kept in its place. The slot files
// are the truth: the table follows them wherever the two disagree.
class SavedGames
{
public:
    // Told, with a text naming the file and the fault, when a saved game cannot be read or written.
    using Notice = std::function<void(const std::string& text)>;

    // Files of the profile folder's "saved_games/<mode>/". Temporary files that a killed run
    // left there are removed.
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
    // True when the save was loaded. A load that fails keeps the game that ran before it; only
    // a fault of the save file itself sets the file aside, a fault of the game's data leaves it.
    bool load_autosave(const std::string& mode);
    bool load_slot(const std::string& mode, int slot);
    // Writes the running game over its autosave; false, with the last good save kept, on failure.
    // The fault, naming the file, goes to error when given, else to the notice.
    bool save_autosave(std::string* error = nullptr);
    // Writes the running game to the slot and records it in the slot table, which is written
    // back; true only when both were written and the table had been read and has the slot.
    bool save_slot(int slot);
    // The slot table of "adventure", read from its file the first time and checked against the
    // slot files: a slot file the table lacks or describes otherwise is read for its
    // difficulty, day and time, an entry whose file is gone is emptied, and a missing or damaged
    // table is made anew from the files; a table so mended is written back.
    SavedSlots& slots();
    // Whether the file of the slot exists, listed or not: it is never overwritten unasked.
    bool slot_file_exists(int slot) const;
    // The difficulty, day and time of the mode's autosave, read from the file; false when there
    // is none or it cannot be read.
    bool autosave_summary(const std::string& mode, SavedSlots::Slot& summary) const;
    // The running game is destroyed and the mode forgotten.
    void close();
    // Sets the mode's autosave aside as ".bad", then closes.
    void discard_autosave();

    std::string autosave_path(const std::string& mode) const;
    std::string slot_path(const std::string& mode, int slot) const;
    std::string slots_path(const std::string& mode) const;

private:
    bool load(const std::string& mode, const std::string& path);
    // Reads the game in the file for what the table shows of it; nothing is set aside.
    bool summary_of(const std::string& path, SavedSlots::Slot& summary) const;
    // What the table lists of a slot file, over what summary held before: a damaged file is set
    // aside and told (false); one the game's data cannot load is listed by its time, untold.
    bool listed_summary(const std::string& path, SavedSlots::Slot& summary) const;
    // Makes the table agree with the mode's slot files; true when it changed.
    bool follow_slot_files(const std::string& mode, SavedSlots& table) const;
    bool write_slots(const std::string& mode);
    bool write_game(const std::string& path, std::string* error = nullptr);
    void tell(const std::string& text) const;

    std::string base_folder_;
    std::unique_ptr<Game> game_;
    std::string name_;
    std::map<std::string, std::shared_ptr<SavedSlots>> slot_lists_;
    Notice notice_;
};

} // namespace tavok::sunvale
