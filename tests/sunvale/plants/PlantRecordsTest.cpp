/*
 * Builds plant, ridge and product records byte by byte and checks how they are read, in versions 0
 * and 1. A plant's record is put together from head, empty_products and tail, in that order, with
 * the same version passed to all three. Further tests save a living plant and load it again, and
 * feed in records whose names the data lack. Those go through read_fault, which turns the outcome
 * of a read into text.
 */
#include "../game/RecordBytes.h"
#include "PlantWorld.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/io/PointerOperators.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using gametest::Bytes;
using plant_test::PlantWorld;

class PlantRecordsTest : public testing::Test, protected PlantWorld
{
protected:
    // The farm belongs to the base class, so it exists before this reference is bound and outlives
    // it. The farm holds ridges by shared pointer, so adding more does not move this one.
    PlantRecordsTest() : ridge(farm.add_ridge({100, 200})) {}

    // A fresh rose's record up to its products, as version 0 or 1.
    static Bytes head(int32_t version)
    {
        Bytes b;
        // The two offsets, -20 and -50, are the image offset that PlantWorld sets for the rose,
        // and the hunger bounds below, 25 and 70, come from there too.
        b.i32(version).i32(0).u8(0).str("rose").i32(-20).i32(-50);
        b.i32(0).str("");                 // pours left ("upgrade" missing: never), upgrade kind
        b.i32(5).i32(25).i32(25).i32(70); // product delays, hunger bounds
        b.f32(10).f32(10).i32(2).i32(5).i32(10).str("");
        return b;
    }
    // The products of a fresh rose: none hanging, two free nodes.
    static void empty_products(Bytes& b, int32_t version)
    {
        b.i32(version).i32(0).i32(2).i32(0).i32(0).i32(0).i32(0);
        // Only version 1 stores the state of the slots: a count, then five values for each. A
        // version 0 record ends its products before this.
        if (version >= 1)
        {
            b.i32(2);
            for (int i = 0; i < 2; ++i)
                b.i32(1).f32(0).f32(-25).f32(25).i32(0);
        }
    }
    static void tail(Bytes& b, int32_t version, bool first_product)
    {
        // In order: the product timer, the hunger left, the maximum hunger and the flag for asking
        // for water. The first test reads them back as 3.5, 12, 40 and true.
        b.f32(3.5f).f32(12.0f).f32(40.0f).u8(1).u8(0).i32(0);
        // Version 0 has no such byte, so there the argument has no effect on the record.
        if (version >= 1)
            b.u8(first_product ? 1 : 0);
    }

    Ridge& ridge;
};

TEST_F(PlantRecordsTest, AVegetationWritesTheVersion1Bytes)
{
    Vegetation rose;
    rose.change_to("rose");
    rose.set_product_timer(3.5f);
    // The water state as a save holds it: 12 of 40 seconds left, asking for water.
    Bytes b = head(1);
    empty_products(b, 1);
    tail(b, 1, true);
    gametest::Reader reader(b.bytes());
    Vegetation read;
    read.read(reader.in);
    ASSERT_TRUE(reader.in.ok());
    // A read that stopped short would still report a good stream, so the end is checked as well.
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(read.hunger(), 12.0f);
    EXPECT_EQ(read.max_hunger(), 40.0f);
    EXPECT_TRUE(read.is_hungry());
    EXPECT_EQ(read.product_timer(), 3.5f);
    EXPECT_EQ(read.products().slots().size(), 2u);

    // Writing the plant just read must give the same bytes, so one record built by hand checks
    // both directions.
    gametest::Writer writer;
    read.write(writer.out);
    EXPECT_EQ(writer.bytes(), b.bytes());
}

TEST_F(PlantRecordsTest, AVersion0RecordKeepsTheFirstProductFlagAndReadsOldProductRecords)
{
    Bytes b = head(0);
    empty_products(b, 0);
    // The false passed here never reaches the bytes. The flag found true below is therefore the
    // one the new plant started with.
    tail(b, 0, false);
    gametest::Reader reader(b.bytes());
    Vegetation read;
    read.read(reader.in);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_TRUE(reader.at_end());
    EXPECT_TRUE(read.first_product_after_upgrade()) << "absent in version 0: the value stays";
    EXPECT_EQ(read.products().slot_states().size(), 2u) << "sized to the nodes after reading";
}

