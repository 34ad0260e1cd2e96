/*
 * Gives drops a two-point path with a walker on it, and the parts of their saved record. The
 * walker holds the address of this object's path, so each constructor ties it to its own path_. A
 * deriving class calls the head and end readers in the order it called the writers.
 */
#include "sunvale/field/PathDropController.h"

#include "tavok/io/StreamFunctions.h"

namespace tavok::sunvale
{

PathDropController::PathDropController() : walker_(&path_) {}

PathDropController::PathDropController(const math::Point2<int>& start, const math::Point2<int>& end,
                                       float speed)
    : end_(end), walker_(&path_)
{
    path_.push_back(start);
    path_.push_back(end);
    walker_.set_speed(speed);
    walker_.start(false);
}

PathDropController::PathDropController(const PathDropController& other)
    : Controller(other), end_(other.end_), path_(other.path_), walker_(&path_)
{
    // Speed and the finished state are carried over, but not how far the other drop has walked. A
    // default-made drop has an empty path and is not started.
    walker_.set_speed(other.walker_.speed());
    if (!path_.empty())
        walker_.start(false);
    if (other.walker_.is_finished())
        walker_.finish();
}

void PathDropController::write_head(io::OStream& out) const
{
    io::write_int(out, int32_t(0));
    Controller::write(out);
}

void PathDropController::read_head(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    Controller::read(in);
}

void PathDropController::write_end(io::OStream& out) const
{
    io::write_point2(out, end_);
}

void PathDropController::read_end(io::IStream& in)
{
    io::read_raw8(in, end_);
}

} // namespace tavok::sunvale
