#pragma once

#include "lumo/paths/PositionsPath.h"
#include "lumo/paths/PositionsPathWalker.h"
#include "sunvale/field/Controller.h"
#include "tavok/math/Point2.h"

namespace tavok::sunvale
{

// What every drop shares: a straight path from its start to its end and a walker on it. A copy
// walks its own copy of the path.
class PathDropController : public Controller
{
public:
    const math::Point2<int>& end() const { return end_; }

protected:
    PathDropController();
    PathDropController(const math::Point2<int>& start, const math::Point2<int>& end, float speed);
    PathDropController(const PathDropController& other);
    PathDropController& operator=(const PathDropController&) = delete;

    // The drop's version word and the controller record, then its end.
    void write_head(io::OStream& out) const;
    void read_head(io::IStream& in);
    void write_end(io::OStream& out) const;
    void read_end(io::IStream& in);

    lumo::PositionsPathWalker& walker() { return walker_; }

private:
    math::Point2<int> end_;
    lumo::PositionsPath path_;
    lumo::PositionsPathWalker walker_;
};

} // namespace tavok::sunvale
