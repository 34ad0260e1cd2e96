/*
 * Turns a run of translations, rotations and scales into a 3x3 matrix, putting off the matrix
 * work. While the run fits a few plain fields, the calls only change those and set mNeedCalc, and
 * UpdateMatrix builds the matrix when it is asked for. A run that does not fit goes through
 * MakeComplex, after which calls act on the matrix itself until Reset.
 */
#include "zest/graphics/Transform2D.h"

namespace Zest
{

void Transform2D::Reset()
{
    mNeedCalc = true;
    mComplex = false;
    mHaveRot = false;
    mHaveScale = false;
    mTransX1 = mTransY1 = 0;
    mTransX2 = mTransY2 = 0;
    mScaleX = mScaleY = 1;
    mRot = 0;
}

void Transform2D::Translate(float tx, float ty)
{
    if (mComplex)
    {
        mMatrix.Translate(tx, ty);
        return;
    }
    mNeedCalc = true;
    if (mHaveRot || mHaveScale)
    {
        mTransX2 += tx;
        mTransY2 += ty;
    }
    else
    {
        mTransX1 += tx;
        mTransY1 += ty;
    }
}

void Transform2D::RotateRad(float angle)
{
    // UpdateMatrix applies either the scale or the rotation, so a rotation after a scale cannot
    // stay in the fields.
    if (!mComplex && mHaveScale)
        MakeComplex();
    if (mComplex)
    {
        mMatrix.Rotate(angle);
        return;
    }
    mNeedCalc = true;
    mHaveRot = true;
    mRot += angle;
}

void Transform2D::RotateDeg(float degrees)
{
    RotateRad(static_cast<float>(static_cast<double>(degrees) * 3.1415927410125732 / 180.0));
}

void Transform2D::Scale(float sx, float sy)
{
    if (!mComplex)
    {
        // From mScaleX 1, an sx of -1 stays simple, while -2 goes to the matrix.
        const bool mirrorOnly = mScaleX * sx == -1.0f;
        if (!mHaveRot && mTransX1 == 0 && mTransY1 == 0 && sy >= 0 && (sx >= 0 || mirrorOnly))
        {
            mNeedCalc = true;
            mHaveScale = true;
            mScaleX *= sx;
            mScaleY *= sy;
            return;
        }
        MakeComplex();
    }
    mMatrix.Scale(sx, sy);
}

void Transform2D::MakeComplex()
{
    if (mComplex)
        return;
    // The matrix is built once from the fields; later calls leave mNeedCalc false, so nothing
    // rebuilds it over their results.
    mComplex = true;
    UpdateMatrix();
}

void Transform2D::UpdateMatrix()
{
    if (!mNeedCalc)
        return;
    mNeedCalc = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mTransX1;
    mMatrix.m[1][2] = mTransY1;
    if (mHaveScale)
    {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    }
    else if (mHaveRot)
        mMatrix.Rotate(mRot);
    if (mTransX2 != 0 || mTransY2 != 0)
        mMatrix.Translate(mTransX2, mTransY2);
}

const Matrix3x3& Transform2D::GetMatrix()
{
    UpdateMatrix();
    return mMatrix;
}

} // namespace Zest
