#pragma once

#include "sunvale/medals/Medal.h"

#include <memory>

namespace tavok::sunvale
{

class Game;
class QuestFarm;

// A day of the local calendar, as the date conditions read it.
struct LocalDate
{
    int month = 0;    // 0 = January .. 11
    int day = 1;      // of the month, 1 .. 31
    int year_day = 0; // 0 = 1 January .. 365
};

// What the quest manager takes from outside the game's state: the calendar, the keyboard, the
// farm of the current location and the profile's medals. The system's answers in the game; tests give
// their own.
class QuestEnvironment
{
public:
    virtual ~QuestEnvironment() = default;

    // Today, read anew at each call.
    virtual LocalDate local_date() const = 0;
    virtual bool is_key_down(const Game& game, int virtual_key) const = 0;
    // The farm of the game's current location; null while it has none.
    virtual QuestFarm* current_farm(Game& game) const = 0;
    // The medals of the player's profile; null without a profile.
    virtual Medals* profile_medals(Game& game) const = 0;
};

// The system's calendar (local time), the keys held in the application's screen system, and
// the game's farms and profile.
const QuestEnvironment& system_quest_environment();

} // namespace tavok::sunvale
