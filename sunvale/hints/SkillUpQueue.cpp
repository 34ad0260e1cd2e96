/*
 * Turns reported skill raises into panels and shows them one after another. While the list is not
 * empty, only its front panel is a child of the host. Each step first runs the front panel down,
 * then appends the new raises.
 */
#include "sunvale/hints/SkillUpQueue.h"

#include "sunvale/game/Game.h"
#include "sunvale/hints/SkillUpControl.h"

#include <map>
#include <string>

namespace tavok::sunvale
{

SkillUpQueue::~SkillUpQueue()
{
    clear();
}

void SkillUpQueue::clear()
{
    if (!entries_.empty())
        entries_.front().control->remove_from_parent();
    entries_.clear();
}

void SkillUpQueue::update(Game& game, float step_seconds)
{
    if (!entries_.empty())
    {
        Entry& front = entries_.front();
        front.control->advance(step_seconds);
        front.seconds_left -= step_seconds;
        if (front.seconds_left <= 0.0f)
        {
            front.control->remove_from_parent();
            entries_.pop_front();
            if (!entries_.empty())
                host_.add_child(entries_.front().control.get());
        }
    }
    std::map<std::string, float> raises;
    if (!game.skill_events().take_pending(raises))
        return;
    for (const auto& [skill, amount] : raises)
    {
        // Building the panel applies the raise, so the skill improves now even if the panel has to
        // wait.
        auto control = std::make_shared<SkillUpControl>(game.skills(), skill, amount);
        // Tested before the push: only a panel that becomes the front goes on screen.
        if (entries_.empty())
            host_.add_child(control.get());
        entries_.push_back({control, 10.0f});
    }
}

} // namespace tavok::sunvale
