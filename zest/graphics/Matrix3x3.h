#pragma once

namespace Zest
{

struct Point2F
{
    float x = 0;
    float y = 0;
};

struct Vector3F
{
    float x = 0;
    float y = 0;
    float z = 0;
};

// Row-major 3x3 float matrix acting on column vectors (p' = M x p).
class Matrix3x3
{
public:
    Matrix3x3() { LoadIdentity(); }
    // The identity when asked; otherwise the values are zero and must be written before use.
    explicit Matrix3x3(bool identity);

    void LoadIdentity();

    Matrix3x3 operator*(const Matrix3x3& b) const;
    // A 2D point as (x, y, 1): only the first two rows, no division.
    Point2F operator*(const Point2F& p) const;
    Vector3F operator*(const Vector3F& v) const;

    // Each of these multiplies from the left: this = X x this.
    void Translate(float tx, float ty);
    void Rotate(float angle);
    void Scale(float sx, float sy);

    bool operator==(const Matrix3x3& other) const = default;

    float m[3][3];
};

} // namespace Zest
