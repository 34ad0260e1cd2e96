/*
 * Steps, draws and stores a list of shared animations. A controller only flags itself as finished;
 * the next update removes it, and draws skip it until then.
 */
#include "sunvale/field/ControllerList.h"

#include "sunvale/field/Controller.h"
#include "tavok/io/StreamFunctions.h"

namespace tavok::sunvale
{

void ControllerList::add(const std::shared_ptr<Controller>& controller)
{
    controllers_.push_back(controller);
}

void ControllerList::update(float seconds)
{
    for (auto it = controllers_.begin(); it != controllers_.end();)
    {
        if ((*it)->is_finished())
        {
            it = controllers_.erase(it);
            continue;
        }
        // Held while it runs: its update may let other holders go.
        const std::shared_ptr<Controller> running = *it;
        running->update(seconds);
        // Advancing after the update is sound because a std::list keeps its iterators when
        // elements are added. A controller appended by a running one is reached in this same pass.
        ++it;
    }
}

void ControllerList::draw(Zest::Graphics* graphics)
{
    for (const std::shared_ptr<Controller>& controller : controllers_)
        if (!controller->is_finished())
            controller->draw(graphics);
}

io::OStream& operator<<(io::OStream& out, const ControllerList& list)
{
    io::write_int(out, int32_t(0));
    return out << list.controllers_;
}

io::IStream& operator>>(io::IStream& in, ControllerList& list)
{
    int32_t version = 0;
    io::read_int(in, version);
    std::list<std::shared_ptr<Controller>> read;
    in >> read;
    // A record that failed midway leaves empty elements behind: keep what the list had.
    if (!in.ok())
        return in;
    // Update and draw dereference elements without a null test, so a single empty one rejects the
    // whole record and the old list stays.
    for (const std::shared_ptr<Controller>& controller : read)
        if (!controller)
        {
            in.fail_format("Controller list holds an empty controller");
            return in;
        }
    list.controllers_ = std::move(read);
    return in;
}

} // namespace tavok::sunvale
