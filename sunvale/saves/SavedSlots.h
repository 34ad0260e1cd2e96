#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

// What the load and save screens show of the numbered save slots without opening the games:
// per slot the difficulty, the day and when its file was written ("slots.dat").
class SavedSlots
{
public:
    struct Slot
    {
        int32_t difficulty = 0;
        int32_t day = 0;
        // The slot file's last-write time as a Windows file time (100 ns units since 1601 UTC).
        uint32_t time_low = 0;
        uint32_t time_high = 0;

        // Never written: its time is zero.
        bool is_empty() const { return time_low == 0 && time_high == 0; }
        uint64_t time() const { return uint64_t{time_high} << 32 | time_low; }
        void set_time(uint64_t time)
        {
            time_low = static_cast<uint32_t>(time);
            time_high = static_cast<uint32_t>(time >> 32);
        }
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    // Five empty slots.
    SavedSlots();

    int size() const { return static_cast<int>(slots_.size()); }
    // Throws std::out_of_range outside the table.
    Slot& at(int index) { return slots_.at(static_cast<std::size_t>(index)); }
    const Slot& at(int index) const { return slots_.at(static_cast<std::size_t>(index)); }
    bool has_any_game() const;

    friend bool operator==(const SavedSlots&, const SavedSlots&) = default;

private:
    friend void read_saved_slots(io::IStream& in, SavedSlots& slots);

    std::vector<Slot> slots_;
};

// The table: version 0, the count, then each slot. Reading ignores the versions, takes a count
// of -2 followed by the real one, refuses a count the input cannot hold, and gives a table of
// fewer than five slots the missing ones empty; a failed read leaves the table as it was.
void write_saved_slots(io::OStream& out, const SavedSlots& slots);
void read_saved_slots(io::IStream& in, SavedSlots& slots);
// One slot: version 0, difficulty, day, the two halves of the time.
void write_saved_slot(io::OStream& out, const SavedSlots::Slot& slot);
void read_saved_slot(io::IStream& in, SavedSlots::Slot& slot);

// The file's last-write time as a Windows file time; false, with time unchanged, when the file
// cannot be asked.
bool file_write_time(const std::string& path, uint64_t& time);

} // namespace tavok::sunvale
