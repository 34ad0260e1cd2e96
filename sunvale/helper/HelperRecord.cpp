// The helper's saved record: write_helper and read_helper.
#include "sunvale/helper/Helper.h"
#include "sunvale/motion/FieldDirection.h"
#include "sunvale/motion/FieldPoints.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"

#include <cmath>
#include <string>

namespace tavok::sunvale
{

namespace
{

// write_helper stores this number first, and read_helper accepts 0 up to it. A new field needs a
// higher number and a branch of its own in read_helper, so that older records still load.
constexpr int32_t helper_record_version = 1;

// Longer than any refill could make it, even on the casual difficulty: a damaged record.
constexpr float helper_max_saved_hunger = 1.0e7f;

// NaN and infinity fail the finite test. Zero passes, since it is the ordinary state of a helper
// whose refill is due.
bool is_saved_hunger(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= helper_max_saved_hunger;
}

} // namespace

// The order of these writes is the format: read_helper takes the values back in the same order, so
// a change to one must be made in the other.
void write_helper(io::OStream& out, const Helper& helper)
{
    io::write_int(out, helper_record_version);
    io::write_int(out, helper.position_.x());
    io::write_int(out, helper.position_.y());
    io::write_int(out, helper.reservation_);
    io::write_int(out, helper.direction_);
    io::write_bool(out, helper.hunger_.is_starved());
    io::write_int(out, helper.hunger_.hunger());
    io::write_int(out, helper.hunger_.max_hunger());
}

void read_helper(io::IStream& in, Helper& helper)
{
    int32_t version = 0;
    io::read_int(in, version);
    if (!in.ok())
        return;
    // Checked before anything else is read, because the number decides which fields follow.
    if (version < 0 || version > helper_record_version)
    {
        in.fail_format("Unknown helper record version " + std::to_string(version) + ".");
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    int32_t reservation = -1;
    int32_t direction = 0;
    bool starved = false;
    // A version 0 record carries no hunger, so the helper's present values stand in and go through
    // the same check below.
    float hunger = helper.hunger_.hunger();
    float max_hunger = helper.hunger_.max_hunger();
    io::read_int(in, x);
    io::read_int(in, y);
    io::read_int(in, reservation);
    io::read_int(in, direction);
    io::read_bool(in, starved);
    if (version >= 1)
    {
        io::read_int(in, hunger);
        io::read_int(in, max_hunger);
    }
    // One check covers all the reads above, so no value from a record that broke off is used.
    if (!in.ok())
        return;
    // The direction indexes the animation sets; the position and hunger drive the walk and the bar.
    if (direction < 0 || direction >= FieldDirection::count)
    {
        in.fail_format("A helper record faces direction " + std::to_string(direction) +
                       ", which is none of the eight.");
        return;
    }
    if (!is_field_coordinate({x, y}) || !is_saved_hunger(hunger) || !is_saved_hunger(max_hunger))
    {
        in.fail_format("A helper record holds a position or hunger that is no number of the field.");
        return;
    }
    // Nothing in the helper changes before this point, so a rejected record leaves it as it was.
    helper.position_ = {x, y};
    helper.reservation_ = reservation;
    helper.direction_ = direction;
    helper.hunger_.restore(hunger, max_hunger, starved);
    // Comes after the position is set, because the animations are loaded for that position.
    helper.animations_.load(helper.position_);
}

} // namespace tavok::sunvale
