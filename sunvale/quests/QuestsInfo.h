#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo::quests
{
class QuestSet;
}

namespace tavok::sunvale
{

// The player's quest log: the quests taken, keyed by location + "/" + quest name, with who gave
// them, their title and their tasks. Quest words fill it; it drops by itself only the quests
// the engine reports done. Owned and saved by the Game.
class QuestsInfo
{
public:
    struct Task
    {
        std::string item;
        bool has_count = false;
        int32_t count = 0;
        // The quest screen's: a task told in words, item being the text's path. The log's
        // record does not hold it.
        bool in_words = false;
    };

    struct Entry
    {
        std::string person;
        std::vector<Task> tasks;
        // The skin path of the title text (the text itself in entries of old saves).
        std::string title;
        std::string quest_name;
        std::string location;
        std::string group_id;
    };

    using Entries = std::map<std::string, Entry>;

    // Each operation but set_title marks the log changed; those naming a key without entry
    // create an empty one first.
    void add_quest(const std::string& key, const std::string& person, const std::string& title,
                   const std::string& quest_name, const std::string& location, const std::string& group_id);
    void set_title(const std::string& key, const std::string& title);
    void add_task(const std::string& key, const std::string& item);
    void add_task_count(const std::string& key, const std::string& item, int count);
    void clear_tasks(const std::string& key);
    void set_person(const std::string& key, const std::string& person);
    void remove_quest(const std::string& key);
    void clear();

    // News the player has not looked at (the statistics panel's quest button blinks).
    bool is_changed() const { return changed_; }
    void set_changed(bool changed) { changed_ = changed; }

    // Drops the first entry (in key order) of the location whose quest the set reports done.
    void update_from(const lumo::quests::QuestSet& quests, const std::string& location);

    const Entries& entries() const { return entries_; }

    // The log record (version 1, entries of version 3). Reading takes every older layout and
    // changes the log only when the whole record reads.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    Entries entries_;
    bool changed_ = false;
};

} // namespace tavok::sunvale
