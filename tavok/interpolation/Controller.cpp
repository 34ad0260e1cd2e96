/*
 * Maps the animation clock into a controller's own time window, and copies, writes and reads its
 * settings. Writing produces the newest layout, while reading also accepts older ones, told apart
 * by the first 16-bit value. The target is a plain pointer that the controller does not own, and
 * the current time is not part of the record.
 */
#include "tavok/interpolation/Controller.h"

#include "tavok/interpolation/ControlledObj.h"
#include "tavok/interpolation/GiveBack.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/object/CloneRegistry.h"

#include <cmath>

namespace tavok::g
{
namespace
{
constexpr uint16_t unversioned = 0xFF00;
constexpr uint16_t without_remove_flag = 0xFF01;

ControlledObj* copy_of_target(const ControlledObj& target)
{
    const io::Object& source = target;
    io::Object* copy = nullptr;
    if (CloneRegistry* registry = CloneRegistry::current())
    {
        // Looking for an existing copy first keeps a target shared by several controllers down to
        // one copy in the copied graph.
        copy = registry->find(&source);
        if (copy == nullptr)
            copy = registry->clone(source);
    }
    else
    {
        copy = CloneRegistry::clone_scoped(source);
    }
    return dynamic_cast<ControlledObj*>(copy);
}

// The target named by a record. Only an object the stream has already handed to an owner can
// be a target: a controller never owns its target, so a new object stays with the stream.
ControlledObj* read_target(io::IStream& in)
{
    io::Object* object = in.read_object_kept(nullptr);
    if (object == nullptr || in.is_kept(object))
        return nullptr;
    return dynamic_cast<ControlledObj*>(object);
}
} // namespace

Controller::Controller(const Controller& other)
    : io::Object(other), enabled_(other.enabled_), remove_on_update_(other.remove_on_update_),
      loop_mode_(other.loop_mode_), start_(other.start_), end_(other.end_), offset_(other.offset_),
      speed_(other.speed_), current_time_(other.current_time_)
{
    if (other.target_ != nullptr)
        target_ = copy_of_target(*other.target_);
}

void Controller::write(io::OStream& out) const
{
    out << version << enabled_ << remove_on_update_;
    // The target is never written: the owning list sets it.
    out.write_object(nullptr, std::string());
    out << loop_mode_ << start_ << end_ << offset_ << speed_;
}

void Controller::read(io::IStream& in)
{
    uint16_t record_version = 0;
    if (!(in >> record_version).ok())
        return;
    // A record without a version starts with the 32-bit enabled flag, so the two bytes just read
    // are half of that flag. For 0 or 1 they give a value far below 0xFF00; they go back to the
    // stream and the flag is read whole.
    if (record_version < unversioned)
    {
        give_back(in, sizeof record_version);
        record_version = unversioned;
    }
    if (record_version == unversioned)
    {
        int32_t enabled = 0;
        in >> enabled;
        enabled_ = enabled != 0;
        target_ = read_target(in);
        // This layout ends here, so the loop mode, window, offset and speed keep the values they
        // had.
        return;
    }
    in >> enabled_;
    remove_on_update_ = false;
    if (record_version > without_remove_flag)
        in >> remove_on_update_;
    target_ = read_target(in);
    in >> loop_mode_ >> start_ >> end_ >> offset_ >> speed_;
}

float Controller::local_time(float clock)
{
    if (!enabled_)
        return current_time_;
    const float t = clock * speed_ + offset_;
    current_time_ = t;
    // A window without an end has no period to fold by, so the other loop modes then clamp as
    // well.
    if (loop_mode_ != loop_clamp && end_ != std::numeric_limits<float>::infinity())
    {
        const float period = end_ - start_;
        if (period <= 0)
        {
            current_time_ = start_;
        }
        else
        {
            // Times before the window fold into it as well.
            const float u = (t - start_) / period;
            // With a window from 2 to 6, time 9 gives u = 1.75, f = 1 and fraction 0.75: repeat
            // yields 5, ping-pong runs backwards and yields 3. Floor, unlike truncation, keeps the
            // fraction from going negative: time 1 gives u = -0.25, f = -1 and again 0.75.
            const float f = std::floor(u);
            const float fraction = u - f;
            const bool forwards = loop_mode_ == loop_repeat || std::fmod(f, 2.0f) == 0;
            current_time_ = forwards ? start_ + fraction * period : end_ - fraction * period;
        }
    }
    else
    {
        if (start_ > t)
            current_time_ = start_;
        // Tested last and against the clamped time, so the end wins if the window is reversed.
        if (end_ < current_time_)
            current_time_ = end_;
    }
    return current_time_;
}

} // namespace tavok::g
