/*
 * Keeps one running count per path and turns it into a suffix. A count outlives the element it
 * numbered and starts again at 1 once forget_below() has erased its key. number() and increase()
 * advance the same map, so calling both for one element uses up two numbers.
 */
#include "lumo/xml/PropertyPathCounter.h"

#include <algorithm>
#include <cstdio>

namespace tavok::lumo
{

std::string counter_text(int count)
{
    char digits[16];
    // The width is a minimum: 7 gives "00007" but 123456 keeps its six digits, hence the test for
    // five or more in element_name_of().
    std::snprintf(digits, sizeof digits, "%05d", count);
    return digits;
}

std::string PropertyPathCounter::number(const std::string& path)
{
    if (path.empty() || path.back() != '.')
        return path;
    return path + counter_text(++counts_[path]);
}

void PropertyPathCounter::forget_below(const std::string& path)
{
    for (auto it = counts_.begin(); it != counts_.end();)
    {
        const size_t at = it->first.find(path);
        // A key equal to the path stays, so its own numbering goes on.
        const bool continues = at != std::string::npos && at + path.size() < it->first.size();
        it = continues ? counts_.erase(it) : std::next(it);
    }
}

int PropertyPathCounter::count(const std::string& path) const
{
    const auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

std::string element_name_of(const std::string& component)
{
    // Only a counter is dropped, so that names with a full stop inside ("a.b") stay whole.
    const size_t dot = component.rfind('.');
    if (dot == std::string::npos)
        return component;
    const std::string tail = component.substr(dot + 1);
    const bool counter = tail.size() >= 5 &&
                         std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; });
    return counter ? component.substr(0, dot + 1) : component;
}

} // namespace tavok::lumo
