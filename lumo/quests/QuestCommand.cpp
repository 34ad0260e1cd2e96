/*
 * Turns a command's text attributes into strings, numbers and flags on request; the text is not
 * checked when it is stored.
 */
#include "lumo/quests/QuestCommand.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tavok::lumo::quests
{

bool QuestCommand::get_string(const char* name, std::string& out) const
{
    const auto found = attributes_.find(name);
    if (found == attributes_.end())
        return false;
    out = found->second;
    return true;
}

bool QuestCommand::get_int(const char* name, int& out) const
{
    const auto found = attributes_.find(name);
    if (found == attributes_.end())
        return false;
    // atoi itself has no defined result past the range of int.
    const long long value = std::strtoll(found->second.c_str(), nullptr, 10);
    out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    return true;
}

bool QuestCommand::get_bool(const char* name, bool& out) const
{
    const auto found = attributes_.find(name);
    if (found == attributes_.end())
        return false;
    // Other text, "True" and "1" included, sets out to false, while the call still reports the
    // attribute as found.
    out = found->second == "true";
    return true;
}

bool QuestCommand::get_repeat_count(const char* name, int& out) const
{
    int value = 0;
    if (!get_int(name, value))
        return false;
    // "-5" gives 0 and "5000" gives 1000.
    out = std::clamp(value, 0, max_repeat_count);
    return true;
}

bool QuestCommand::operator==(const QuestCommand& other) const
{
    return word_ == other.word_ && attributes_ == other.attributes_;
}

} // namespace tavok::lumo::quests
