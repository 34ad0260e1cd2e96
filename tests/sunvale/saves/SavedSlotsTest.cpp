/*
 * Checks the table of saved slots in two ways: as a record read from hand-made bytes, and as the
 * index a store keeps beside its slot files. The store tests save real games into the fixture's
 * folder, then shorten, damage or remove the table or a slot file, and open a second store on the
 * same folder to see what it makes of them. They pin that the slot files decide: a missing or
 * short table is filled in from them, and a file that cannot be read is set aside.
 */
#include "sunvale/saves/SavedSlots.h"

#include "../game/RecordBytes.h"
#include "SaveFixture.h"
#include "sunvale/saves/SavedGames.h"
#include "tavok/io/IFStream.h"

#include <chrono>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using namespace savetest;

// A Windows file time from the standard clock, worked out apart from the game's code.
uint64_t windows_file_time(const fs::path& path)
{
    using namespace std::chrono;
    const auto written = fs::file_time_type::clock::to_sys(fs::last_write_time(path));
    const auto since_1970 = duration_cast<nanoseconds>(written.time_since_epoch()).count();
    // Windows file times count ticks of 100 ns, so the nanoseconds are divided by 100, dropping
    // the rest, and the constant moves the start from 1970 back to the Windows epoch. One second
    // into 1970 gives 10000000 plus the constant.
    return static_cast<uint64_t>(since_1970 / 100) + 116444736000000000ull;
}

