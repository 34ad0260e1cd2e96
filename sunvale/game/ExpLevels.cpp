/*
 * Builds a table of cumulative experience thresholds from per-level steps and converts between
 * experience and level with it. Inside the table both directions are lookups; past its end both
 * extrapolate with last_step(). Sums are formed in 64 bits and clamped to int.
 */
#include "sunvale/game/ExpLevels.h"

#include "lumo/xml/Document.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavok::sunvale
{
namespace
{

int clamped(int64_t value)
{
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

ExpLevels ExpLevels::from_document(const lumo::xml::Document& skills, float exp_k)
{
    std::vector<int> thresholds;
    const lumo::xml::Node::Ptr node = skills.find_node("exp_levels");
    if (!node)
        return ExpLevels();
    int64_t sum = 0;
    for (const lumo::xml::Node::Ptr& child : node->children())
    {
        const lumo::xml::Attribute* l = child->find_attribute("l");
        if (!l)
            continue;
        // Clamping comes before the cast because converting a double outside the integer type's
        // range is undefined.
        const double step =
            std::clamp(static_cast<double>(exp_k * static_cast<float>(l->value_int())),
                       double{std::numeric_limits<int>::min()}, double{std::numeric_limits<int>::max()});
        sum = clamped(sum + static_cast<int64_t>(step));
        thresholds.push_back(static_cast<int>(sum));
    }
    return ExpLevels(std::move(thresholds));
}

int ExpLevels::last_step() const
{
    const size_t n = thresholds_.size();
    if (n == 0)
        return 0;
    // The first threshold counts from 0, so a one-entry table's step is that entry itself.
    const int64_t before = n == 1 ? 0 : thresholds_[n - 2];
    return clamped(thresholds_[n - 1] - before);
}

int ExpLevels::level_for(int experience) const
{
    const auto above = std::find_if(thresholds_.begin(), thresholds_.end(),
                                    [experience](int threshold) { return threshold > experience; });
    const int reached = static_cast<int>(above - thresholds_.begin());
    if (above != thresholds_.end() || thresholds_.empty())
        return reached;
    const int step = last_step();
    if (step <= 0)
        return reached;
    // With thresholds 10, 30, 60 and experience 125, three are reached and (125 - 60) / 30 adds 2,
    // giving level 5.
    return clamped(reached + (static_cast<int64_t>(experience) - thresholds_.back()) / step);
}

int ExpLevels::threshold_for(int level) const
{
    const size_t n = thresholds_.size();
    if (level <= 0)
        return 0;
    if (static_cast<size_t>(level) <= n)
        return thresholds_[static_cast<size_t>(level) - 1];
    if (n <= 1)
        return 0;
    // With 10, 30, 60, level 5 begins at 60 + 2 * 30 = 120.
    return clamped(thresholds_[n - 1] +
                   (static_cast<int64_t>(level) - static_cast<int64_t>(n)) * last_step());
}

} // namespace tavok::sunvale
