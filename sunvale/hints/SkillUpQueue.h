#pragma once

#include <list>
#include <memory>

namespace tavok::lumo
{
class Control;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Game;
class SkillUpControl;

// The game screen's queue of special-skill panels: each raise the game's skill events report
// gets a panel, shown one at a time for 10 seconds of the farm day's steps, on the host control.
class SkillUpQueue
{
public:
    struct Entry
    {
        std::shared_ptr<SkillUpControl> control;
        float seconds_left = 10.0f;
    };

    // The host shows the front panel; it outlives the queue.
    explicit SkillUpQueue(lumo::Control& host) : host_(host) {}
    ~SkillUpQueue();
    SkillUpQueue(const SkillUpQueue&) = delete;
    SkillUpQueue& operator=(const SkillUpQueue&) = delete;

    // One step of the given length: the front panel fades in and runs down, the next one follows
    // it on screen, and the raises reported since the last step join the end.
    void update(Game& game, float step_seconds);
    // Drops every panel (the one on screen goes with it).
    void clear();

    const std::list<Entry>& entries() const { return entries_; }

private:
    lumo::Control& host_;
    std::list<Entry> entries_;
};

} // namespace tavok::sunvale
