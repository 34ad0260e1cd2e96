/*
 * Checks three sets of coefficients, each with one value per kind of weather, that are read from
 * the common properties. Without a stored value a coefficient is 1, which changes nothing when
 * multiplied, and a later edit is seen by an object that already exists. SkinWorld supplies the
 * property managers and has to be created before the Whether.
 */
#include "sunvale/field/Whether.h"

#include "../../lumo/text/SkinWorld.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

using lumo::test::SkinWorld;

TEST(Whether, NeutralWithoutPropertiesAndCreatesThem)
{
    SkinWorld world("<root/>", "<root/>");
    const Whether whether;
    for (int kind = 0; kind < 3; ++kind)
    {
        EXPECT_EQ(whether.product_k(kind), 1.0f);
        EXPECT_EQ(whether.hungry_k(kind), 1.0f);
        EXPECT_EQ(whether.bug_arrive_k(kind), 1.0f);
    }
    // Properties that were absent at the start exist afterwards, so they can be found and edited.
    EXPECT_NE(SkinWorld::stored(world.common_manager, "root/common/whether/rain", "product"), "<none>");
}

TEST(Whether, FollowsTheCommonPropertiesOfEachKind)
{
    SkinWorld world("<root/>", "<root/>");
    SkinWorld::put(world.common_manager, "root/common/whether/sun", "hungry", "0.5");
    SkinWorld::put(world.common_manager, "root/common/whether/normal", "bug_arrive", "2");
    const Whether whether;
    // The kinds are numbered normal 0, sun 1 and rain 2, which is also the order of the values in
    // coefficients().
    EXPECT_EQ(whether.hungry_k(1), 0.5f);
    EXPECT_EQ(whether.hungry_k(0), 1.0f);
    EXPECT_EQ(whether.hungry_k(2), 1.0f);
    EXPECT_EQ(whether.coefficients("bug_arrive"), (std::vector<float>{2.0f, 1.0f, 1.0f}));

    // An edit in the running property editor reaches the coefficient at once.
    SkinWorld::put(world.common_manager, "root/common/whether/rain", "product", "1.5");
    EXPECT_EQ(whether.product_k(2), 1.5f);
    EXPECT_EQ(whether.coefficients("product")[2], 1.5f);
}

TEST(Whether, RefusesUnknownKindsAndNames)
{
    SkinWorld world("<root/>", "<root/>");
    const Whether whether;
    // 3 is the first number past the known kinds.
    EXPECT_THROW(whether.product_k(3), std::out_of_range);
    EXPECT_THROW(whether.hungry_k(-1), std::out_of_range);
    try
    {
        whether.coefficients("snow");
        FAIL();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Unknown whether k type");
    }
}

} // namespace
} // namespace tavok::sunvale
