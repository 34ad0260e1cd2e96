#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace tavok::lumo::quests
{

class Quest;
class QuestsEvents;

// The quests of one town by name, with the active quest group that decides which of them can
// be enabled. Owns its quests; reloading the file replaces them (pointers into the old ones go
// stale).
class QuestSet
{
public:
    using Quests = std::map<std::string, std::shared_ptr<Quest>>;

    QuestSet() = default;
    QuestSet(const QuestSet&) = delete;
    QuestSet& operator=(const QuestSet&) = delete;

    // Reads the quest file: each quest replaces its namesake, keeping the namesake's state
    // (Quest::merge_state); quests the file does not name stay. A missing or damaged file, or
    // one without "quests", changes nothing; a damaged one is also refused with
    // std::runtime_error naming the file and the fault, so that no half story is played.
    void load(const std::string& file_path);

    Quest* find(const std::string& name) const;
    // Stored under its name, replacing a namesake.
    void add(std::shared_ptr<Quest> quest);
    void erase(const std::string& name) { quests_.erase(name); }
    void rename(const std::string& old_name, const std::string& new_name);
    void clear() { quests_.clear(); }
    const Quests& quests() const { return quests_; }
    Quests& quests() { return quests_; }

    const std::string& active_group() const { return active_group_; }
    void set_active_group(const std::string& group) { active_group_ = group; }

    // Evaluates every quest in name order (Quest::update_enabled).
    void update(QuestsEvents* events);
    // True unless a quest other than "open_all_locations" is not done and declares steps.
    bool all_quests_done() const;

    // The set in the quest file's grammar; nothing for an empty set.
    void write_xml(std::ostream& out, bool with_headers) const;

private:
    Quests quests_;
    std::string active_group_;
};

} // namespace tavok::lumo::quests
