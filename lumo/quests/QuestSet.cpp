/*
 * Keeps a town's quests in a map whose key must equal the quest's own name, which loading, adding
 * and renaming preserve. Loading builds new quest objects that take over their namesakes' state
 * before replacing them, and updating walks a copy of the list.
 */
#include "lumo/quests/QuestSet.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestLoaders.h"
#include "lumo/xml/Document.h"

#include <stdexcept>
#include <vector>

namespace tavok::lumo::quests
{

void QuestSet::load(const std::string& file_path)
{
    const xml::Document document(file_path);
    if (!document.load_error().empty())
        throw std::runtime_error("\"" + file_path + "\" cannot be used: " + xml::damaged_file_words);
    const xml::Node::Ptr root = document.find_node("quests");
    if (!root)
        return;
    for (const xml::Node::Ptr& child : root->children())
    {
        std::shared_ptr<Quest> quest = load_quest(*child, this);
        // Merge before add: add drops the set's hold on the old quest and may destroy it. A name
        // repeated in the file merges with the one just added.
        if (const Quest* old = find(quest->name()))
            quest->merge_state(*old);
        add(std::move(quest));
    }
}

Quest* QuestSet::find(const std::string& name) const
{
    const auto found = quests_.find(name);
    return found == quests_.end() ? nullptr : found->second.get();
}

void QuestSet::add(std::shared_ptr<Quest> quest)
{
    if (quest)
        quests_[quest->name()] = std::move(quest);
}

void QuestSet::rename(const std::string& old_name, const std::string& new_name)
{
    if (old_name == new_name)
        return;
    const auto found = quests_.find(old_name);
    if (found == quests_.end())
        return;
    // Keeps the quest alive once erase drops the map's reference; a quest already stored under
    // new_name is replaced.
    std::shared_ptr<Quest> quest = found->second;
    quests_.erase(found);
    quest->set_name(new_name);
    quests_[new_name] = std::move(quest);
}

void QuestSet::update(QuestsEvents* events)
{
    // The game's words may evaluate the set again or reload it while the walk is on.
    std::vector<std::shared_ptr<Quest>> quests;
    quests.reserve(quests_.size());
    for (const auto& [name, quest] : quests_)
        quests.push_back(quest);
    // Copied anew for each call, so a group switched during one quest's evaluation counts for the
    // next.
    for (const auto& quest : quests)
        quest->update_enabled(events, std::string(active_group_));
}

bool QuestSet::all_quests_done() const
{
    for (const auto& [name, quest] : quests_)
        if (name != "open_all_locations" && quest->status() == quest_status_none &&
            !quest->declared_sub_quests().empty())
            return false;
    return true;
}

} // namespace tavok::lumo::quests
