/*
 * Checks the matrix and quaternion conventions by sending known points through them and comparing
 * whole matrices. Points are row vectors, so scale, rotate and translate act in the order they are
 * called, and the left operand of a product acts first. The two expect_near overloads do the
 * approximate comparisons, while EXPECT_EQ marks results that must be bit-exact. sample_affine
 * supplies the general scale, rotation and translation matrix that several tests start from.
 */
#include "tavok/math/Matrix4.h"
#include "tavok/math/Quaternion.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

namespace
{
using tavok::math::Matrix3f;
using tavok::math::Matrix4f;
using tavok::math::Vector3f;
using tavok::math::Vector4;

constexpr float kPi = std::numbers::pi_v<float>;

void expect_near(const Vector3f& got, const Vector3f& want)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-5f);
    EXPECT_NEAR(got.y(), want.y(), 1e-5f);
    EXPECT_NEAR(got.z(), want.z(), 1e-5f);
}

// A tolerance of 0 turns this into an exact comparison, which the row swap case of the inverse
// test uses.
void expect_near(const Matrix4f& got, const Matrix4f& want, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.elements()[i], want.elements()[i], tolerance) << "element " << i;
}

// The scale is uneven and the rotation axis is neither unit length nor along a coordinate axis, so
// an error in one element is unlikely to cancel out. Column 3 stays (0, 0, 0, 1), which the tests
// using this matrix rely on.
Matrix4f sample_affine()
{
    Matrix4f m(tavok::math::identity);
    m.scale(Vector4(2, 3, 0.5f, 1));
    Matrix3f r;
    r.rotation(Vector3f(1, 2, 3), 0.7f);
    m.rotate(r);
    m.translate(Vector3f(5, -4, 2));
    return m;
}

TEST(Matrix4, ElementRowColumnIsFloat4rPlusC)
{
    Matrix4f m(tavok::math::identity);
    m.set_element(3, 1, 7.5f);
    float raw[16];
    // The memcpy below reads the object as 16 plain floats, which holds only while the class has
    // no extra members or padding.
    static_assert(sizeof(Matrix4f) == sizeof(raw));
    std::memcpy(raw, &m, sizeof raw);
    // Row 3, column 1 is float 4 * 3 + 1 = 13.
    EXPECT_EQ(raw[13], 7.5f);
    EXPECT_EQ(m.m31(), 7.5f);
}

TEST(Matrix4, RowVectorsApplyScaleThenRotateThenTranslate)
{
    Matrix4f m(tavok::math::identity);
    m.scale(Vector4(2, 2, 2, 1));
    Matrix3f r;
    r.rotation(Vector3f(0, 0, 1), kPi / 2);
    m.rotate(r);
    m.translate(Vector3f(10, 0, 0));
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0). With the
    // translation applied first the result would be (0, 22, 0).
    expect_near(m.transform_point(Vector3f(1, 0, 0)), Vector3f(10, 2, 0));
    EXPECT_EQ(m.m30(), 10.0f) << "translation sits in row 3";

    Vector3f p(1, 0, 0);
    m.transform_point_in_place(p);
    expect_near(p, Vector3f(10, 2, 0));
}

TEST(Matrix4, ProductAppliesLeftOperandFirst)
{
    Matrix4f t(tavok::math::identity);
    t.translate(Vector3f(1, 0, 0));
    Matrix4f s(tavok::math::identity);
    s.scale(Vector4(3, 3, 3, 1));
    Matrix4f ts;
    ts.product(t, s);
    // The origin moves to x = 1 and is then scaled to x = 3. With the operands the other way
    // round, scaling leaves the origin where it is and the move ends at x = 1.
    expect_near(ts.transform_point(Vector3f(0, 0, 0)), Vector3f(3, 0, 0));
    Matrix4f st = s;
    // The receiver is the left operand, so the scale already in st acts before t.
    st.multiply(t);
    expect_near(st.transform_point(Vector3f(0, 0, 0)), Vector3f(1, 0, 0));
}

TEST(Matrix4, TranslateAndScaleTouchOnlyWhatTheyShould)
{
    Matrix4f m = sample_affine();
    Matrix4f moved = m;
    moved.translate(Vector3f(1, 2, 3));
    // Exact equality works here because a translation adds multiples of column 3 to the others,
    // and that column is 0 in rows 0 to 2.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(moved(r, c), m(r, c)) << "column 3 is (0,0,0,1): only row 3 changes";
    EXPECT_EQ(moved.m30(), m.m30() + 1);
    EXPECT_EQ(moved.m32(), m.m32() + 3);

    Matrix4f scaled = m;
    scaled.scale(Vector4(2, 2, 2, 1));
    // The fourth scale factor is 1, so column 3 must come through unchanged to the bit.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(scaled(r, 3), m(r, 3));
}

