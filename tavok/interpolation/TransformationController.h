#pragma once

#include "tavok/interpolation/BasicTransformationController.h"
#include "tavok/interpolation/LinearInterpolator.h"

namespace tavok::g
{

// A transformation blended between keys: inverse(base) x S x R x T.
class TransformationController final
    : public BasicTransformationController<TransformationController,
                                           LinearInterpolator<LinearKey<math::Vector3<float>>>,
                                           LinearInterpolator<LinearKey<math::Quaternion<float>>>>
{
public:
    static constexpr int32_t marker = -254;

    void write(io::OStream& out) const override;
    // Also reads the older forms -256, -255 (with three discrete tracks, dropped) and none.
    void read(io::IStream& in) override;

    // The matrix for a time already mapped by local_time.
    void compute_matrix(Matrix4& out, float time) const { compose(out, time); }
};

} // namespace tavok::g
