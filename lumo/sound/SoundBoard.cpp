/*
 * Loads sounds by name and tracks the started instances in a table from handle to instance. A name
 * is split, stripped of its extension and given to the sound manager, whose id then yields an
 * instance to play under a fresh handle. The manager is asked for again on each load, start and
 * release of a sound, so it may be absent at one call and present at the next. Finished instances
 * stay in the table until a sweep, which each start performs first.
 */
#include "lumo/sound/SoundBoard.h"

#include "lumo/sound/EmptyWav.h"
#include "lumo/stream/DataFile.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/log/LogChannel.h"
#include "tavok/random/Random.h"
#include "zest/sound/SoundInstance.h"
#include "zest/sound/SoundManager.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

namespace tavok::lumo
{
namespace
{

LogChannel sound_log("Sound", log_warning_bit);

struct PathParts
{
    std::string folder; // with its closing "/", or empty
    std::string stem;
    std::string extension; // with its dot, or empty
};

// Backslashes from data become "/" here, so no path is built with them.
PathParts split(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    PathParts parts;
    std::string name = path;
    if (slash != std::string::npos)
    {
        parts.folder = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
    const std::size_t dot = name.rfind('.');
    // Only the last part of the path is searched for a dot, so "a.b/c" has the stem "c". Without a
    // dot the position is npos and substr takes the whole name.
    parts.stem = name.substr(0, dot);
    if (dot != std::string::npos)
        parts.extension = name.substr(dot);
    return parts;
}

// The placeholder's name comes from data: it stays below the working folder, which is the
// data folder.
bool may_write_placeholder(const std::string& stripped)
{
    // A leading slash would make the path absolute, and a closing one means that the stem is
    // empty.
    if (stripped.empty() || stripped.front() == '/' || stripped.back() == '/')
        return false;
    for (std::size_t begin = 0; begin <= stripped.size();)
    {
        // For the last part find gives npos, which min turns into the length; begin then steps
        // past the length and ends the loop.
        const std::size_t end = std::min(stripped.find('/', begin), stripped.size());
        // Whole parts are compared: "a/../b" is refused, while "a..b" passes.
        if (stripped.compare(begin, end - begin, "..") == 0)
            return false;
        begin = end + 1;
    }
    return true;
}

bool variant_exists(const std::string& form, const std::string& extension)
{
    // A given extension is the only one tried; the list serves names that come without one.
    if (!extension.empty())
        return data_file_exists(form + extension);
    constexpr std::array<const char*, 4> known = {".wav", ".ogg", ".mp3", ".au"};
    return std::any_of(known.begin(), known.end(),
                       [&form](const char* each) { return data_file_exists(form + each); });
}

} // namespace

SoundBoard::SoundBoard(ManagerSource manager) : manager_(std::move(manager)) {}

int SoundBoard::load(const std::string& name)
{
    ProfileScope scope("load_sound()");
    const PathParts parts = split(name);
    const std::string stripped = parts.folder + parts.stem;
    Zest::SoundManager* manager = manager_();
    // This return comes before the report, so a name asked for without a manager is not marked as
    // missing.
    if (!manager)
        return -1;
    int id = -1;
    {
        ProfileScope loading("LoadSound");
        id = manager->LoadSoundByName(stripped);
    }
    if (id >= 0)
        return id;
    // insert tells whether the name is new, which limits the log to one line for each name. The
    // placeholder below is tried on every failed load.
    if (reported_.insert(stripped).second)
        log_line(sound_log, ("Sound not found, it stays silent: " + stripped).c_str()) << std::endl;
    // Where it cannot be written the sound just stays silent.
    if (may_write_placeholder(stripped))
        create_empty_wav(stripped + ".wav");
    // The result is -1 even when the placeholder has just been written; only a later load can find
    // it.
    return -1;
}

int SoundBoard::play(int sound_id, bool loop)
{
    ProfileScope scope("play_sound(Int loaded_sound_id)");
    // The sweep comes before the checks, so finished instances are given back even when this call
    // starts nothing.
    release_non_playing();
    Zest::SoundManager* manager = manager_();
    // A negative id must stop here, since the cast to unsigned below would turn -1 into a huge
    // index.
    if (sound_id < 0 || !manager)
        return 0;
    Zest::SoundInstance* instance = nullptr;
    {
        ProfileScope taking("GetSoundInstance");
        instance = manager->CreateInstance(static_cast<unsigned>(sound_id));
    }
    if (!instance)
        return 0;
    // A handle is drawn only once there is an instance, so failed starts use up no numbers.
    const int handle = next_handle();
    instance->Play(loop, false);
    playing_[handle] = instance;
    return handle;
}

int SoundBoard::play(const std::string& name, bool loop)
{
    ProfileScope scope("play_sound(const std::string& fname)");
    return play(load(name), loop);
}

int SoundBoard::play_random_variant(const std::string& name, bool loop)
{
    const PathParts parts = split(name);
    std::vector<std::string> variants;
    for (int n = 0;; ++n)
    {
        const std::string form = parts.folder + parts.stem + "_" + std::to_string(n);
        // Counting ends at the first gap: with "name_0" and "name_2" present, only "name_0" is a
        // candidate.
        if (!variant_exists(form, parts.extension))
            break;
        variants.push_back(form + parts.extension);
    }
    if (variants.empty())
        return play(name, loop);
    const int count = static_cast<int>(variants.size());
    // The draw is scaled to 0..count - 1 and rounded by adding 0.5 before the cast. With three
    // variants, half of rand_max gives 1.0 + 0.5, cut to 1, and rand_max itself gives 2.5, cut to
    // 2, the last index.
    const int index = static_cast<int>((count - 1) * static_cast<double>(tavok::rand()) / rand_max + 0.5);
    // The extension only decided which files count as variants; load strips it again.
    return play(variants[static_cast<size_t>(index)], loop);
}

void SoundBoard::stop(int handle)
{
    const auto found = playing_.find(handle);
    if (found == playing_.end())
        return;
    found->second->Stop();
    found->second->Release();
    // The entry must go together with the release, or a later call with this handle would reach an
    // instance already given back.
    playing_.erase(found);
}

void SoundBoard::set_volume(int handle, double volume)
{
    if (Zest::SoundInstance* instance = find(handle))
        instance->SetVolume(volume);
}

double SoundBoard::volume(int handle) const
{
    Zest::SoundInstance* instance = find(handle);
    return instance ? instance->GetVolume() : 0;
}

int SoundBoard::volume_percent(int handle) const
{
    // Adding 0.5 makes the cast round: 0.29 * 100 falls just below 29 in floating point and would
    // be cut to 28.
    return static_cast<int>(volume(handle) * 100 + 0.5);
}

bool SoundBoard::is_playing(int handle) const
{
    Zest::SoundInstance* instance = find(handle);
    return instance && instance->IsPlaying();
}

void SoundBoard::release(int sound_id)
{
    if (Zest::SoundManager* manager = manager_(); manager && sound_id >= 0)
        manager->ReleaseSound(static_cast<unsigned>(sound_id));
}

void SoundBoard::release_non_playing()
{
    ProfileScope scope("release_non_playing()");
    for (auto it = playing_.begin(); it != playing_.end();)
    {
        if (it->second->IsPlaying())
        {
            ++it;
            continue;
        }
        it->second->Release();
        // erase returns the next entry, so the iterator advances here only by assignment. From now
        // on the handle is unknown to the board.
        it = playing_.erase(it);
    }
}

void SoundBoard::forget_all()
{
    playing_.clear();
    reported_.clear();
}

Zest::SoundInstance* SoundBoard::find(int handle) const
{
    const auto found = playing_.find(handle);
    return found == playing_.end() ? nullptr : found->second;
}

int SoundBoard::next_handle()
{
    const uint32_t handle = counter_;
    // 0 means no sound: the counter passes over it when it wraps.
    if (++counter_ == 0)
        counter_ = 1;
    return static_cast<int>(handle);
}

} // namespace tavok::lumo
