/*
 * Loads water, weapons, wells and farm upgrades by name and checks their prices, keys and record
 * bytes. A test first writes attributes into the shared items document, then has an item read
 * them. The document lives as long as the run, so an element changed in one test stays changed for
 * the next, which is why element names must not clash. Records are compared byte by byte, so a
 * change of layout shows up here even if reading and writing still agree with each other.
 */
#include "FieldStreams.h"
#include "lumo/xml/Document.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/ItemNotFound.h"
#include "sunvale/items/UpgradeFarmItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/items/WellItem.h"
#include "tavok/io/ValueOperators.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::le32;
using field_test::le_float;
using field_test::RecordReader;
using field_test::RecordWriter;
using field_test::text;

// The items document is read once per run; the tests add the elements they need to it, each
// under a name of its own.
void describe(const std::string& path, const std::string& attribute, const std::wstring& value)
{
    items_document()->set_attribute(path, attribute, value);
}

TEST(SimpleGoods, WaterCostsTheLocationsPriceOrTheGeneralOne)
{
    describe("items/water", "price", L"3");
    describe("items/water", "location_2_price", L"5");
    // A location price of 0 counts as no price: location_3 falls back to the general 3, just like
    // location_1, for which the test sets nothing.
    describe("items/water", "location_3_price", L"0");
    const struct
    {
        const char* location;
        int price;
    } cases[] = {{"location_2", 5}, {"location_3", 3}, {"location_1", 3}};
    for (const auto& c : cases)
    {
        const Water water(c.location);
        EXPECT_EQ(water.buy_price(), c.price) << c.location;
        EXPECT_EQ(water.sell_price(), 0);
    }
    EXPECT_TRUE(Water().is_shop_goods());
    RecordWriter writer;
    Water().write(writer.out);
    EXPECT_EQ(writer.bytes(), le32(0) + std::string(1, '\0')) << "the base record alone";
}

TEST(SimpleGoods, AWeaponIsReadOnceAndKeepsItsCursorFromAnOldRecord)
{
    describe("weapons/test_axe", "attack", L"2.5");
    describe("weapons/test_axe", "price", L"40");
    Weapon axe;
    axe.load("test_axe");
    EXPECT_EQ(axe.attack(), 2.5f);
    EXPECT_EQ(axe.buy_price(), 40);
    EXPECT_EQ(axe.cursor(), "attack");
    EXPECT_STREQ(axe.unique_key(), "weapon");

    // Goes to the element directly after the first load. The second weapon must still cost 40,
    // because the attributes of a weapon name are read once and later edits don't reach it.
    items_document()->find_node("weapons/test_axe")->set_attribute("price", L"99");
    Weapon again;
    again.load("test_axe");
    EXPECT_EQ(again.buy_price(), 40) << "served from the cache";

    RecordWriter writer;
    axe.write(writer.out);
    // Version 1, the base record (a 0 and one zero byte), then name, attack, price and cursor.
    EXPECT_EQ(writer.bytes(), le32(1) + le32(0) + std::string(1, '\0') + text("test_axe") + le_float(2.5f) +
                                  le32(40) + text("attack"));
    Weapon old;
    // A version 0 record ends after the price, so the reader must not look for a cursor and has to
    // supply "attack" itself.
    RecordReader reader(le32(0) + le32(0) + std::string(1, '\0') + text("club") + le_float(3) + le32(7));
    old.read(reader.in);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_STREQ(old.name(), "club");
    EXPECT_EQ(old.cursor(), "attack");

    try
    {
        Weapon missing;
        missing.load("no_such_weapon");
        // Reached only if load did not throw. The catch then compares the exact message, which
        // EXPECT_THROW could not do.
        FAIL();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Can't find product: no_such_weapon");
    }
}

TEST(SimpleGoods, WellsAndUpgradesReadTheirElements)
{
    describe("items/wells/test_well", "price", L"50");
    describe("items/wells/test_well", "pail", L"test_pail");
    describe("items/wells/test_well", "water_capacity", L"5");
    describe("items/wells/dry_well", "price", L"20");
    WellItem well;
    well.load("test_well");
    EXPECT_EQ(well.buy_price(), 50);
    EXPECT_EQ(well.pail(), "test_pail");
    // The test sets no delay, so 10 is the value load falls back to.
    EXPECT_EQ(well.delay(), 10);
    EXPECT_EQ(well.water_capacity(), 5);
    EXPECT_STREQ(well.unique_key(), "test_well");
    // Loads over an object that still holds test_well. The pail and the capacity of 5 must be
    // reset, not left over, since dry_well has neither attribute.
    well.load("dry_well");
    EXPECT_EQ(well.pail(), "") << "no pail: only the well's obstacle";
    EXPECT_EQ(well.water_capacity(), 0);

    RecordWriter writer;
    well.write(writer.out);
    WellItem read;
    RecordReader reader(writer.bytes());
    read.read(reader.in);
    EXPECT_STREQ(read.name(), "dry_well");
    EXPECT_EQ(read.buy_price(), 20);
    EXPECT_THROW(well.load("no_such_well"), ItemNotFound);

    describe("items/upgrade_farm_items/test_fence", "price", L"80");
    UpgradeFarmItem fence;
    fence.load("test_fence");
    EXPECT_EQ(fence.buy_price(), 80);
    EXPECT_EQ(fence.sell_price(), 0);
    EXPECT_FALSE(fence.is_limit_reached(nullptr));
    EXPECT_THROW(fence.load("no_such_fence"), ItemNotFound);
    EXPECT_STREQ(fence.name(), "") << "a failed load leaves no name";
}

} // namespace
} // namespace tavok::sunvale
