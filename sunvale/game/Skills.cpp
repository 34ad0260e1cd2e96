/*
 * Keeps the skill factors as multipliers that start at 1 and move away from it up to a cap. The
 * constructor builds the level tables and caps from the skills document; the values, the amounts
 * used and the levels taken change during play and are saved. For a level-up, skill_infos
 * describes each skill's next level and raise applies such a row through apply, which enforces the
 * caps. Increments can also be applied directly, without a level.
 */
#include "sunvale/game/Skills.h"

#include "lumo/xml/Document.h"
#include "tavok/io/ValueOperators.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{
namespace
{

bool starts_with(const std::string& name, const char* stem)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the name is
    // not scanned.
    return name.rfind(stem, 0) == 0;
}

float sum_of(const Skills::Level& level)
{
    float sum = 0.0f;
    for (const auto& [factor, amount] : level)
        sum += amount;
    return sum;
}

// A level count from a save may lie outside the skill's table.
size_t levels_taken(int32_t level, size_t table_size)
{
    return static_cast<size_t>(std::clamp<int64_t>(level, 0, static_cast<int64_t>(table_size)));
}

} // namespace

Skills::Skills(const lumo::xml::Document& skills)
{
    if (const lumo::xml::Node::Ptr node = skills.find_node("character/skills"))
    {
        for (const lumo::xml::Node::Ptr& skill : node->children())
        {
            skill_levels_[skill->name()] = 0;
            std::vector<Level>& table = level_tables_[skill->name()];
            for (const lumo::xml::Node::Ptr& level : skill->children())
            {
                Level& effects = table.emplace_back();
                for (const lumo::xml::Node::Ptr& effect : level->children())
                {
                    const lumo::xml::Attribute* k = effect->find_attribute("k");
                    if (!k)
                        continue;
                    effects[effect->name()] = k->value_float();
                    // By default a factor's cap is the sum of its amounts over all skills and
                    // levels: 0.1, 0.1 and 0.2 give 0.4.
                    limits_[effect->name()] += k->value_float();
                }
            }
        }
    }
    // Runs after the sums because an explicit limit replaces the computed one.
    if (const lumo::xml::Node::Ptr node = skills.find_node("character/skill_limits"))
        for (const auto& [name, attribute] : node->attributes())
            limits_[name] = attribute.value_float();
}

float Skills::value(const std::string& name) const
{
    const auto found = values_.find(name);
    // A factor never applied is neutral as a multiplier.
    return found == values_.end() ? 1.0f : found->second;
}

void Skills::apply(const std::string& name, float amount)
{
    // These factors improve by getting smaller, so their amounts are subtracted from 1. The used
    // amount still grows, since it adds the absolute value.
    if (name == "buy_goods" || name == "new_product" || starts_with(name, "new_product_specific"))
        amount = -amount;
    values_[name] = value(name) + amount;
    float& used = accumulated_[name];
    used += std::fabs(amount);
    const float cap = limit(name);
    if (used > cap && amount != 0.0f)
    {
        used = cap;
        values_[name] = amount > 0.0f ? 1.0f + cap : 1.0f - cap;
    }
}

float Skills::limit(const std::string& name) const
{
    // All kinds of one family share a single cap entry, while each full name keeps its own used
    // amount.
    std::string key = name;
    if (starts_with(name, "new_product_specific"))
        key = "new_product_specific";
    else if (starts_with(name, "attack_specific"))
        key = "attack_specific";
    const auto found = limits_.find(key);
    return found == limits_.end() ? 0.0f : found->second;
}

float Skills::progress(const std::string& name) const
{
    const auto used = accumulated_.find(name);
    const float cap = limit(name);
    // Leaving early on a zero cap avoids dividing by it.
    if (used == accumulated_.end() || cap == 0.0f)
        return 0.0f;
    return std::clamp(used->second / cap, 0.0f, 1.0f);
}

bool Skills::is_at_limit(const std::string& name) const
{
    const auto used = accumulated_.find(name);
    // The tolerance absorbs float rounding in the summed amounts. A factor never applied is not at
    // its limit, even if its cap is 0. SkillEvents::count relies on this to decide whether a new
    // list of steps may start.
    return used != accumulated_.end() && std::fabs(used->second - limit(name)) < 0.0005f;
}

bool Skills::can_raise_any() const
{
    return std::any_of(skill_levels_.begin(), skill_levels_.end(),
                       [this](const auto& entry)
                       {
                           const auto table = level_tables_.find(entry.first);
                           return table != level_tables_.end() &&
                                  entry.second < static_cast<int64_t>(table->second.size());
                       });
}

int Skills::level(const std::string& skill) const
{
    const auto found = skill_levels_.find(skill);
    return found == skill_levels_.end() ? 0 : found->second;
}

// Example for a skill with one factor, levels of 0.1, 0.1 and 0.2, a cap of 0.4 and one level
// taken: before is 0.1 and next is 0.2, so the fractions are 0.25 and 0.5. Once complete, next
// equals before and next_effects stays empty.
void Skills::skill_infos(std::map<std::string, SkillInfo>& out) const
{
    out.clear();
    for (const auto& [skill, level] : skill_levels_)
    {
        const auto table = level_tables_.find(skill);
        if (table == level_tables_.end())
            continue;
        const std::vector<Level>& levels = table->second;
        SkillInfo& row = out[skill];
        row.name = skill;
        row.level = level;
        const size_t taken = levels_taken(level, levels.size());
        float before = 0.0f;
        for (size_t i = 0; i < taken; ++i)
            before += sum_of(levels[i]);
        float next = before;
        if (taken < levels.size())
        {
            row.next_effects = levels[taken];
            next += sum_of(levels[taken]);
        }
        float total = 0.0f;
        // Each factor's cap enters the total once, however many levels of the skill raise it.
        std::map<std::string, bool> counted;
        for (const Level& effects : levels)
            for (const auto& [factor, amount] : effects)
                if (!counted[factor] && limits_.count(factor))
                {
                    counted[factor] = true;
                    total += limits_.at(factor);
                }
        // A skill whose factors have no caps shows no progress rather than NaN.
        row.fraction_reached = total > 0.0f ? before / total : 0.0f;
        row.fraction_next = total > 0.0f ? next / total : 0.0f;
        // The next fraction is the smaller one only when the next level's amounts sum to less than
        // zero.
        row.display_level = row.fraction_next < row.fraction_reached ? level + 1 : level;
    }
}

// Pass a current row from skill_infos that still has next_effects: the amounts come from the row,
// not from the tables, and the level count goes up by one whatever the row holds.
void Skills::raise(const SkillInfo& info)
{
    for (const auto& [factor, amount] : info.next_effects)
        apply(factor, amount);
    ++skill_levels_[info.name];
}

void Skills::write(io::OStream& out) const
{
    // Caps and level tables are not saved, as the constructor rebuilds them from the document. The
    // order must match read.
    out << int32_t{0} << values_ << accumulated_ << skill_levels_;
}

void Skills::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version >> values_ >> accumulated_ >> skill_levels_;
    // A saved count outside its skill's table would index past it.
    for (auto& [skill, level] : skill_levels_)
    {
        const auto table = level_tables_.find(skill);
        // Without a table there is no upper bound to enforce, so the level is its own top and only
        // a negative one changes, to 0. With a table of 5 levels, a saved 9 becomes 5.
        const int64_t top = table == level_tables_.end() ? level : static_cast<int64_t>(table->second.size());
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        level = static_cast<int32_t>(std::clamp<int64_t>(level, 0, std::max<int64_t>(top, 0)));
    }
}

} // namespace tavok::sunvale
