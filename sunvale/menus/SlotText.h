#pragma once

#include "sunvale/saves/SavedSlots.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace tavok::sunvale
{

class SavedGames;

// What the load and save screens write about a save slot.

// Decimal, with a "0" in front below 10: 7 gives "07".
std::wstring two_digits(int value);
// The last two digits of the year: 2009 gives "09".
std::wstring two_digit_year(int year);

// The calendar time in the local time zone of a Windows file time (100 ns units since 1601 UTC);
// false when it has none.
bool local_save_time(uint64_t file_time, std::tm& local);

// The text of a saved game: "root/save_slot/@text" (long form) or "root/save_slot/@sb" (short
// form) with its difficulty, game day and local save time to the second, or
// "root/save_slot/@empty_text" for an empty slot or a time without a calendar date.
std::wstring slot_text(const SavedSlots::Slot& slot, bool long_form);
// The text of entry index of the store's slot table; the empty text also for an index outside
// the table or no store.
std::wstring slot_text(SavedGames* store, int index, bool long_form);

} // namespace tavok::sunvale
