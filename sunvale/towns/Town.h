#pragma once

#include "lumo/quests/QuestSet.h"
#include "sunvale/towns/QuestManager.h"
#include "sunvale/towns/Trader.h"

#include <map>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo
{
class Control;
}

namespace tavok::sunvale
{

class Game;

// The quest side of one location: its quests, the game's quest manager for them, its traders
// and a flag the town screen polls. The game keeps one per location.
class Town
{
public:
    // An empty town for a saved record to fill.
    explicit Town(Game& game);
    // The town of the location, with its quests and their texts; a name that is no plain file
    // name loads nothing.
    Town(Game& game, std::string name);
    virtual ~Town();
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    virtual bool is_finished() const { return finished_; }
    virtual void set_finished() { finished_ = true; }
    virtual void reset_finished() { finished_ = false; }
    // The town record (version 0); reading fails the stream on a name that is no plain name.
    virtual void write(io::OStream& out) const;
    virtual void read(io::IStream& in);
    virtual void update(float /*seconds*/) {}
    virtual void show(lumo::Control* /*parent*/) {}
    virtual void create_control(lumo::Control* /*parent*/) {}
    virtual void hide() {}

    Game* game() const { return game_; }
    const std::string& name() const { return name_; }
    lumo::quests::QuestSet& quests() { return quests_; }
    const lumo::quests::QuestSet& quests() const { return quests_; }
    QuestManager& quest_manager() { return quest_manager_; }
    const QuestManager& quest_manager() const { return quest_manager_; }

    // The quest log drops this town's done quests; then the town's own update.
    void update_quest_info(float seconds);
    // The trader of that name, loaded from the location file the first time it is asked for.
    Trader& trader(const std::string& name);
    const std::map<std::string, Trader>& traders() const { return traders_; }

private:
    Game* game_; // the owner
    lumo::quests::QuestSet quests_;
    std::string name_;
    QuestManager quest_manager_;
    std::map<std::string, Trader> traders_;
    bool finished_ = false;
};

} // namespace tavok::sunvale
