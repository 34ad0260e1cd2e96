/*
 * Builds and applies 2D transforms. The transform methods put the new step on the left, so steps
 * take effect in the order they are called. Products are summed in double and rounded to float
 * once at the end.
 */
#include "zest/graphics/Matrix3x3.h"

#include <cmath>

namespace Zest
{

Matrix3x3::Matrix3x3(bool identity) : m{}
{
    if (identity)
        LoadIdentity();
}

void Matrix3x3::LoadIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
}

Matrix3x3 Matrix3x3::operator*(const Matrix3x3& b) const
{
    Matrix3x3 r(false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += static_cast<double>(m[i][k]) * b.m[k][j];
            r.m[i][j] = static_cast<float>(sum);
        }
    return r;
}

Point2F Matrix3x3::operator*(const Point2F& p) const
{
    return {
        static_cast<float>(static_cast<double>(m[0][0]) * p.x + static_cast<double>(m[0][1]) * p.y + m[0][2]),
        static_cast<float>(static_cast<double>(m[1][0]) * p.x + static_cast<double>(m[1][1]) * p.y +
                           m[1][2])};
}

Vector3F Matrix3x3::operator*(const Vector3F& v) const
{
    const double in[3] = {v.x, v.y, v.z};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2])};
}

// Order matters: Scale(2, 2) then Translate(10, 0) takes (1, 0) to (12, 0), while the reverse
// order gives (22, 0).
void Matrix3x3::Translate(float tx, float ty)
{
    Matrix3x3 t;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    *this = t * *this;
}

// The angle is in radians. (1, 0) goes to (cos, -sin), which is counterclockwise where y grows
// downwards, the same turn that rotated blits use.
void Matrix3x3::Rotate(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix3x3 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    *this = r * *this;
}

void Matrix3x3::Scale(float sx, float sy)
{
    Matrix3x3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    *this = s * *this;
}

} // namespace Zest
