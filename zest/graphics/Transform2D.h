#pragma once

#include "zest/graphics/Matrix3x3.h"

namespace Zest
{

// A 2D transform kept as "translate, rotate or scale, translate" until an operation
// needs the full matrix; the drawing context reads the simple fields directly.
class Transform2D
{
public:
    Transform2D() { Reset(); }

    void Reset();
    void Translate(float tx, float ty);
    void RotateRad(float angle);
    void RotateDeg(float degrees);
    void Scale(float sx, float sy);
    void MakeComplex();
    void UpdateMatrix();
    const Matrix3x3& GetMatrix();

    Matrix3x3 mMatrix;
    bool mNeedCalc = true;
    bool mComplex = false;
    bool mHaveRot = false;
    bool mHaveScale = false;
    float mTransX1 = 0, mTransY1 = 0; // applied before the rotation or scale
    float mTransX2 = 0, mTransY2 = 0; // applied after it
    float mScaleX = 1, mScaleY = 1;
    float mRot = 0;
};

} // namespace Zest
