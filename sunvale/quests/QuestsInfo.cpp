/*
 * Keeps the quest log as an ordered map and turns it into a versioned binary record and back. Most
 * operations edit the entry under one key, while update_from compares a location's entries with
 * the engine's quest states and drops finished ones, one per call. The record carries no field
 * names, so writing and reading must pass through the fields in the same order, and a layout
 * change needs a higher version with a matching branch in the reader.
 */
#include "sunvale/quests/QuestsInfo.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestSet.h"
#include "tavok/io/StreamFunctions.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{
namespace
{

constexpr int32_t log_version = 1;
constexpr int32_t entry_version = 3;

void write_task(io::OStream& out, const QuestsInfo::Task& task)
{
    // The reader consumes this number without branching on it, but it must stay in place or the
    // count would be read from the wrong bytes.
    io::write_int(out, int32_t{0});
    io::write_int(out, task.count);
    io::write_chars(out, task.item);
    io::write_bool(out, task.has_count);
}

void read_task(io::IStream& in, QuestsInfo::Task& task)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_int(in, task.count);
    io::read_string(in, task.item);
    io::read_bool(in, task.has_count);
}

void write_entry(io::OStream& out, const QuestsInfo::Entry& entry)
{
    io::write_int(out, entry_version);
    io::write_chars(out, entry.person);
    io::detail::write_count(out, entry.tasks.size());
    for (const QuestsInfo::Task& task : entry.tasks)
        write_task(out, task);
    io::write_chars(out, entry.title);
    io::write_chars(out, entry.quest_name);
    io::write_chars(out, entry.location);
    io::write_chars(out, entry.group_id);
}

// Fields that an older record lacks keep their empty defaults. An entry of version 1 gets a quest
// name but an empty location, so update_from passes over it for any named location.
void read_entry(io::IStream& in, QuestsInfo::Entry& entry)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_string(in, entry.person);
    uint32_t count = 0;
    // Testing ok() on each round ends the loop at the first failed read, so a count larger than
    // the data does not go on appending empty tasks.
    if (io::detail::read_count(in, count, true))
        for (uint32_t i = 0; i < count && in.ok(); ++i)
            read_task(in, entry.tasks.emplace_back());
    // Before version 3 the title was stored as a wide string; reading it as a narrow one would
    // misplace every field after it.
    if (version < 3)
    {
        std::wstring title;
        io::read_wstring(in, title);
        entry.title = Zest::WStringToString(title);
    }
    else
        io::read_string(in, entry.title);
    if (version >= 1)
        io::read_string(in, entry.quest_name);
    if (version >= 2)
        io::read_string(in, entry.location);
    if (version >= 3)
        io::read_string(in, entry.group_id);
}

} // namespace

void QuestsInfo::add_quest(const std::string& key, const std::string& person, const std::string& title,
                           const std::string& quest_name, const std::string& location,
                           const std::string& group_id)
{
    // Replaces the whole entry, so adding a quest again under the same key discards its earlier
    // tasks.
    entries_[key] = Entry{person, {}, title, quest_name, location, group_id};
    changed_ = true;
}

void QuestsInfo::set_title(const std::string& key, const std::string& title)
{
    entries_[key].title = title;
}

void QuestsInfo::add_task(const std::string& key, const std::string& item)
{
    entries_[key].tasks.push_back(Task{item, false, 0});
    changed_ = true;
}

void QuestsInfo::add_task_count(const std::string& key, const std::string& item, int count)
{
    entries_[key].tasks.push_back(Task{item, true, count});
    changed_ = true;
}

void QuestsInfo::clear_tasks(const std::string& key)
{
    entries_[key].tasks.clear();
    changed_ = true;
}

void QuestsInfo::set_person(const std::string& key, const std::string& person)
{
    entries_[key].person = person;
    changed_ = true;
}

void QuestsInfo::remove_quest(const std::string& key)
{
    entries_.erase(key);
    changed_ = true;
}

void QuestsInfo::clear()
{
    entries_.clear();
    changed_ = true;
}

void QuestsInfo::update_from(const lumo::quests::QuestSet& quests, const std::string& location)
{
    for (const auto& [key, entry] : entries_)
    {
        if (entry.location != location)
            continue;
        const lumo::quests::Quest* quest = quests.find(entry.quest_name);
        if (!quest || quest->status() != lumo::quests::quest_status_done)
            continue;
        // The quest's own key; an entry filed under another key (an old save) goes itself once
        // that key is gone, so it never keeps the location's later entries from being dropped.
        if (entries_.erase(location + "/" + entry.quest_name) == 0)
            entries_.erase(std::string(key));
        changed_ = true;
        // The loop has to end here, because the erase may have destroyed the node that the
        // iterator, key and entry refer to. With "town/a" and "town/b" both done, this call drops
        // "town/a" and the next one "town/b".
        return;
    }
}

void QuestsInfo::write(io::OStream& out) const
{
    io::write_int(out, log_version);
    io::detail::write_count(out, entries_.size());
    for (const auto& [key, entry] : entries_)
    {
        io::write_chars(out, key);
        write_entry(out, entry);
    }
    io::write_bool(out, changed_);
}

void QuestsInfo::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    Entries entries;
    uint32_t count = 0;
    if (io::detail::read_count(in, count, true))
        for (uint32_t i = 0; i < count && in.ok(); ++i)
        {
            std::string key;
            io::read_string(in, key);
            Entry entry;
            read_entry(in, entry);
            // Should a key occur twice in the record, the later entry wins.
            entries[key] = std::move(entry);
        }
    bool changed = false;
    // A record of version 0 ends after its entries and is taken as unchanged.
    if (version >= 1)
        io::read_bool(in, changed);
    if (!in.ok())
        return;
    entries_ = std::move(entries);
    changed_ = changed;
}

} // namespace tavok::sunvale
