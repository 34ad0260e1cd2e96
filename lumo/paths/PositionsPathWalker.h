#pragma once

#include "tavok/math/Vector2.h"

#include <memory>

namespace tavok::lumo
{

class PositionsPath;
struct PositionsPathWalker_Impl_;

// Moves a point along a path at a speed in pixels per second, forward or backward, once or
// looping. The path must outlive the walker and stay unchanged while it walks.
class PositionsPathWalker
{
public:
    explicit PositionsPathWalker(PositionsPath* path);
    ~PositionsPathWalker();
    PositionsPathWalker(const PositionsPathWalker&) = delete;
    PositionsPathWalker& operator=(const PositionsPathWalker&) = delete;

    // Puts the walker on the first point (the last one backward); throws on an empty path.
    void start(bool backward = false);
    // Ends the walk at once, counting the whole path as travelled.
    void finish();
    void update(float seconds);

    // Also sets the vertical speed that makes a drop over the current segment land again.
    void set_speed(float speed);
    float speed() const;
    void set_looping(bool looping);
    // The pull on the height, in pixels per second squared (1 unless set).
    void set_gravity(float gravity);
    // The vertical offset that gravity has built up; the position does not include it.
    float height() const;

    math::Vector2<float> position() const;
    // Finished from construction until start.
    bool is_finished() const;
    // Travelled distance over the path's length; beyond 1 on a looping walk. A path of length
    // 0 reports 1 once finished and 0 before.
    float progress() const;

private:
    std::unique_ptr<PositionsPathWalker_Impl_> impl_;
};

} // namespace tavok::lumo
