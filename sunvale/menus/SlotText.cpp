/*
 * Builds the text that describes a save slot. The public overload for a store checks the index and
 * passes the slot on. The slot's save time becomes local calendar time, and its parts fill the
 * placeholders of a skin text. An empty slot, a bad index or an unconvertible time ends in the
 * same empty text, and without a skin the path itself is returned.
 */
#include "sunvale/menus/SlotText.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/game/Difficult.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/saves/SavedSlots.h"
#include "zest/util/StringUtil.h"

#include <map>

namespace tavok::sunvale
{
namespace
{

// From 1601-01-01 to 1970-01-01, in seconds.
constexpr int64_t seconds_before_unix_epoch = 11644473600;
constexpr uint64_t file_time_units_per_second = 10000000;
const char* const empty_slot_text = "root/save_slot/@empty_text";

std::wstring skin_text(const std::string& path)
{
    const lumo::Skin* texts = lumo::skin();
    return texts ? texts->text(path) : Zest::StringToWString(path);
}

} // namespace

std::wstring two_digits(int value)
{
    return (value < 10 ? L"0" : L"") + std::to_wstring(value);
}

std::wstring two_digit_year(int year)
{
    return two_digits(year % 100);
}

// Whole units are divided out before the epoch is shifted: 116444736010000000 / 10000000 =
// 11644473601, less 11644473600, is 1 second after 1970. The subtraction is signed because earlier
// times go negative. On failure local is left untouched.
bool local_save_time(uint64_t file_time, std::tm& local)
{
    const std::time_t seconds = static_cast<std::time_t>(
        static_cast<int64_t>(file_time / file_time_units_per_second) - seconds_before_unix_epoch);
    // Read on the main thread only, so the shared result of localtime is not raced.
    const std::tm* converted = std::localtime(&seconds);
    if (!converted)
        return false;
    local = *converted;
    return true;
}

std::wstring slot_text(const SavedSlots::Slot& slot, bool long_form)
{
    std::tm saved{};
    if (slot.is_empty() || !local_save_time(slot.time(), saved))
        return skin_text(empty_slot_text);
    // The tm fields count months from 0 and years from 1900, so tm_mon 0 gives "01" and tm_year
    // 109 gives 2009 and then "09". A day of 0 is shown as 1.
    const std::map<std::wstring, std::wstring> params = {
        {L"%difficult%", skin_text(std::string("root/button/difficult/@") + difficult_name(slot.difficulty))},
        {L"%game_day%", std::to_wstring(slot.day == 0 ? 1 : slot.day)},
        {L"%save_day%", two_digits(saved.tm_mday)},
        {L"%save_month%", two_digits(saved.tm_mon + 1)},
        {L"%save_year%", two_digit_year(saved.tm_year + 1900)},
        {L"%save_hour%", two_digits(saved.tm_hour)},
        {L"%save_min%", two_digits(saved.tm_min)},
        // Two saves of one game within a minute are told apart only by their second.
        {L"%save_sec%", two_digits(saved.tm_sec)},
    };
    const char* const path = long_form ? "root/save_slot/@text" : "root/save_slot/@sb";
    const lumo::Skin* texts = lumo::skin();
    return texts ? texts->formatted_text(path, params) : Zest::StringToWString(path);
}

std::wstring slot_text(SavedGames* store, int index, bool long_form)
{
    // The unsigned comparison also catches negative indexes: -1 turns into 4294967295, which is
    // beyond the table.
    if (!store || static_cast<unsigned>(index) >= static_cast<unsigned>(store->slots().size()))
        return skin_text(empty_slot_text);
    return slot_text(store->slots().at(index), long_form);
}

} // namespace tavok::sunvale
