#pragma once

#include "sunvale/medals/Medal.h"

#include <memory>
#include <set>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

// One player profile: the name the player typed, the numbered folder of its files, and what the
// player has already seen and played.
class User
{
public:
    User(std::string name, std::string folder);

    const std::string& name() const { return name_; }
    std::string folder() const { return folder_; }

    void mark_tutorial_shown(const std::string& flag) { tutorials_shown_.insert(flag); }
    void clear_tutorials_shown() { tutorials_shown_.clear(); }
    bool tutorial_shown(const std::string& flag) const { return tutorials_shown_.count(flag) != 0; }
    const std::set<std::string>& tutorials_shown() const { return tutorials_shown_; }

    void add_played_mode(const std::string& mode) { played_modes_.insert(mode); }
    bool is_new_mode(const std::string& mode) const { return played_modes_.count(mode) == 0; }
    const std::set<std::string>& played_modes() const { return played_modes_; }

    // Every kind of medal, at the levels won, with the managers' counters.
    Medals& medals() { return medals_; }
    const Medals& medals() const { return medals_; }

private:
    friend void read_user(io::IStream& in, User& user);

    std::string name_;
    std::string folder_;
    std::set<std::string> tutorials_shown_;
    std::set<std::string> played_modes_;
    Medals medals_;
};

// The "user.dat" record: version 2, the shown tutorials, the played modes and the medal list.
// Reading accepts versions 0 and 1, which end earlier, and completes the medals; a failed
// stream throws.
void write_user(io::OStream& out, const User& user);
void read_user(io::IStream& in, User& user);

} // namespace tavok::sunvale
