/*
 * These tests drive QuestsInfo, a log of entries under keys such as "l/q", through its edits, its
 * clean-up against a town's quests and its binary record. A changed flag runs through them all:
 * edits raise it, set_changed clears it, and the record carries it as its last byte. The record
 * tests share current_record, which spells out the present layout byte by byte, so a change to the
 * format has to be made there as well. Older layouts are built by hand and must stay readable.
 */
#include "sunvale/quests/QuestsInfo.h"

#include "../../tavok/io/StreamTestObjects.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestSet.h"
#include "tavok/io/Failure.h"

#include <functional>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using Keys = std::vector<std::string>;

// Collects the keys in the order of entries(), which is sorted by key and not by time of adding.
// Expected lists have to be written in that order.
Keys keys(const QuestsInfo& info)
{
    Keys names;
    for (const auto& [key, entry] : info.entries())
        names.push_back(key);
    return names;
}

TEST(QuestsInfo, EveryChangeButTheTitleIsNews)
{
    // The calls name "l/q" although the log is empty, so the flag depends on the call and not on a
    // real difference: even removing an absent key or clearing an empty log counts as news.
    const struct
    {
        const char* name;
        std::function<void(QuestsInfo&)> change;
        bool news;
    } cases[] = {
        {"add_quest", [](QuestsInfo& i) { i.add_quest("l/q", "p", "t", "q", "l", "g"); }, true},
        {"set_title", [](QuestsInfo& i) { i.set_title("l/q", "t"); }, false},
        {"add_task", [](QuestsInfo& i) { i.add_task("l/q", "item"); }, true},
        {"add_task_count", [](QuestsInfo& i) { i.add_task_count("l/q", "item", 3); }, true},
        {"clear_tasks", [](QuestsInfo& i) { i.clear_tasks("l/q"); }, true},
        {"set_person", [](QuestsInfo& i) { i.set_person("l/q", "p"); }, true},
        {"remove_quest", [](QuestsInfo& i) { i.remove_quest("absent"); }, true},
        {"clear", [](QuestsInfo& i) { i.clear(); }, true},
    };
    for (const auto& c : cases)
    {
        // A fresh log for each case keeps a flag raised by one change from hiding a missing one in
        // the next.
        QuestsInfo info;
        c.change(info);
        EXPECT_EQ(info.is_changed(), c.news) << c.name;
        info.set_changed(false);
        EXPECT_FALSE(info.is_changed());
    }
}

TEST(QuestsInfo, KeysWithoutEntryGetAnEmptyOne)
{
    QuestsInfo info;
    // Adding a task needs no add_quest before it. The missing entry is created with empty texts,
    // and tasks keep the order in which they were added.
    info.add_task("location_1/seeds", "romashka");
    info.add_task_count("location_1/seeds", "p_romashka_1", 10);
    const QuestsInfo::Entry& entry = info.entries().at("location_1/seeds");
    EXPECT_EQ(entry.person, "");
    EXPECT_EQ(entry.title, "");
    EXPECT_EQ(entry.group_id, "");
    ASSERT_EQ(entry.tasks.size(), 2u);
    // A task added without a count reads as 0, so has_count is what tells it apart from a task
    // whose count really is 0.
    EXPECT_FALSE(entry.tasks[0].has_count);
    EXPECT_EQ(entry.tasks[0].count, 0);
    EXPECT_TRUE(entry.tasks[1].has_count);
    EXPECT_EQ(entry.tasks[1].count, 10);

    // Adding under a key in use replaces the entry: both tasks from above are gone.
    info.add_quest("location_1/seeds", "mayor", "title", "seeds", "location_1", "g");
    EXPECT_TRUE(info.entries().at("location_1/seeds").tasks.empty()) << "adding again starts anew";
    info.set_title("location_2/new", "t");
    EXPECT_EQ(keys(info), (Keys{"location_1/seeds", "location_2/new"}));
}

// update_from removes at most one entry per call, so two done quests need two calls. An entry goes
// when its location is the given one and the town holds a quest of its name that is done.
TEST(QuestsInfo, DropsOneDoneQuestOfTheTownPerUpdate)
{
    lumo::quests::QuestSet town;
    for (const char* name : {"a", "b", "open"})
        town.add(std::make_shared<lumo::quests::Quest>(&town, name));
    town.find("a")->set_status(lumo::quests::quest_status_done);
    town.find("b")->set_status(lumo::quests::quest_status_done);

    QuestsInfo info;
    info.add_quest("l/a", "", "", "a", "l", "");
    info.add_quest("l/b", "", "", "b", "l", "");
    info.add_quest("l/open", "", "", "open", "l", "");
    // Entries that must survive: "ghost" has no quest in the town, "m/a" shares its name with a
    // done quest but belongs to another location, and "l/old" has neither quest name nor location,
    // whatever its key looks like.
    info.add_quest("l/ghost", "", "", "ghost", "l", "");
    info.add_quest("m/a", "", "", "a", "m", "");
    info.add_task("l/old", "from an old save: no quest name");
    info.set_changed(false);

    info.update_from(town, "l");
    EXPECT_EQ(keys(info), (Keys{"l/b", "l/ghost", "l/old", "l/open", "m/a"}));
    EXPECT_TRUE(info.is_changed());
    info.update_from(town, "l");
    EXPECT_EQ(keys(info), (Keys{"l/ghost", "l/old", "l/open", "m/a"}));
    // With a and b gone nothing is left to drop, and an update that removes nothing must leave the
    // flag down.
    info.set_changed(false);
    info.update_from(town, "l");
    EXPECT_FALSE(info.is_changed());
    EXPECT_EQ(info.entries().size(), 4u);
}

