#include "sunvale/game/TutorialHints.h"

#include "tavok/io/StreamFunctions.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
constexpr int32_t hints_record_version = 1;
} // namespace

bool TutorialHints::queue(const std::string& screen_key, const std::string& hint)
{
    std::list<std::string>& hints = queues_[screen_key];
    if (std::find(hints.begin(), hints.end(), hint) != hints.end())
        return false;
    hints.push_back(hint);
    return true;
}

void TutorialHints::set_position(const std::string& screen_key, const std::string& hint,
                                 const math::Point2<int>& position)
{
    positions_[screen_key][hint] = position;
}

bool TutorialHints::position(const std::string& screen_key, const std::string& hint,
                             math::Point2<int>& out) const
{
    const auto key = positions_.find(screen_key);
    if (key == positions_.end())
        return false;
    const auto found = key->second.find(hint);
    if (found == key->second.end())
        return false;
    out = found->second;
    return true;
}

void write_tutorial_hints(io::OStream& out, const TutorialHints& hints)
{
    io::write_int(out, hints_record_version);
    out << hints.queues();
    out << hints.positions();
    io::write_bool(out, hints.enabled());
}

void read_tutorial_hints(io::IStream& in, TutorialHints& hints)
{
    int32_t version = 0;
    io::read_int(in, version);
    in >> hints.queues_;
    in >> hints.positions_;
    if (version > 0)
        io::read_bool(in, hints.enabled_);
}

} // namespace tavok::sunvale
