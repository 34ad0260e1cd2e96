#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace Zest
{
class SoundInstance;
class SoundManager;
} // namespace Zest

namespace tavok::lumo
{

// The playing sounds of the engine, addressed by handles from 1 (0 means none), over the
// sound manager that the source gives at each call (none: nothing loads or plays). A sound
// that cannot be loaded is logged once and leaves a silent WAV file under its name, so that
// later loads find one.
class SoundBoard
{
public:
    using ManagerSource = std::function<Zest::SoundManager*()>;

    explicit SoundBoard(ManagerSource manager);
    SoundBoard(const SoundBoard&) = delete;
    SoundBoard& operator=(const SoundBoard&) = delete;

    // The loaded id of the name, its extension ignored and backslashes read as "/"; -1 when
    // it cannot be loaded, and then a silent "name.wav" is written unless a file is there or
    // the name leaves the working folder.
    int load(const std::string& name);
    // Starts a loaded sound; its handle, or 0 for id -1 or when no instance is free.
    int play(int sound_id, bool loop);
    int play(const std::string& name, bool loop);
    // Plays one of the numbered variants "name_0", "name_1" ... that exist, chosen by the
    // project's generator; the name itself without variants.
    int play_random_variant(const std::string& name, bool loop);

    // Handles not in the table are ignored: volume 0, not playing.
    void stop(int handle);
    void set_volume(int handle, double volume);
    double volume(int handle) const;
    // The volume in percent, rounded.
    int volume_percent(int handle) const;
    bool is_playing(int handle) const;
    void release(int sound_id);
    // Gives back every instance that has finished.
    void release_non_playing();
    // Drops every handle without touching its instance: the sound manager that made them is
    // going away with its application, and a later application starts with a clean board.
    void forget_all();

private:
    Zest::SoundInstance* find(int handle) const;
    int next_handle();

    ManagerSource manager_;
    uint32_t counter_ = 1;
    std::map<int, Zest::SoundInstance*> playing_; // not owned: the manager's
    std::set<std::string> reported_;              // missing sounds already logged
};

} // namespace tavok::lumo
