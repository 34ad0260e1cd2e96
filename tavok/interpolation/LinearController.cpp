/*
 * Streams a controller for one float track and drives it: update maps the clock to local time,
 * samples the interpolator and passes the result to apply, which a derived class supplies.
 */
#include "tavok/interpolation/LinearController.h"

#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"

#include <algorithm>
#include <cfloat>

namespace tavok::g
{

void LinearController<float>::write(io::OStream& out) const
{
    Controller::write(out);
    out << uint8_t{0} << interpolator_ << default_value_;
}

void LinearController<float>::read(io::IStream& in)
{
    Controller::read(in);
    uint8_t unused = 0;
    in >> unused >> interpolator_ >> default_value_;
    update_key_range();
}

void LinearController<float>::update(float clock)
{
    if (!enabled())
        return;
    const float time = local_time(clock);
    apply(interpolator_ ? interpolator_->value(time) : default_value_);
}

void LinearController<float>::update_key_range()
{
    // The window comes from the times the interpolator declares, with the end held at 0 or later:
    // 2 to 5 stays as it is, -3 to -1 becomes -3 to 0.
    float first = FLT_MAX;
    float last = 0;
    if (interpolator_)
    {
        first = std::min(first, interpolator_->first_time());
        last = std::max(last, interpolator_->last_time());
    }
    set_start(first);
    set_end(last);
    range_first_ = first;
    range_last_ = last;
}

} // namespace tavok::g
