/*
 * Turns elapsed time into a position along a path's points. The start method picks the end to
 * begin from and measures the path. Each update adds its seconds to the time spent on the current
 * segment, builds up the height, and has the inner walk place the point, crossing as many segments
 * as that time covers. An open end or a call to finish stops the walk until the next start.
 */
#include "lumo/paths/PositionsPathWalker.h"

#include "lumo/paths/PositionsPath.h"

#include <optional>

namespace tavok::lumo
{

struct PositionsPathWalker_Impl_
{
    PositionsPath* path; // not owned
    float speed = 1;
    // Seconds spent on the current segment, not since the start; the remainder is carried over at
    // each corner.
    float segment_time = 0;
    int index = 0;
    math::Vector2<float> segment_start{0, 0};
    math::Vector2<float> position{0, 0};
    math::Vector2<float> segment{0, 0};
    float segment_length = 0;
    bool segment_ready = false;
    // True at first, so update returns before it touches the path until start has run.
    bool finished = true;
    bool backward = false;
    float travelled = 0;
    float total_length = 0;
    bool looping = false;
    float gravity = 1;
    float height = 0;
    float vertical_speed = 0;

    math::Vector2<float> point(int at) const
    {
        const math::Point2<int>& p = path->position(static_cast<unsigned>(at));
        return {static_cast<float>(p.x()), static_cast<float>(p.y())};
    }

    // With four points, index 3 going forward gives 0 when looping and nothing otherwise; going
    // backward, index 0 gives 3 or nothing.
    std::optional<int> next_index() const
    {
        const int size = path->size();
        if (!backward)
        {
            if (index + 1 < size)
                return index + 1;
            return looping ? std::optional<int>(0) : std::nullopt;
        }
        if (index - 1 >= 0)
            return index - 1;
        return looping ? std::optional<int>(size - 1) : std::nullopt;
    }

    // Returns false at an open end, leaving the previous segment and its length in place.
    bool set_up_segment()
    {
        segment_start = point(index);
        const std::optional<int> next = next_index();
        if (!next)
            return false;
        segment = point(*next) - segment_start;
        segment_length = segment.length();
        segment_ready = true;
        return true;
    }

    // The closing stretch from the last point back to the first, walked only when looping.
    float closing_length() const
    {
        return path->size() > 1 ? (point(0) - point(path->size() - 1)).length() : 0;
    }

    void finish()
    {
        travelled = total_length;
        finished = true;
    }

    // Moves along the current segment and on to the next ones while time is left over.
    void walk()
    {
        for (;;)
        {
            // With points (0, 0), (30, 0), (30, 40) at speed 10, an update of 4 seconds covers 40:
            // the first segment takes 30, 1 second is left over, and the second pass ends at (30,
            // 10).
            const float distance = segment_time * speed;
            float leftover = 0;
            if (segment_length == 0)
            {
                // Two equal neighbouring points take no time, and the division by the length is
                // avoided.
                position = segment_start;
                leftover = segment_time;
            }
            else
            {
                float fraction = distance / segment_length;
                if (fraction > 1)
                {
                    leftover = (distance - segment_length) / speed;
                    fraction = 1;
                }
                position = segment_start + segment.scaled(fraction);
            }
            // Landing exactly on a point leaves nothing over, so the walk turns or ends only on a
            // later update.
            if (leftover <= 0)
                return;
            // The segment had a next point when it was set up, so none is found here only if
            // looping was switched off during the closing stretch.
            const std::optional<int> next = next_index();
            if (!next)
            {
                finish();
                return;
            }
            index = *next;
            // This fails on arriving at the last point of an open path, where the position already
            // stands.
            if (!set_up_segment())
            {
                finish();
                return;
            }
            segment_time = leftover;
        }
    }
};

PositionsPathWalker::PositionsPathWalker(PositionsPath* path)
    : impl_(std::make_unique<PositionsPathWalker_Impl_>())
{
    impl_->path = path;
}

PositionsPathWalker::~PositionsPathWalker() = default;

void PositionsPathWalker::start(bool backward)
{
    PositionsPathWalker_Impl_& w = *impl_;
    w.backward = backward;
    w.index = backward ? w.path->size() - 1 : 0;
    w.position = w.point(w.index);
    w.total_length = 0;
    for (int i = 1; i < w.path->size(); ++i)
        w.total_length += (w.point(i) - w.point(i - 1)).length();
    w.travelled = 0;
    w.segment = {0, 0};
    w.segment_time = 0;
    // The first update after this sets up the segment from the new index.
    w.segment_ready = false;
    w.finished = false;
}

void PositionsPathWalker::finish()
{
    impl_->finish();
}

void PositionsPathWalker::update(float seconds)
{
    PositionsPathWalker_Impl_& w = *impl_;
    if (w.finished || w.speed <= 0)
        return;
    // A loop without length would never use up its time: it ends where it stands.
    if (w.looping && w.total_length + w.closing_length() == 0)
    {
        w.finish();
        return;
    }
    if (!w.segment_ready && !w.set_up_segment())
    {
        w.finish();
        return;
    }
    w.segment_time += seconds;
    // Both grow with the time on the segment, not with the step: a drop's arc over its segment.
    w.vertical_speed += w.gravity * w.segment_time;
    // From rest with gravity 1, two updates of 0.5 seconds on one segment give speed 0.5 and
    // height 0.25, then speed 1.5 and height 1.75.
    w.height += w.segment_time * w.vertical_speed;
    w.walk();
    // Finishing has already set the full length as travelled, so the step is not added on top.
    if (!w.finished)
        w.travelled += seconds * w.speed;
}

void PositionsPathWalker::set_speed(float speed)
{
    PositionsPathWalker_Impl_& w = *impl_;
    w.speed = speed;
    if (speed != 0)
    {
        // A segment of 20 at speed 10 takes 2 seconds, so gravity 1 gives -(2 * 2 * 1 / 2) = -2.
        // Gravity is read here, so set it first for it to count.
        const float crossing = w.segment_length / speed;
        w.vertical_speed = -(crossing * crossing * w.gravity / 2);
    }
}

float PositionsPathWalker::speed() const
{
    return impl_->speed;
}

void PositionsPathWalker::set_looping(bool looping)
{
    impl_->looping = looping;
}

void PositionsPathWalker::set_gravity(float gravity)
{
    impl_->gravity = gravity;
}

float PositionsPathWalker::height() const
{
    return impl_->height;
}

math::Vector2<float> PositionsPathWalker::position() const
{
    return impl_->position;
}

bool PositionsPathWalker::is_finished() const
{
    return impl_->finished;
}

float PositionsPathWalker::progress() const
{
    if (impl_->total_length == 0)
        return impl_->finished ? 1.0f : 0.0f;
    return impl_->travelled / impl_->total_length;
}

} // namespace tavok::lumo
