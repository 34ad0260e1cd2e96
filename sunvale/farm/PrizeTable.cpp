/*
 * Holds a location's weighted prize entries and draws dropped items from them. Loading binds the
 * set and its count; the count sizes the entries and gives each one a property holder whose
 * callbacks fill it in. A draw first picks an entry by weight, then picks names from it until one
 * suits the difficulty. Nothing can be drawn until the count has made entries.
 */
#include "sunvale/farm/PrizeTable.h"

#include "lumo/spots/ZeroPadded.h"
#include "sunvale/farm/BindValue.h"
#include "sunvale/game/NameList.h"
#include "tavok/random/Random.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

bool allowed_at(const std::string& item, const std::string& difficulty)
{
    lumo::LumoPropertyHolder holder("root/dropped_items/" + item, true);
    const std::string difficults = holder.get_value("difficults", "");
    // An item that names no difficulties may drop at each of them.
    if (difficults.empty())
        return true;
    const std::vector<std::string> names = split_name_list(difficults);
    return std::find(names.begin(), names.end(), difficulty) != names.end();
}

} // namespace

PrizeTable::PrizeTable() = default;
PrizeTable::~PrizeTable() = default;

void PrizeTable::load(const std::string& location)
{
    set_holder_ =
        std::make_unique<lumo::LumoPropertyHolder>("root/locations/" + location + "/farm/prizes_set", true);
    bind_value<int>(*set_holder_, "prizes_count", 0, [this](const int& count) { set_prizes_count(count); });
}

void PrizeTable::set_prizes_count(int count)
{
    entries_.clear();
    // The old holders go before the entries are sized again, because their callbacks write into
    // the entries by index.
    entry_holders_.clear();
    entries_.resize(static_cast<std::size_t>(std::max(count, 0)));
    const std::string set = set_holder_->is_bound() ? set_holder_->properties_name() : std::string();
    for (std::size_t i = 0; i < entries_.size(); ++i)
    {
        // Entries count from 0 but the property names from 1, so entry 0 reads prize number 1.
        auto& holder = entry_holders_.emplace_back(std::make_unique<lumo::LumoPropertyHolder>(
            set + "/prize." + lumo::format_zero_padded_5(static_cast<int>(i) + 1), true));
        bind_value<float>(*holder, "prize_k", 1.0f, [this, i](const float& k) { entries_[i].prize_k = k; });
        bind_value<std::string>(*holder, "prizes", "",
                                [this, i](const std::string& text) { entries_[i].prizes = text; });
    }
}

// Lays the weights end to end and finds the stretch that holds r. With an empty and a real entry
// of weight 1 each and a factor of 3, the stretches are 0 to 1 and 1 to 4, so an r of 2 takes the
// real one. An r equal to the total, or a total of zero, matches no entry.
const PrizeTable::Entry* PrizeTable::draw_entry(float prize_k) const
{
    const auto weight = [prize_k](const Entry& entry)
    { return entry.prizes.empty() ? entry.prize_k : entry.prize_k * prize_k; };
    float total = 0.0f;
    for (const Entry& entry : entries_)
        total += weight(entry);
    const float r = static_cast<float>(tavok::rand()) / 32767.0f * total;
    float sum = 0.0f;
    for (const Entry& entry : entries_)
    {
        if (sum <= r && r < sum + weight(entry))
            return &entry;
        sum += weight(entry);
    }
    return nullptr;
}

std::optional<std::string> PrizeTable::draw(float prize_k, bool all, const std::string& difficulty) const
{
    // Drawn even when all is asked, so that the random numbers after it are the same either way.
    const Entry* drawn = draw_entry(prize_k);
    std::vector<std::string> candidates;
    if (all)
    {
        // A name listed in several entries is added once for each, which makes it likelier to be
        // picked.
        for (const Entry& entry : entries_)
            for (std::string& name : split_name_list(entry.prizes))
                candidates.push_back(std::move(name));
    }
    else if (drawn)
        candidates = split_name_list(drawn->prizes);
    std::erase(candidates, std::string());
    while (!candidates.empty())
    {
        const auto k = static_cast<std::size_t>(tavok::rand()) % candidates.size();
        if (allowed_at(candidates[k], difficulty))
            return candidates[k];
        // A refused name leaves the list, so the loop ends after at most one try per candidate.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return std::nullopt;
}

} // namespace tavok::sunvale
