/*
 * Tests the catalogue that keeps one prototype item per name and hands out copies of it, together
 * with the exception for an item that has no description. Prototypes are added by hand in the
 * first tests and loaded from the items document in the last. Copying happens both on the way in
 * and on the way out, so neither the caller's item nor a created one can change the prototype.
 */
#include "sunvale/items/ItemCreator.h"

#include "TestItem.h"
#include "lumo/xml/Document.h"
#include "sunvale/images/GameDocuments.h"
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
    // Changing one copy's price to 1 must reach neither its sibling nor the prototype, so a copy
    // made afterwards still costs 5.
    static_cast<itemtest::TestItem&>(*first).set_price(1);
    EXPECT_EQ(second->buy_price(), 5);
    EXPECT_EQ(catalogue.create_item("saw")->buy_price(), 5);

    EXPECT_FALSE(catalogue.has("axe"));
    EXPECT_EQ(catalogue.create_item("axe"), nullptr);
}

// The key is the name alone: adding a "product" called "rose" replaces the "seed" of that name,
// and the last one added wins.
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
    // Caught as std::exception to show that a general handler gets the full text; name() keeps the
    // bare item name without the prefix.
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

namespace tavok::sunvale
{
namespace
{

// The catalogue takes one prototype of each weapon, well and farm upgrade of the items document
// and the water; loading again replaces them with fresh ones.
TEST(CatalogueLoading, TakesEveryItemTheItemsDocumentDescribes)
{
    // These entries go into the shared items document and have to be there before load reads it.
    // The last part of each path becomes the item's name, and the section above it decides the
    // kind.
    for (const char* path :
         {"weapons/catalogue_axe", "items/wells/catalogue_well", "items/upgrade_farm_items/catalogue_fence"})
        items_document()->set_attribute(path, "price", L"12");
    ItemCreator catalogue;
    catalogue.load(nullptr);
    for (const char* name : {"catalogue_axe", "catalogue_well", "catalogue_fence", "water"})
        EXPECT_TRUE(catalogue.has(name)) << name;
    EXPECT_STREQ(catalogue.create_item("catalogue_axe")->kind(), "weapon");
    EXPECT_STREQ(catalogue.create_item("catalogue_well")->kind(), "add_water_per_day");
    EXPECT_STREQ(catalogue.create_item("catalogue_fence")->kind(), "upgrade_farm");
    EXPECT_EQ(catalogue.create_item("catalogue_fence")->buy_price(), 12);

    const auto before = catalogue.prototypes().at("catalogue_axe");
    catalogue.load(nullptr);
    // Compared by pointer: the second load must put a new object in the slot, not keep the one
    // already there.
    EXPECT_NE(catalogue.prototypes().at("catalogue_axe"), before);
}

} // namespace
} // namespace tavok::sunvale
