#include "sunvale/items/ItemCreator.h"

#include "TestItem.h"
#include "sunvale/items/ItemNotFound.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

TEST(Catalogue, HandsOutIndependentClones)
{
    ItemCreator catalogue;
    itemtest::TestItem saw("tool", "saw", "", 5);
    catalogue.add(&saw);
    saw.set_price(9); // the catalogue kept its own copy
    ASSERT_TRUE(catalogue.has("saw"));

    const auto first = catalogue.create_item("saw");
    const auto second = catalogue.create_item("saw");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->buy_price(), 5);
    static_cast<itemtest::TestItem&>(*first).set_price(1);
    EXPECT_EQ(second->buy_price(), 5);
    EXPECT_EQ(catalogue.create_item("saw")->buy_price(), 5);

    EXPECT_FALSE(catalogue.has("axe"));
    EXPECT_EQ(catalogue.create_item("axe"), nullptr);
}

TEST(Catalogue, OneSlotPerNameWhateverTheKind)
{
    ItemCreator catalogue;
    const itemtest::TestItem seed("seed", "rose");
    const itemtest::TestItem flower("product", "rose");
    catalogue.add(&seed);
    catalogue.add(&flower);
    EXPECT_EQ(catalogue.prototypes().size(), 1u);
    EXPECT_STREQ(catalogue.create_item("rose")->kind(), "product");
}

TEST(Catalogue, AMissingDescriptionIsAStandardExceptionWithTheLoadersText)
{
    try
    {
        throw ItemNotFound::product("gold_sword");
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "Can't find product: gold_sword");
    }
    const ItemNotFound well("Can't find WellItem: ", "well_9");
    EXPECT_STREQ(well.what(), "Can't find WellItem: well_9");
    EXPECT_EQ(well.name(), "well_9");
}

} // namespace
} // namespace tavok::sunvale
