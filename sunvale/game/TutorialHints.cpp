/*
 * Keeps first-in, first-out queues of hint names per screen key and turns the front one into a
 * modal tutorial screen. queue and unqueue edit the lists, show_next drains one until show_once
 * accepts a hint, and show_once looks up the balloon position that set_position stored. The seen
 * marks live in the user's profile, so a queued hint may already be used up when its turn comes.
 * The read and write functions must keep the same field order.
 */
#include "sunvale/game/TutorialHints.h"

#include "lumo/screens/ScreenSystem.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "tavok/io/StreamFunctions.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
constexpr int32_t hints_record_version = 1;
} // namespace

TutorialHints::TutorialHints() = default;

TutorialHints::~TutorialHints()
{
    // A screen still on the stack forgets it there as it goes.
    open_screen_.reset();
}

bool TutorialHints::show_next(GameSession* session, const std::string& screen_key)
{
    // This has to come first, since show_once refuses each hint while open_screen_ is set.
    open_screen_.reset();
    const auto key = queues_.find(screen_key);
    if (key == queues_.end())
        return false;
    bool shown = false;
    std::list<std::string>& hints = key->second;
    // With a, b and c queued and a already seen, a is dropped, b is shown and c stays for the next
    // call.
    while (!hints.empty() && !shown)
    {
        // A copy, because pop_front destroys the string that front refers to.
        const std::string hint = hints.front();
        hints.pop_front();
        shown = show_once(session, screen_key, hint);
    }
    if (hints.empty())
        queues_.erase(key);
    // While hints are off, show_once still accepts one hint, so a call uses it up but reports
    // false.
    return shown && enabled_;
}

bool TutorialHints::show_once(GameSession* session, const std::string& screen_key, const std::string& hint)
{
    if (!session || !session->has_user() || session->user()->tutorial_shown(hint) || open_screen_)
        return false;
    // Marked before the switch is tested, so a hint passed over while hints are off counts as
    // seen.
    session->user()->mark_tutorial_shown(hint);
    if (!enabled_)
        return true;
    open_screen_ = std::make_unique<TutorialScreen>(session, hint);
    math::Point2<int> at;
    if (!screen_key.empty() && position(screen_key, hint, at))
        open_screen_->set_balloon_position(at);
    open_screen_->screen_system().push_modal_screen(open_screen_.get());
    return true;
}

bool TutorialHints::queue(const std::string& screen_key, const std::string& hint)
{
    // Creates the list for a new key; it can't stay empty, as the search below then finds nothing
    // and the hint is added.
    std::list<std::string>& hints = queues_[screen_key];
    if (std::find(hints.begin(), hints.end(), hint) != hints.end())
        return false;
    hints.push_back(hint);
    return true;
}

bool TutorialHints::unqueue(const std::string& screen_key, const std::string& hint)
{
    const auto key = queues_.find(screen_key);
    if (key == queues_.end())
        return false;
    std::list<std::string>& hints = key->second;
    const auto found = std::find(hints.begin(), hints.end(), hint);
    if (found == hints.end())
        return false;
    hints.erase(found);
    // No key keeps an empty list. The hint's position stays in positions_.
    if (hints.empty())
        queues_.erase(key);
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
