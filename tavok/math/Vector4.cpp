/*
 * Computes each new component as the dot product of the old vector with one matrix column; w
 * weighs the translation row.
 */
#include "tavok/math/Vector4.h"

#include "tavok/math/Matrix4.h"

namespace tavok::math
{

void Vector4::transform(const Matrix4<float>& m)
{
    // Copies, because every sum needs the old values while the members are overwritten.
    const float x = x_, y = y_, z = z_, w = w_;
    x_ = x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + w * m(3, 0);
    y_ = x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + w * m(3, 1);
    z_ = x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + w * m(3, 2);
    w_ = x * m(0, 3) + y * m(1, 3) + z * m(2, 3) + w * m(3, 3);
}

} // namespace tavok::math
