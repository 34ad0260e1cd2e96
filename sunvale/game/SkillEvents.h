#pragma once

#include "sunvale/game/GameEventsListener.h"

#include <list>
#include <map>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo::xml
{
class Document;
}

namespace tavok::sunvale
{

class Skills;

// Counts the kills of each pest kind and the harvests of each plant kind towards their special
// factors, in steps from the skills document, and collects the increments the steps earn until
// the game screen takes them.
class SkillEvents : public GameEventsListener
{
public:
    struct Step
    {
        float count = 0.0f; // events still needed
        std::map<std::string, float> effects;
    };
    using Steps = std::map<std::string, std::list<Step>>;

    SkillEvents() = default;

    // Reads the step lists of "character/events"; a loaded game restores them from its record.
    void load_events(const lumo::xml::Document& skills);
    // Moves the pending increments out; false when there are none.
    bool take_pending(std::map<std::string, float>& out);

    // Counts one event of a key (such as "attack_specific_" + a pest's name) whose first steps
    // come from the template list ("kill_bugs_specific", "gather_product").
    void count(const Skills& skills, const std::string& key, const std::string& template_key);

    // A kill counts towards "attack_specific_" + the pest's kind, in its farm's game.
    void on_bug_killed(Bug* bug) override;
    // A harvest counts towards "new_product_specific_" + the plant's kind, in its game; a plant
    // on no ridge has no game and counts nothing.
    void on_product_gathered(Vegetation* where, Product* product) override;

    const std::map<std::string, float>& pending() const { return pending_; }
    const Steps& steps() const { return steps_; }

    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    std::map<std::string, float> pending_;
    Steps steps_;
};

} // namespace tavok::sunvale