std::string current_record()
{
    streamtest::Bytes b;
    // Record version 1, then the number of entries, then the key of the first.
    b.u32(1).u32(1).str("l/q");
    // Entry version 3, the person and the number of tasks. Each task follows as a zero, its count,
    // its name and a byte for has_count.
    b.u32(3).str("mayor").u32(2);
    b.u32(0).u32(0).str("seeds").u8(0);
    b.u32(0).u32(10).str("p_romashka_1").u8(1);
    // Title, quest name, location and group close the entry. The title is a plain byte string
    // here, unlike in the older versions.
    b.str("root/quests/l/quests/q/@header").str("q").str("l").str("g");
    // The changed flag comes once, after the last entry.
    b.u8(1);
    return b.str();
}

TEST(QuestsInfo, RecordRoundTrip)
{
    QuestsInfo info;
    info.add_quest("l/q", "mayor", "root/quests/l/quests/q/@header", "q", "l", "g");
    info.add_task("l/q", "seeds");
    info.add_task_count("l/q", "p_romashka_1", 10);
    streamtest::Writer writer;
    info.write(writer.out);
    EXPECT_EQ(writer.bytes(), current_record());

    // Reading into a second log and writing that again compares all stored fields at once. The
    // empty buffer shows that the reader stops exactly at the end of the record.
    QuestsInfo read;
    streamtest::Reader reader(writer.bytes(), false);
    read.read(reader.in);
    EXPECT_EQ(reader.buffer.in_avail(), 0);
    EXPECT_TRUE(read.is_changed());
    streamtest::Writer again;
    read.write(again.out);
    EXPECT_EQ(again.bytes(), writer.bytes());
}

TEST(QuestsInfo, ReadsOlderRecords)
{
    streamtest::Bytes b;
    // Record version 0 with two entries. Each entry has its own version after its key, so one
    // record can mix them.
    b.u32(0).u32(2);
    // An entry of version 0: the title as UTF-16 text, tasks announced with -2.
    b.str("l/old").u32(0).str("p").u32(0xFFFFFFFE).u32(1).u32(0).u32(4).str("x").u8(1);
    // The title's length counts UTF-16 units, 3 here. The middle one, 0x00E9, becomes the two
    // bytes C3 A9 in the UTF-8 title, which is therefore 4 bytes long.
    b.u32(3).u16(u'T').u16(0x00E9).u16(u'!');
    // An entry of version 2: everything but the group.
    b.str("l/two").u32(2).str("p").u32(0).u32(2).u16(u'A').u16(u'B').str("two").str("l");

    QuestsInfo info;
    // Raised beforehand to show that reading a record without a flag lowers it and does not just
    // leave it alone.
    info.set_changed(true);
    streamtest::Reader reader(b.str(), false);
    info.read(reader.in);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_EQ(reader.buffer.in_avail(), 0);
    EXPECT_FALSE(info.is_changed()) << "a record of version 0 has no flag";
    const QuestsInfo::Entry& old = info.entries().at("l/old");
    EXPECT_EQ(old.title, "T\xC3\xA9!");
    EXPECT_EQ(old.quest_name, "");
    EXPECT_EQ(old.location, "");
    ASSERT_EQ(old.tasks.size(), 1u);
    EXPECT_EQ(old.tasks[0].count, 4);
    EXPECT_TRUE(old.tasks[0].has_count);
    const QuestsInfo::Entry& two = info.entries().at("l/two");
    EXPECT_EQ(two.title, "AB");
    EXPECT_EQ(two.quest_name, "two");
    EXPECT_EQ(two.location, "l");
    EXPECT_EQ(two.group_id, "");
}

TEST(QuestsInfo, ADamagedRecordLeavesTheLogAsItWas)
{
    const std::string whole = current_record();
    // Cuts the record at every length short of the whole, down to nothing. Even when just the
    // final flag byte is missing, read must throw and keep the old entries, so nothing read may
    // reach the log before the last byte is in.
    for (size_t size = 0; size < whole.size(); ++size)
    {
        QuestsInfo info;
        info.add_task("kept", "x");
        streamtest::Reader reader(whole.substr(0, size), false);
        EXPECT_THROW(info.read(reader.in), io::Failure) << size;
        EXPECT_EQ(keys(info), (Keys{"kept"})) << size;
    }
    QuestsInfo info;
    // Announces 2147483647 entries and then ends. The count must not be trusted for reserving
    // memory: the failure has to be io::Failure, not one of allocation.
    streamtest::Reader reader(streamtest::Bytes().u32(1).u32(0x7FFFFFFF).str(), false);
    EXPECT_THROW(info.read(reader.in), io::Failure);
}

} // namespace
} // namespace tavok::sunvale
