/*
 * Calls extra bugs onto the farm, one at a time, and raises the prize factor of those that come.
 * act only settles how many to call; on_calculate then works through that count, waiting a second
 * between calls and picking a random name from the level's list for each. bugs_to_call_ links the
 * two, and at zero the timer stands still.
 */
#include "sunvale/powerups/Horn.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/farm/BindValue.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/NameList.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugArriver.h"
#include "tavok/random/Random.h"

namespace tavok::sunvale
{

Horn::Horn(Farm* farm) : PowerUpObject(farm, "horn") {}

void Horn::load_level_values()
{
    lumo::LumoPropertyHolder* level = level_properties();
    if (!level)
        return;
    bind_value<std::string>(*level, "bugs", "", [this](const std::string& value) { bugs_ = value; });
    bind_value<int>(*level, "min_bugs", 0, [this](const int& value) { min_bugs_ = value; });
    bind_value<int>(*level, "max_bugs", 0, [this](const int& value) { max_bugs_ = value; });
    bind_value<float>(*level, "prize_k", 1.0f, [this](const float& value) { prize_k_ = value; });
}

// With min_bugs_ 2 and max_bugs_ 5, a draw of 0.4 gives 2 + 1.2 + 0.5 = 3.7, cut to 3. The result
// replaces any count left from an earlier use.
void Horn::act(const math::Point2<int>& /*point*/)
{
    // Adding 0.5 before truncating gives the nearest count.
    bugs_to_call_ =
        static_cast<int>(static_cast<float>(min_bugs_) +
                         random_period(0.0f, 1.0f) * static_cast<float>(max_bugs_ - min_bugs_) + 0.5f);
}

void Horn::on_calculate(float seconds)
{
    if (bugs_to_call_ <= 0)
        return;
    call_timer_ -= seconds;
    if (call_timer_ > 0.0f)
        return;
    // The wait starts again from a full second, so even a long step calls one bug at most.
    call_timer_ = 1.0f;
    // The call is used up before the checks below, so the count runs out even when no bug can be
    // called.
    --bugs_to_call_;
    const std::vector<std::string> names = split_name_list(bugs_);
    if (names.empty() || !farm())
        return;
    const std::string& name = names[static_cast<std::size_t>(tavok::rand()) % names.size()];
    if (name.empty())
        return;
    // The arriver finds no free arrival point at times; then no pest comes.
    const std::shared_ptr<Bug> bug = farm()->bug_arriver().call_bug(name);
    // The bonus is added to the bug's own factor: 1 with a prize_k_ of 0.5 becomes 1.5.
    if (bug && prize_k_ > 0.0f)
        bug->set_prize_k(bug->prize_k() + prize_k_);
}

} // namespace tavok::sunvale
