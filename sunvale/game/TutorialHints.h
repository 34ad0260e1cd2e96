#pragma once

#include "tavok/math/Point2.h"

#include <list>
#include <map>
#include <memory>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class GameSession;
class TutorialScreen;

// The game's queues of tutorial hints, per screen key, with the balloon position of each queued
// hint and the switch that turns hint screens off. Saved with the game; which hints the player
// has seen belongs to the profile.
class TutorialHints
{
public:
    using Queues = std::map<std::string, std::list<std::string>>;
    using Positions = std::map<std::string, std::map<std::string, math::Point2<int>>>;

    TutorialHints();
    ~TutorialHints();
    TutorialHints(const TutorialHints&) = delete;
    TutorialHints& operator=(const TutorialHints&) = delete;

    // Appends the hint to the key's queue; false, with nothing changed, when it is queued already.
    bool queue(const std::string& screen_key, const std::string& hint);
    // Takes the hint out of the key's queue; false when it was not queued.
    bool unqueue(const std::string& screen_key, const std::string& hint);
    void set_position(const std::string& screen_key, const std::string& hint,
                      const math::Point2<int>& position);
    // False, with out unchanged, when the pair has no position.
    bool position(const std::string& screen_key, const std::string& hint, math::Point2<int>& out) const;

    // Shows the key's next hint that the profile has not seen, dropping those it has; true only
    // when a tutorial screen was pushed. The previous tutorial screen goes first.
    bool show_next(GameSession* session, const std::string& screen_key);
    // Marks the hint seen and pushes its screen (nothing while hints are off, true all the same);
    // false when it was seen already or another tutorial screen is open.
    bool show_once(GameSession* session, const std::string& screen_key, const std::string& hint);
    const TutorialScreen* open_screen() const { return open_screen_.get(); }

    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    const Queues& queues() const { return queues_; }
    const Positions& positions() const { return positions_; }

private:
    friend void read_tutorial_hints(io::IStream& in, TutorialHints& hints);

    std::unique_ptr<TutorialScreen> open_screen_;
    Queues queues_;
    Positions positions_;
    bool enabled_ = true;
};

// Version 1: the queues, the positions, the switch. Version 0 ends before the switch, which then
// keeps its value.
void write_tutorial_hints(io::OStream& out, const TutorialHints& hints);
void read_tutorial_hints(io::IStream& in, TutorialHints& hints);

} // namespace tavok::sunvale