TEST(SavedSlots, ANewTableHasFiveEmptySlots)
{
    const SavedSlots slots;
    ASSERT_EQ(slots.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(slots.at(i).is_empty());
    EXPECT_FALSE(slots.has_any_game());
    EXPECT_THROW(slots.at(5), std::out_of_range);
}

// Both container layouts of the table and its edge counts.
TEST(SavedSlots, ReadsBothLayoutsAndRefusesImpossibleCounts)
{
    // Entry i holds 0, difficulty 1, day i, then the time as a low half i + 1 and a high half 0,
    // so entry 4 reads back as day 4 and time 5. The count is given apart from the number of
    // entries so that it can promise more than the bytes hold.
    const auto table = [](int32_t count, bool marked, int entries)
    {
        gametest::Bytes bytes;
        bytes.i32(0);
        if (marked)
            bytes.i32(-2);
        bytes.i32(count);
        for (int i = 0; i < entries; ++i)
            bytes.i32(0).i32(1).i32(i).i32(i + 1).i32(0);
        return bytes.bytes();
    };
    // The table does not shrink below five: counts 0 and 1 are accepted and still leave five
    // slots, 7 makes it grow, and a refused count leaves the five it had.
    const struct
    {
        const char* what;
        std::string bytes;
        bool ok;
        int size;
    } cases[] = {
        {"five", table(5, false, 5), true, 5},       {"five after -2", table(5, true, 5), true, 5},
        {"none", table(0, false, 0), true, 5},       {"2^31 - 1", table(0x7FFFFFFF, false, 5), false, 5},
        {"one", table(1, false, 1), true, 5},        {"seven", table(7, true, 7), true, 7},
        {"negative", table(-7, false, 0), false, 5}, {"more than given", table(6, false, 5), false, 5},
    };
    for (const auto& c : cases)
    {
        SavedSlots slots;
        gametest::Reader reader(c.bytes);
        // A refused count has to show in ok() and not as an exception, which would end the test at
        // the first bad case.
        reader.in.exceptions(io::Stream::bad_bit);
        read_saved_slots(reader.in, slots);
        EXPECT_EQ(reader.in.ok(), c.ok) << c.what;
        ASSERT_EQ(slots.size(), c.size) << c.what;
        // Version, count and five entries make 108 bytes; a shorter good record has no entry 4 to
        // compare.
        if (c.ok && c.bytes.size() >= 8 + 5 * 20)
        {
            EXPECT_EQ(slots.at(4).day, 4) << c.what;
            EXPECT_EQ(slots.at(4).difficulty, 1) << c.what;
            EXPECT_EQ(slots.at(4).time(), 5u) << c.what;
        }
        if (!c.ok)
        {
            EXPECT_FALSE(slots.has_any_game()) << c.what << ": a failed read leaves the table as it was";
        }
    }
}

class SlotStore : public SaveFixture
{
protected:
    SavedGames store{(root / "0").string()};
};

TEST_F(SlotStore, ASlotSaveRecordsDayDifficultyAndTheFilesTimeAndTheTableRoundTrips)
{
    // This call also reads the table, which has to happen before the save: save_slot returns false
    // while the table is unread.
    ASSERT_FALSE(store.slots().has_any_game());
    store.new_game("adventure");
    ASSERT_TRUE(store.has_game());
    for (int i = 0; i < 7; ++i)
        store.game()->next_day();
    store.game()->set_difficult(hardcore);
    ASSERT_TRUE(store.save_slot(2));

    const SavedSlots::Slot& slot = store.slots().at(2);
    EXPECT_EQ(slot.day, 7);
    EXPECT_EQ(slot.difficulty, 1);
    EXPECT_EQ(slot.time(), windows_file_time(store.slot_path("adventure", 2)));
    EXPECT_TRUE(store.slots().has_any_game());

    SavedSlots read;
    io::IFStream in(store.slots_path("adventure"));
    read_saved_slots(in, read);
    EXPECT_EQ(read, store.slots());
    // The header's 21 bytes are the 17 letters of the stream name and a 4-byte number, so the file
    // has 21 + 8 + 100 = 129 bytes.
    EXPECT_EQ(fs::file_size(store.slots_path("adventure")), 21u + 8u + 5u * 20u)
        << "header, version, count, slots";
}

TEST_F(SlotStore, ASlotOutsideTheTableOrBeforeItWasReadIsWrittenButNotRecorded)
{
    store.new_game("adventure");
    EXPECT_FALSE(store.save_slot(1)) << "the table was never read";
    EXPECT_TRUE(fs::exists(store.slot_path("adventure", 1)));
    EXPECT_FALSE(fs::exists(store.slots_path("adventure")));

    // The slot file is the truth: reading the slots makes the missing table from it.
    EXPECT_EQ(store.slots().at(1).time(), windows_file_time(store.slot_path("adventure", 1)));
    EXPECT_TRUE(fs::exists(store.slots_path("adventure")));
    // False here means "not recorded", not "not written": index 5 is one past the table, yet its
    // game file is made.
    EXPECT_FALSE(store.save_slot(5));
    EXPECT_TRUE(fs::exists(store.slot_path("adventure", 5)));
    EXPECT_EQ(store.slots().size(), 5) << "a slot outside the table is not recorded";
    EXPECT_FALSE(store.save_slot(-1));

    EXPECT_TRUE(store.load_slot("adventure", 5)) << "the file is a whole game";
}

TEST_F(SlotStore, AWellFormedTableOfFewerSlotsHidesNoSlotFile)
{
    store.new_game("adventure");
    ASSERT_EQ(store.slots().size(), 5);
    for (int slot = 0; slot < 5; ++slot)
        ASSERT_TRUE(store.save_slot(slot));
    const std::string table = store.slots_path("adventure");
    const std::string header = read_file(table).substr(0, 21);
    for (const int32_t count : {0, 1})
    {
        gametest::Bytes bytes;
        bytes.i32(0).i32(count);
        // The single row says day 3 and time 0 although slot 0 has a file, so the check below also
        // shows that the file's time wins over the row's.
        for (int i = 0; i < count; ++i)
            bytes.i32(0).i32(0).i32(3).i32(0).i32(0);
        write_file(table, header + bytes.bytes());
        // The first store already holds its five slots in memory; only a new one reads the
        // shortened table from disk.
        SavedGames again((root / "0").string());
        ASSERT_EQ(again.slots().size(), 5) << count;
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(again.slots().at(slot).time(), windows_file_time(store.slot_path("adventure", slot)))
                << "slot " << slot << " of a table of " << count;
    }
}

TEST_F(SlotStore, WithoutTheTableADamagedSlotFileIsToldAndSetAsideAndItsSlotFree)
{
    store.new_game("adventure");
    ASSERT_EQ(store.slots().size(), 5);
    ASSERT_TRUE(store.save_slot(1));
    ASSERT_TRUE(store.save_slot(2));
    fs::remove(store.slots_path("adventure"));
    const std::string damaged = store.slot_path("adventure", 2);
    // Sixty bytes keep the 21-byte header whole, so the damage shows only in the game behind it.
    write_file(damaged, read_file(damaged).substr(0, 60));

    std::vector<std::string> told;
    SavedGames again((root / "0").string(), [&](const std::string& text) { told.push_back(text); });
    EXPECT_FALSE(again.slots().at(1).is_empty());
    EXPECT_TRUE(again.slots().at(2).is_empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(damaged), std::string::npos) << told[0];
    EXPECT_FALSE(again.slot_file_exists(2)) << "an empty slot has no file to save over";
    EXPECT_TRUE(fs::exists(damaged + ".bad"));
}

TEST_F(SlotStore, ADamagedTableIsSetAsideAndTheSlotsStartEmpty)
{
    const std::string table = store.slots_path("adventure");
    // After a good header, six bytes hold one 32-bit number and half of the next, so the record
    // ends inside its count.
    write_file(table, "tavok::io::Stream" + std::string("\x02\0\0\0", 4) + std::string(6, '\xFF'));
    std::vector<std::string> told;
    SavedGames told_store((root / "0").string(), [&](const std::string& text) { told.push_back(text); });
    // No game has been started in this store, and slots() still reads the table of "adventure".
    EXPECT_FALSE(told_store.slots().has_any_game());
    EXPECT_EQ(told_store.slots().size(), 5);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(table), std::string::npos) << told[0];
    EXPECT_TRUE(fs::exists(table + ".bad"));
    EXPECT_TRUE(fs::exists(table)) << "made anew from the slot files";
}

} // namespace
} // namespace tavok::sunvale
