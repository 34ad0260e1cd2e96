/*
 * Reads and writes the slot table as a version, a count and then one fixed-size record per slot.
 * The reader fills a separate list and hands it over at the end, so a failed stream leaves the
 * caller's table as it was.
 */
#include "sunvale/saves/SavedSlots.h"

#include "platform/files/FileSearch.h"
#include "tavok/io/StreamFunctions.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
constexpr int32_t record_version = 0;
constexpr std::size_t slots_of_a_new_table = 5;
// The marker before the real count of the newer container layout.
constexpr int32_t count_marker = -2;
// The five numbers are the version, difficulty, day and the two halves of the time, 20 bytes in
// all; a field added to the record must be counted here too.
constexpr uint64_t slot_record_size = 5 * sizeof(int32_t);
} // namespace

SavedSlots::SavedSlots() : slots_(slots_of_a_new_table) {}

bool SavedSlots::has_any_game() const
{
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.is_empty(); });
}

void write_saved_slot(io::OStream& out, const SavedSlots::Slot& slot)
{
    io::write_int(out, record_version);
    io::write_int(out, slot.difficulty);
    io::write_int(out, slot.day);
    io::write_int(out, slot.time_low);
    io::write_int(out, slot.time_high);
}

void read_saved_slot(io::IStream& in, SavedSlots::Slot& slot)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_int(in, slot.difficulty);
    io::read_int(in, slot.day);
    io::read_int(in, slot.time_low);
    io::read_int(in, slot.time_high);
}

void write_saved_slots(io::OStream& out, const SavedSlots& slots)
{
    io::write_int(out, record_version);
    // The count is written directly, without the marker; the reader accepts both forms.
    io::write_int(out, static_cast<int32_t>(slots.size()));
    for (int i = 0; i < slots.size(); ++i)
        write_saved_slot(out, slots.at(i));
}

void read_saved_slots(io::IStream& in, SavedSlots& slots)
{
    int32_t version = 0;
    int32_t count = 0;
    io::read_int(in, version);
    io::read_int(in, count);
    if (count == count_marker)
        io::read_int(in, count);
    if (!in.ok())
        return;
    // Checked before the list is allocated, so a damaged count cannot ask for huge memory: a count
    // of 5 needs 100 bytes still in the stream. The negative test comes first because the cast
    // would turn -1 into an enormous number.
    if (count < 0 || !in.can_hold(static_cast<uint64_t>(count) * slot_record_size))
    {
        in.fail_format("Bad count of save slots (" + std::to_string(count) + ").");
        return;
    }
    std::vector<SavedSlots::Slot> read(static_cast<std::size_t>(count));
    for (SavedSlots::Slot& slot : read)
        read_saved_slot(in, slot);
    // A table of fewer slots hides none of the game's five: the missing ones read as empty,
    // and the slot files fill them.
    if (read.size() < slots_of_a_new_table)
        read.resize(slots_of_a_new_table);
    if (in.ok())
        slots.slots_ = std::move(read);
}

// On failure the caller's time is left untouched.
bool file_write_time(const std::string& path, uint64_t& time)
{
    platform::FindData data;
    if (!platform::QueryFile(path, data))
        return false;
    time = data.last_write_time;
    return true;
}

} // namespace tavok::sunvale
