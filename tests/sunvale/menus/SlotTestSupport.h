#pragma once

#include "sunvale/saves/SavedSlots.h"

#include <cstdint>
#include <ctime>

namespace tavok::sunvale::menu_test
{

// The slot screens lie centred at (200, 100); their entries from the top at y 40, 80, 120 ...
constexpr int slot_x = 230;
inline int slot_y(int place)
{
    return 100 + 40 + place * 40 + 10;
}

// The Windows file time of a local calendar time, the way the slot table stores a save's time.
inline uint64_t local_file_time(int year, int month, int day, int hour, int minute, int second = 0)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return (static_cast<uint64_t>(seconds) + 11644473600ull) * 10000000ull;
}

inline SavedSlots::Slot saved_slot(int difficulty, int day, uint64_t time)
{
    SavedSlots::Slot slot;
    slot.difficulty = difficulty;
    slot.day = day;
    slot.set_time(time);
    return slot;
}

} // namespace tavok::sunvale::menu_test
