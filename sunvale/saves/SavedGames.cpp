#include "sunvale/saves/SavedGames.h"

#include "platform/files/AtomicFileReplace.h"
#include "sunvale/game/Game.h"
#include "sunvale/profiles/ProfileFile.h"
#include "sunvale/saves/SavedSlots.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/fs/Folders.h"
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
} // namespace

SavedGames::SavedGames(std::string base_folder, Notice notice)
    : base_folder_(std::move(base_folder)), notice_(std::move(notice))
{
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
    return slot >= 0 && load(mode, slot_path(mode, slot));
}

bool SavedGames::load(const std::string& mode, const std::string& path)
{
    close();
    if (!is_plain_name(mode))
        return false;
    name_ = mode;
    game_ = std::make_unique<Game>();
    std::string error;
    // A damaged save is set aside whole; the half-read game goes with the store's close.
    const ProfileFileResult result = read_profile_file(
        path, [this](io::IStream& in) { Game::read(in, *game_); }, &error);
    if (result == ProfileFileResult::read)
        return true;
    close();
    if (result == ProfileFileResult::damaged)
        tell(error);
    return false;
}

bool SavedGames::write_game(const std::string& path)
{
    std::string error;
    if (write_profile_file(
            path, [this](io::OStream& out) { Game::write(out, *game_); }, &error))
        return true;
    tell(error);
    return false;
}

bool SavedGames::save_autosave()
{
    // A failed write keeps the last good save and the running game: the screens still use it.
    return game_ && write_game(autosave_path(name_));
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
    std::string error;
    const SavedSlots& table = *list->second;
    if (write_profile_file(
            slots_path(name_), [&table](io::OStream& out) { write_saved_slots(out, table); }, &error))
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
    // A damaged table is set aside and the slots start empty: the slot files stay as they are.
    if (read_profile_file(
            slots_path(slots_mode), [&list](io::IStream& in) { read_saved_slots(in, *list); }, &error) ==
        ProfileFileResult::damaged)
    {
        *list = SavedSlots();
        tell(error);
    }
    return *list;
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
