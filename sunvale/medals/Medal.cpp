#include "sunvale/medals/Medal.h"

namespace tavok::sunvale
{

Medal::Medal(std::string name, int max_level) : name_(std::move(name)), max_level_(max_level) {}

void Medal::raise_level()
{
    ++level_;
    raised_ = true;
}

const std::vector<MedalKind>& medal_kinds()
{
    static const std::vector<MedalKind> kinds = {
        {"fast_reaction", 3},  {"dont_hit_vegetation", 3}, {"target_clicks", 1},
        {"game_complete", 3},  {"dont_die_vegetation", 3}, {"bug_kill", 3},
        {"game_win", 1},       {"bouqet_medal", 3},        {"trade_medal", 3},
        {"gather_product", 3}, {"dragon_medal", 3},
    };
    return kinds;
}

std::shared_ptr<Medal> find_medal(const Medals& medals, const std::string& key)
{
    for (const auto& medal : medals)
        if (medal && medal->name() == key)
            return medal;
    return {};
}

void create_missing_medals(Medals& medals)
{
    for (const MedalKind& kind : medal_kinds())
        if (!find_medal(medals, kind.key))
            medals.push_back(std::make_shared<Medal>(kind.key, kind.max_level));
}

} // namespace tavok::sunvale
