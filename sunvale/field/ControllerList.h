#pragma once

#include <list>
#include <memory>

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::io
{
class OStream;
class IStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class Controller;

// Runs its controllers in the order they were added: each update drops those finished before
// it and advances the others; a draw shows the unfinished ones. Shared pointers own the
// controllers, so another holder (a flying product) keeps one alive after the list let it go.
class ControllerList
{
public:
    void add(const std::shared_ptr<Controller>& controller);
    void update(float seconds);
    void draw(Zest::Graphics* graphics);

    const std::list<std::shared_ptr<Controller>>& controllers() const { return controllers_; }
    bool empty() const { return controllers_.empty(); }

    // One shared-pointer record per element: a controller held twice in one stream is written
    // once and comes back as one controller with one owner group.
    friend io::OStream& operator<<(io::OStream& out, const ControllerList& list);
    friend io::IStream& operator>>(io::IStream& in, ControllerList& list);

private:
    std::list<std::shared_ptr<Controller>> controllers_;
};

} // namespace tavok::sunvale
