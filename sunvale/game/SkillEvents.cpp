/*
 * Turns kills and harvests into skill increments. The event handlers build a key from the pest's
 * or plant's name and pass it to count, which works through that key's own list of steps, copied
 * from a template list when the key has none. A finished step adds its amounts to pending_, where
 * they wait for take_pending. The remaining steps and the pending amounts are both saved, so a
 * loaded game continues in the middle of a step.
 */
#include "sunvale/game/SkillEvents.h"

#include "lumo/xml/Document.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/Skills.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/io/ValueOperators.h"

namespace tavok::sunvale
{

void SkillEvents::load_events(const lumo::xml::Document& skills)
{
    // Cleared before the lookup, so a document without the node leaves no steps at all rather than
    // the old ones.
    steps_.clear();
    const lumo::xml::Node::Ptr node = skills.find_node("character/events");
    if (!node)
        return;
    for (const lumo::xml::Node::Ptr& event : node->children())
    {
        std::list<Step>& list = steps_[event->name()];
        for (const lumo::xml::Node::Ptr& step_node : event->children())
        {
            Step& step = list.emplace_back();
            if (const lumo::xml::Attribute* value = step_node->find_attribute("value"))
                step.count = static_cast<float>(value->value_int());
            // An effect without "k" is skipped, and one named twice in a step adds up.
            for (const lumo::xml::Node::Ptr& effect : step_node->children())
                if (const lumo::xml::Attribute* k = effect->find_attribute("k"))
                    step.effects[effect->name()] += k->value_float();
        }
    }
}

bool SkillEvents::take_pending(std::map<std::string, float>& out)
{
    if (pending_.empty())
        return false;
    out = std::move(pending_);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly before
    // new increments collect in it.
    pending_.clear();
    return true;
}

// With template steps of 10 and 20, the first pays at the 10th event and the second at the 30th.
// The list is then erased, so the 31st event copies the template again, unless the factor has
// reached its limit. A list already under way is still counted at the limit.
void SkillEvents::count(const Skills& skills, const std::string& key, const std::string& template_key)
{
    if (!steps_.count(key) && !skills.is_at_limit(key))
    {
        const auto found = steps_.find(template_key);
        if (found == steps_.end())
            return;
        // Each key counts down its own copy, which leaves the template whole for other pests or
        // plants.
        const std::list<Step> copy = found->second;
        steps_[key] = copy;
    }
    const auto entry = steps_.find(key);
    if (entry == steps_.end())
        return;
    std::list<Step>& list = entry->second;
    if (!list.empty())
    {
        Step& first = list.front();
        first.count -= 1.0f;
        if (first.count <= 0.0f)
        {
            // The effect names are dropped: a step with effects of 0.1 and 0.2 adds 0.3 under the
            // event's key.
            for (const auto& [label, amount] : first.effects)
                pending_[key] += amount;
            list.pop_front();
        }
    }
    // Erasing the empty list is what lets the next event start over from the template. It also
    // ends the life of the list reference above, so it has to come last.
    if (list.empty())
        steps_.erase(entry);
}

void SkillEvents::write(io::OStream& out) const
{
    // The order of fields here must match read, including the version number in front of each
    // step.
    out << int32_t{0} << pending_ << static_cast<int32_t>(steps_.size());
    for (const auto& [key, list] : steps_)
    {
        out << key << static_cast<int32_t>(list.size());
        for (const Step& step : list)
            out << int32_t{0} << step.count << step.effects;
    }
}

void SkillEvents::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version >> pending_;
    steps_.clear();
    uint32_t keys = 0;
    io::detail::read_count(in, keys, false);
    for (uint32_t i = 0; i < keys && in.ok(); ++i)
    {
        std::string key;
        in >> key;
        std::list<Step> list;
        uint32_t count = 0;
        io::detail::read_count(in, count, true);
        for (uint32_t j = 0; j < count && in.ok(); ++j)
        {
            Step& step = list.emplace_back();
            int32_t step_version = 0;
            in >> step_version >> step.count >> step.effects;
        }
        // A list cut short by a stream failure is dropped instead of being stored half-read.
        if (in.ok())
            steps_[key] = std::move(list);
    }
}

void SkillEvents::on_bug_killed(Bug* bug)
{
    // A bug without a field, or a field without a game, has no skills to check against, so the
    // kill is not counted.
    PestField* field = bug ? bug->field() : nullptr;
    const Game* game = field ? field->game() : nullptr;
    if (game)
        count(game->skills(), "attack_specific_" + bug->name(), "kill_bugs_specific");
}

void SkillEvents::on_product_gathered(Vegetation* where, Product* /*product*/)
{
    const Game* game = where ? where->game() : nullptr;
    if (game)
        count(game->skills(), "new_product_specific_" + where->name_string(), "gather_product");
}

} // namespace tavok::sunvale
