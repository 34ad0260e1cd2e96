#include "sunvale/saves/SavedGames.h"

#include "platform/files/AtomicFileReplace.h"
#include "platform/files/FileSearch.h"
#include "sunvale/game/Game.h"
#include "sunvale/profiles/ProfileFile.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/fs/FileFinder.h"
#include "tavok/fs/Folders.h"
#include "tavok/fs/OpenMode.h"
#include "tavok/io/IFStream.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/log/LogChannel.h"

#include <exception>

namespace tavok::sunvale
{
namespace
{
// The only mode whose slots the load and save screens show.
const char* const slots_mode = "adventure";

// The game is made by the reader: a fault of the game's data met on the way (its skills, say)
// is told as such, and the file kept.
ProfileFileResult read_game_file(const std::string& path, std::unique_ptr<Game>& game, std::string& error)
{
    return read_profile_file(
        path,
        [&game](io::IStream& in)
        {
            game = std::make_unique<Game>();
            Game::read(in, *game);
        },
        &error);
}

// Only a file holds a saved game: anything else in its place (a folder) holds none.
bool is_saved_game_file(const std::string& path)
{
    platform::FindData data;
    return platform::QueryFile(path, data) && (data.attributes & platform::kFileAttributeDirectory) == 0;
}
} // namespace

SavedGames::SavedGames(std::string base_folder, Notice notice)
    : base_folder_(std::move(base_folder)), notice_(std::move(notice))
{
    // Only one copy of the game runs: a temporary file found now was left by a run that died.
    FileFinder modes(saved_games_dir(base_folder_) + "/*", FileFinder::folders);
    for (const platform::FindData& mode : modes)
        if (is_plain_name(mode.file_name))
            platform::remove_stale_replacements(saved_games_dir(base_folder_) + "/" + mode.file_name,
                                                {".game", ".dat"});
}

SavedGames::~SavedGames() = default;

std::string SavedGames::autosave_path(const std::string& mode) const
{
    return saved_games_dir(base_folder_) + "/" + mode + "/autosave.game";
}

std::string SavedGames::slot_path(const std::string& mode, int slot) const
{
    return saved_games_dir(base_folder_) + "/" + mode + "/slot_" + std::to_string(slot) + ".game";
}

std::string SavedGames::slots_path(const std::string& mode) const
{
    return saved_games_dir(base_folder_) + "/" + mode + "/slots.dat";
}

bool SavedGames::autosave_exists(const std::string& mode) const
{
    return is_plain_name(mode) && file_exists(autosave_path(mode));
}

void SavedGames::new_game(const std::string& mode)
{
    close();
    if (!is_plain_name(mode))
        return;
    try
    {
        game_ = std::make_unique<Game>(mode);
        name_ = mode;
    }
    catch (const std::exception& error)
    {
        close();
        const std::string text = "no new game of \"" + mode + "\" can start: " + error.what();
        default_error_log.line_named("saves") << text;
        tell(text);
    }
}

bool SavedGames::load_autosave(const std::string& mode)
{
    return load(mode, autosave_path(mode));
}

bool SavedGames::load_slot(const std::string& mode, int slot)
{
    if (slot < 0 || !is_plain_name(mode))
        return false;
    const std::string path = slot_path(mode, slot);
    if (load(mode, path))
        return true;
    // A slot whose file was set aside is no longer listed.
    const auto list = slot_lists_.find(mode);
    if (!file_exists(path) && list != slot_lists_.end() && slot < list->second->size() &&
        !list->second->at(slot).is_empty())
    {
        list->second->at(slot) = SavedSlots::Slot();
        write_slots(mode);
    }
    return false;
}

bool SavedGames::load(const std::string& mode, const std::string& path)
{
    if (!is_plain_name(mode))
        return false;
    std::unique_ptr<Game> loaded;
    std::string error;
    const ProfileFileResult result = read_game_file(path, loaded, error);
    if (result != ProfileFileResult::read)
    {
        // The half-read game goes; the one that ran before stays until a load succeeds.
        if (result != ProfileFileResult::missing)
            tell(error);
        return false;
    }
    game_ = std::move(loaded);
    name_ = mode;
    return true;
}

bool SavedGames::summary_of(const std::string& path, SavedSlots::Slot& summary) const
{
    uint64_t time = 0;
    if (!file_write_time(path, time) || time == 0)
        return false;
    try
    {
        Game game;
        io::IFStream in(path, open_mode::in | open_mode::binary);
        Game::read(in, game);
        summary.difficulty = game.difficult();
        summary.day = game.day();
        summary.set_time(time);
        return true;
    }
    catch (const std::exception& error)
    {
        default_warning_log.line_named("saves") << "\"" << path << "\" cannot be listed: " << error.what();
        return false;
    }
}

bool SavedGames::listed_summary(const std::string& path, SavedSlots::Slot& summary) const
{
    // Only a file is read: anything else in its place (a folder) is left for a save to meet.
    platform::FindData data;
    if (!platform::QueryFile(path, data) || data.last_write_time == 0 ||
        (data.attributes & platform::kFileAttributeDirectory) != 0)
        return false;
    const uint64_t time = data.last_write_time;
    std::unique_ptr<Game> game;
    std::string error;
    const ProfileFileResult result = read_game_file(path, game, error);
    if (result == ProfileFileResult::missing || result == ProfileFileResult::damaged)
    {
        if (result == ProfileFileResult::damaged)
            tell(error);
        return false;
    }
    // A game the data cannot load (a name they lack, a data file gone) stays listed with what the
    // table knew of it, and is told when chosen, not while listing; it is never overwritten unasked.
    if (result == ProfileFileResult::read)
    {
        summary.difficulty = game->difficult();
        summary.day = game->day();
    }
    summary.set_time(time);
    return true;
}

bool SavedGames::autosave_summary(const std::string& mode, SavedSlots::Slot& summary) const
{
    return is_plain_name(mode) && file_exists(autosave_path(mode)) &&
           summary_of(autosave_path(mode), summary);
}

bool SavedGames::slot_file_exists(int slot) const
{
    return slot >= 0 && file_exists(slot_path(slots_mode, slot));
}

bool SavedGames::write_game(const std::string& path, std::string* error)
{
    std::string fault;
    if (write_profile_file(
            path, [this](io::OStream& out) { Game::write(out, *game_); }, &fault))
        return true;
    if (error)
        *error = fault;
    else
        tell(fault);
    return false;
}

bool SavedGames::save_autosave(std::string* error)
{
    // A failed write keeps the last good save and the running game: the screens still use it.
    return game_ && write_game(autosave_path(name_), error);
}

bool SavedGames::save_slot(int slot)
{
    if (!game_ || slot < 0)
        return false;
    const std::string path = slot_path(name_, slot);
    if (!write_game(path))
        return false;
    const auto list = slot_lists_.find(name_);
    if (list == slot_lists_.end() || slot >= list->second->size())
        return false;
    SavedSlots::Slot& entry = list->second->at(slot);
    entry.difficulty = game_->difficult();
    entry.day = game_->day();
    if (uint64_t time = 0; file_write_time(path, time))
        entry.set_time(time);
    // Should the table not follow (a kill, a full disk), its next reading finds the slot file.
    return write_slots(name_);
}

bool SavedGames::write_slots(const std::string& mode)
{
    const auto list = slot_lists_.find(mode);
    if (list == slot_lists_.end())
        return false;
    std::string error;
    const SavedSlots& table = *list->second;
    if (write_profile_file(
            slots_path(mode), [&table](io::OStream& out) { write_saved_slots(out, table); }, &error))
        return true;
    tell(error);
    return false;
}

SavedSlots& SavedGames::slots()
{
    std::shared_ptr<SavedSlots>& list = slot_lists_[slots_mode];
    if (list)
        return *list;
    list = std::make_shared<SavedSlots>();
    std::string error;
    // A damaged table is set aside and made anew from the slot files.
    const ProfileFileResult result = read_profile_file(
        slots_path(slots_mode), [&list](io::IStream& in) { read_saved_slots(in, *list); }, &error);
    if (result != ProfileFileResult::read)
        *list = SavedSlots();
    if (result == ProfileFileResult::damaged)
        tell(error);
    const bool changed = follow_slot_files(slots_mode, *list);
    if (changed || result == ProfileFileResult::damaged)
        write_slots(slots_mode);
    return *list;
}

bool SavedGames::follow_slot_files(const std::string& mode, SavedSlots& table) const
{
    bool changed = false;
    for (int slot = 0; slot < table.size(); ++slot)
    {
        SavedSlots::Slot& entry = table.at(slot);
        const std::string path = slot_path(mode, slot);
        if (!is_saved_game_file(path))
        {
            changed = changed || !entry.is_empty();
            entry = SavedSlots::Slot();
            continue;
        }
        uint64_t time = 0;
        if (!entry.is_empty() && file_write_time(path, time) && time == entry.time())
            continue;
        SavedSlots::Slot found = entry;
        if (listed_summary(path, found))
        {
            changed = changed || !(found == entry);
            entry = found;
        }
        else if (!is_saved_game_file(path))
        {
            // Set aside as damaged, and told: the slot is free.
            changed = changed || !entry.is_empty();
            entry = SavedSlots::Slot();
        }
    }
    return changed;
}

void SavedGames::close()
{
    name_.clear();
    game_.reset();
}

void SavedGames::discard_autosave()
{
    if (is_plain_name(name_) && file_exists(autosave_path(name_)))
    {
        std::string aside;
        platform::set_aside_damaged_file(autosave_path(name_), &aside);
        default_warning_log.line_named("saves")
            << "the autosave of \"" << name_ << "\" was set aside as \"" << aside << "\"";
    }
    close();
}

void SavedGames::tell(const std::string& text) const
{
    if (notice_)
        notice_(text);
}

} // namespace tavok::sunvale
