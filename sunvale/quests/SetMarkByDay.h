#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

class Game;

// Story marks tied to the calendar: from the day its property gives, a mark of the set list is
// set and one of the reset list removed. The lists ("marks" of "root/set_mark_by_day/set" and
// ".../reset") and each mark's "day" follow the property files, also while the game runs.
// Nothing of it is saved.
class SetMarkByDay
{
public:
    struct MarkData
    {
        std::string name;
        int day = 0;
        std::shared_ptr<lumo::LumoPropertyHolder> holder;
    };
    using Marks = std::map<int, std::vector<std::shared_ptr<MarkData>>>;

    SetMarkByDay();
    ~SetMarkByDay();
    SetMarkByDay(const SetMarkByDay&) = delete;
    SetMarkByDay& operator=(const SetMarkByDay&) = delete;

    // Sets the marks due by day, removes those whose reset is due, then sets and removes again
    // those filed under exactly that day.
    void apply(Game& game, int day) const;

    const Marks& set_marks() const { return set_marks_; }
    const Marks& reset_marks() const { return reset_marks_; }

private:
    void rebuild(Marks& marks, const std::string& list_path, const std::string& value);
    static void move_to_day(Marks& marks, const std::shared_ptr<MarkData>& mark, int day);

    Marks set_marks_;
    Marks reset_marks_;
    std::unique_ptr<lumo::LumoPropertyHolder> set_holder_;
    std::unique_ptr<lumo::LumoPropertyHolder> reset_holder_;
};

} // namespace tavok::sunvale
