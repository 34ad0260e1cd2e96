#pragma once

#include "tavok/interpolation/BasicTransformationController.h"
#include "tavok/interpolation/DiscreteInterpolator.h"

namespace tavok::g
{

// A stepped transformation expressed in the base's frame: inverse(base) x S x R x T x base.
class DiscreteTransformationController final
    : public BasicTransformationController<DiscreteTransformationController,
                                           DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>,
                                           DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>>
{
public:
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    // The matrix for a time already mapped by local_time.
    void compute_matrix(Matrix4& out, float time) const
    {
        compose(out, time);
        out.multiply(base_matrix());
    }
};

} // namespace tavok::g