TEST_F(PlantRecordsTest, APlantComesBackTheSameAfterASaveAndALoad)
{
    const std::shared_ptr<Vegetation> rose = farm.plant(ridge, "rose");
    rose->grow(0.0f);
    rose->grow(rose->max_hunger() / 2.0f);
    rose->grow(0.01f);
    // The growing above has already hung one product, so this one makes two and fills both nodes
    // of the rose.
    rose->products().grow_product("bud");
    ASSERT_EQ(rose->products().product_list().size(), 2u);

    gametest::Writer writer;
    ridge.write(writer.out);
    ASSERT_TRUE(writer.out.ok());

    Ridge loaded;
    gametest::Reader reader(writer.bytes());
    loaded.read(reader.in);
    ASSERT_TRUE(reader.in.ok()) << "stream failed";
    // The read only takes in the record; load then ties the ridge to the farm, and the plant is
    // pointed at its new ridge after that.
    loaded.load(&farm);
    ASSERT_NE(loaded.vegetation(), nullptr);
    Vegetation& plant = *loaded.vegetation();
    plant.set_ridge(&loaded);
    EXPECT_EQ(loaded.position(), ridge.position());
    EXPECT_EQ(plant.name_string(), "rose");
    EXPECT_EQ(plant.hunger(), rose->hunger());
    EXPECT_EQ(plant.max_hunger(), rose->max_hunger());
    EXPECT_TRUE(plant.is_hungry());
    EXPECT_EQ(plant.product_timer(), rose->product_timer());
    EXPECT_EQ(plant.first_product_after_upgrade(), rose->first_product_after_upgrade());
    ASSERT_EQ(plant.products().product_list().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        // Empty slots must match first, so that the names below are compared only where both
        // plants have a product.
        ASSERT_EQ(!plant.products().slots()[i], !rose->products().slots()[i]);
        if (plant.products().slots()[i])
        {
            EXPECT_STREQ(plant.products().slots()[i]->name(), rose->products().slots()[i]->name());
        }
        EXPECT_EQ(plant.products().slot_states()[i].orientation,
                  rose->products().slot_states()[i].orientation);
    }
    // One object behind the list and its slot: gathering takes it from both.
    const auto& list = plant.products().product_list();
    for (const auto& slot : plant.products().slots())
        if (slot)
        {
            // The search compares shared pointers, so an equal but separate copy of the product
            // would not be found.
            EXPECT_NE(std::find(list.begin(), list.end(), slot), list.end());
        }
    EXPECT_TRUE(plant.products().growth().empty()) << "after a load every product hangs whole";
}

// A record naming a kind, ridge or product that the data lack may be a save of other data: the
// read throws the name, and no property set is made for it. A name that is no plain name is no
// name of any data: the stream fails, as for any damaged record.
template <class Record> std::string read_fault(const Bytes& bytes)
{
    gametest::Reader reader(bytes.bytes());
    // With stream exceptions off, damage shows in ok() instead of being thrown, which keeps it
    // apart from the exception that carries an unknown name.
    reader.in.exceptions(0);
    Record read;
    // The three outcomes are "unknown: " with the message, "read" and "damaged". An unknown name
    // is looked at first, since the throw cuts the read short and the stream may still be good.
    if (const std::string unknown = gametest::unknown_saved_name([&] { read.read(reader.in); });
        !unknown.empty())
        return "unknown: " + unknown;
    return reader.in.ok() ? "read" : "damaged";
}

TEST_F(PlantRecordsTest, ASavedKindRidgeOrProductTheDataLackIsToldByItsName)
{
    const auto expect_fault = [](const std::string& fault, const std::string& name)
    {
        // Searching backwards from position 0 matches only at the start, so the message may go on
        // after the name. For "unknown_kind" it is told by name; "../rose" gives "damaged".
        if (is_plain_name(name))
            EXPECT_EQ(fault.rfind("unknown: it names the plant \"" + name + "\"", 0), 0u) << fault;
        else
            EXPECT_EQ(fault, "damaged") << name;
    };
    for (const std::string kind : {"unknown_kind", "../rose", ""})
    {
        Bytes b;
        b.i32(1).i32(0).u8(0).str(kind).i32(0).i32(0).i32(0).str("");
        b.i32(5).i32(25).i32(25).i32(70).f32(10).f32(10).i32(2).i32(5).i32(10).str("");
        empty_products(b, 1);
        tail(b, 1, true);
        expect_fault(read_fault<Vegetation>(b), kind);
        // Looked up after the read, to show that the failed name left no empty property set
        // behind.
        EXPECT_EQ(common_manager.find_properties("root/vegetations/" + kind + "/nodes"), nullptr) << kind;
    }
    // The first path has the right form but names a ridge that the data lack. The second does not
    // lead to a ridge, and the third climbs out through "..", so both count as damage.
    const std::pair<std::string, const char*> ridges[] = {
        {"root/locations/location_test/farm/ridges/at_start/ridge_9",
         "unknown: it names the ridge \"root/locations/location_test/farm/ridges/at_start/ridge_9\""},
        {"root/common", "damaged"},
        {"root/locations/../farm/ridges/at_start/ridge_1", "damaged"}};
    for (const auto& [path, fault] : ridges)
    {
        Bytes b;
        b.i32(0).i32(0).i32(0).i32(50).i32(50).u8(1).str(path);
        EXPECT_EQ(read_fault<Ridge>(b).rfind(fault, 0), 0u) << read_fault<Ridge>(b);
    }
    for (const std::string product : {"unknown_product", "a/b"})
    {
        Bytes b;
        b.i32(2).i32(0).u8(0).str(product).u8(0).u8(0).i32(0).i32(0).i32(0).i32(0).i32(0);
        const std::string fault = read_fault<Product>(b);
        if (is_plain_name(product))
            EXPECT_EQ(fault.rfind("unknown: it names the product \"" + product + "\"", 0), 0u) << fault;
        else
            EXPECT_EQ(fault, "damaged");
        EXPECT_EQ(common_manager.find_properties("root/products/" + product), nullptr) << product;
    }
    EXPECT_EQ(read_fault<Vegetation>(head(2)), "damaged") << "a newer record is not guessed at";
}

} // namespace
} // namespace tavok::sunvale
