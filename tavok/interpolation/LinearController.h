#pragma once

#include "tavok/interpolation/Controller.h"
#include "tavok/interpolation/LinearInterpolator.h"
#include "tavok/object/Ptr.h"

namespace tavok::g
{

template <typename T> class LinearController;

// Applies a float from a linear interpolator (or a default) at the controller's time.
template <> class LinearController<float> : public Controller
{
public:
    using Interpolator = LinearInterpolator<LinearKey<float>>;

    LinearController() = default;
    // Shares the interpolator.
    LinearController(const LinearController&) = default;

    void write(io::OStream& out) const override;
    // After reading, the time window spans the interpolator's keys.
    void read(io::IStream& in) override;

    // Applies the interpolator's value at the controller's time, or the default without one.
    void update(float clock) override;
    // Hands the value to the controlled object.
    virtual void apply(float value) = 0;

    // Sets the window to the interpolator's key times.
    void update_key_range();

    const Ptr<Interpolator>& interpolator() const { return interpolator_; }
    void set_interpolator(const Ptr<Interpolator>& interpolator) { interpolator_ = interpolator; }
    float default_value() const { return default_value_; }
    void set_default_value(float value) { default_value_ = value; }
    float range_first() const { return range_first_; }
    float range_last() const { return range_last_; }

private:
    Ptr<Interpolator> interpolator_;
    float default_value_ = 0;
    float range_first_ = 0;
    float range_last_ = 1;
};

} // namespace tavok::g