TEST(Matrix4, InverseUndoesTheMatrix)
{
    const Matrix4f m = sample_affine();
    Matrix4f round;
    round.product(m, m.inverse());
    expect_near(round, Matrix4f(tavok::math::identity), 1e-5f);

    // A zero leading element forces a row swap.
    Matrix4f swap;
    swap.set(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0);
    // This matrix exchanges components 0 and 1, and 2 and 3, so it is its own inverse. It holds
    // only zeros and ones, hence the tolerance of 0.
    expect_near(swap.inverse(), swap, 0);
    Matrix4f general;
    // The whole diagonal is zero and column 3 is not (0, 0, 0, 1), so neither elimination without
    // row swaps nor an affine shortcut could invert it. The inverse stands on the left this time,
    // which checks the other side of the product.
    general.set(0, 2, 1, 4, 3, 0, 2, 1, 1, 5, 0, 2, 2, 1, 3, 0);
    round.product(general.inverse(), general);
    expect_near(round, Matrix4f(tavok::math::identity), 1e-5f);
}

TEST(Matrix4, IsIdentityIsExact)
{
    Matrix4f m(tavok::math::identity);
    EXPECT_TRUE(m.is_identity());
    // This is the largest float below 1, so even the smallest possible deviation must count as not
    // identity.
    m.set_m00(0.99999994f);
    EXPECT_FALSE(m.is_identity());
}

TEST(Matrix3, RotationAboutAxis)
{
    Matrix3f r;
    r.rotation(Vector3f(0, 0, 1), 0.3f);
    Matrix4f m(tavok::math::identity);
    m.rotate(r);
    // A positive angle about z turns the x axis towards the y axis.
    expect_near(m.transform_point(Vector3f(1, 0, 0)), Vector3f(std::cos(0.3f), std::sin(0.3f), 0));

    Matrix3f longer;
    // The axis gives only a direction: length 7 must yield the same matrix as length 1.
    longer.rotation(Vector3f(0, 0, 7), 0.3f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(longer.elements()[i], r.elements()[i], 1e-6f);

    Matrix3f none;
    // A zero axis has no direction to normalize, so the result is exactly the identity whatever
    // the angle.
    none.rotation(Vector3f(0, 0, 0), 1.2f);
    Matrix3f id;
    id.set_identity();
    EXPECT_EQ(none, id);
}

TEST(Quaternion, ToMatrixMatchesAxisAngleRotation)
{
    const Vector3f axis(1, 2, 2); // length 3
    const float a = 1.1f;
    // A unit quaternion holds the unit axis times sin(a / 2). Dividing by the axis length 3 here
    // lets the constructor call use the raw components 1, 2, 2.
    const float s = std::sin(a / 2) / 3;
    const tavok::math::Quaternionf q(1 * s, 2 * s, 2 * s, std::cos(a / 2));
    Matrix3f r;
    r.rotation(axis, a);
    const Matrix3f fromq = q.to_matrix3();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(fromq.elements()[i], r.elements()[i], 1e-5f) << i;
}

TEST(Quaternion, Slerp)
{
    using Q = tavok::math::Quaternionf;
    const Q a(0, 0, 0, 1);
    const Q b(0, 0, std::sin(kPi / 4), std::cos(kPi / 4)); // 90 degrees about z
    const Q half = Q::slerp(a, b, 0.5f);
    // Halfway to 90 degrees is 45 degrees, and a quaternion stores half the angle, hence pi / 8.
    EXPECT_NEAR(half.z(), std::sin(kPi / 8), 1e-6f);
    EXPECT_NEAR(half.w(), std::cos(kPi / 8), 1e-6f);

    // The squares 0.01 + 0.04 + 0.09 add up to 0.14, so this w gives unit length.
    const Q q(0.1f, 0.2f, 0.3f, std::sqrt(1 - 0.14f));
    // q and -q are the same rotation with dot product -1. Slerp takes the shorter arc by flipping
    // one end, so every t gives q.
    const Q same = Q::slerp(q, -q, 0.7f);
    EXPECT_NEAR(same.x(), q.x(), 1e-6f) << "the arc through -b is empty";
    EXPECT_NEAR(same.w(), q.w(), 1e-6f);

    // Dot product 0.995 is within the threshold: plain weights 1 - t and t.
    const Q c(0, 0, 0, 1);
    const Q d(0, 0, std::sqrt(1 - 0.995f * 0.995f), 0.995f);
    const Q mix = Q::slerp(c, d, 0.25f);
    // The blend is not normalized afterwards: w is 0.75 + 0.24875 = 0.99875, whereas a true slerp
    // or a normalized blend would give about 0.99969.
    EXPECT_FLOAT_EQ(mix.w(), 0.75f + 0.25f * 0.995f);
    EXPECT_FLOAT_EQ(mix.z(), 0.25f * d.z());

    EXPECT_EQ(Q(1, 2, 3, 4).conjugate(), Q(-1, -2, -3, 4));
    Q n(0, 3, 0, 4);
    n.normalize();
    EXPECT_EQ(n, Q(0, 0.6f, 0, 0.8f));
}

} // namespace
