/*
 * Checks the arithmetic and bookkeeping that box and barrel storages share, using a subclass whose
 * goods are a plain number. Places describe where units can stand and what they hold and cost; the
 * owned count says how many of them are in use, from the first place on. Goods are spread over the
 * owned units in that order, and a smaller count or limit makes the storage give up the excess
 * through the subclass. Records of three versions are read against places taken from the location,
 * and damaged ones must fail without changing the owned count.
 */
#include "sunvale/field/UnitStorage.h"

#include "FieldStreams.h"
#include "FieldWorld.h"
#include "sunvale/field/FillProgressImage.h"
#include "tavok/io/ValueOperators.h"

#include <cmath>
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

// A storage whose goods are a number the test sets; what it gives up is recorded.
class CountedStorage : public UnitStorage
{
public:
    // The flag picks the kind: boxes cap the total fill at 1, barrels let it rise above.
    CountedStorage(FarmField* farm, bool clamp) : UnitStorage(farm, clamp ? boxes() : barrels()) {}

    int goods = 0;
    std::vector<int> given_up;
    int notified = 0;

protected:
    int held() const override { return goods; }
    // Lowers goods by the amount asked for, so that held() agrees with what the storage believes
    // is left.
    void give_up(int excess) override
    {
        given_up.push_back(excess);
        goods -= excess;
    }
    void notify_inventory() override { ++notified; }

private:
    // A function-local static lives until the program ends, so the kind outlives the storages
    // whether the base keeps a reference or a copy.
    static const Kind& boxes()
    {
        static const Kind kind{"farm/product_storage", "root/product_storage/", "/storage", "/content", true};
        return kind;
    }
    static const Kind& barrels()
    {
        static const Kind kind{"farm/water_storage", "root/water_storage/", "/barrel", "/water", false};
        return kind;
    }
};

class UnitStorageTest : public testing::Test
{
protected:
    // Pictures are 20 x 30, the size last_unit_size reports later. Only barrel_1 gets barrel
    // pictures, so barrel tests here can use just that one place.
    UnitStorageTest()
    {
        for (const char* unit : {"box_1", "box_2", "box_3"})
            for (const char* picture : {"/storage", "/content", "/mask"})
                world.resources.add_image(std::string("root/product_storage/") + unit + picture, 20, 30);
        for (const char* picture : {"/barrel", "/water", "/mask"})
            world.resources.add_image(std::string("root/water_storage/barrel_1") + picture, 20, 30);
    }
    // Three boxes of 10, 10 and 15 at different prices.
    void add_boxes(UnitStorage& storage)
    {
        storage.add_place("box_1", {10, 100}, 30, 10, 0);
        storage.add_place("box_2", {40, 100}, 30, 10, 150);
        storage.add_place("box_3", {70, 100}, 30, 15, 300);
    }
    static std::vector<float> unit_fills(UnitStorage& storage)
    {
        std::vector<float> fills;
        // Runs to fill_count, not unit_count: units owned beyond the known places have no picture
        // and no fill to ask for.
        for (int i = 0; i < storage.fill_count(); ++i)
            fills.push_back(storage.unit_fill(static_cast<unsigned>(i)));
        return fills;
    }

    field_test::FieldWorld world;
    field_test::TestFarm farm;
};

TEST_F(UnitStorageTest, UnitsFillOneAfterAnother)
{
    CountedStorage storage(&farm, true);
    storage.add_place("box_1", {10, 100}, 30, 10, 0);
    storage.add_place("box_2", {40, 100}, 30, 10, 150);
    storage.add_place("box_3", {70, 100}, 30, 10, 300);
    storage.set_unit_count(3);
    // With 10 per box, 15 goods fill the first and half of the second, and 24 leave 4 of 10 for
    // the third. 45 exceed the capacity of 30, and the boxes simply stay full.
    const struct
    {
        int goods;
        std::vector<float> fills;
    } cases[] = {{15, {1, 0.5f, 0}}, {0, {0, 0, 0}}, {30, {1, 1, 1}}, {45, {1, 1, 1}}, {24, {1, 1, 0.4f}}};
    for (const auto& c : cases)
    {
        storage.goods = c.goods;
        const std::vector<float> fills = unit_fills(storage);
        ASSERT_EQ(fills.size(), 3u);
        // Compared with a tolerance because 0.4 has no exact float value.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(fills[i], c.fills[i], 1e-5) << c.goods << " unit " << i;
    }
    storage.goods = 15;
    storage.update_fill();
    EXPECT_EQ(storage.fill(), 0.5f);
    EXPECT_EQ(storage.capacity(), 30);
    // Equals the y of 100 plus 30. Picture height and progress height are both 30 here, so this
    // check can't tell which of them is added.
    EXPECT_EQ(storage.draw_order(), 130);
}

TEST_F(UnitStorageTest, BarrelsShowFullAboveTheirCapacity)
{
    CountedStorage barrels(&farm, false);
    barrels.add_place("barrel_1", {0, 0}, 30, 10, 0);
    barrels.set_unit_count(1);
    barrels.goods = 25;
    barrels.update_fill();
    // 25 / 10 = 2.5 in total, while the single barrel below is still drawn at no more than 1.
    EXPECT_EQ(barrels.fill(), 2.5f) << "water is not clamped";
    EXPECT_EQ(barrels.unit_fill(0), 1.0f);
}

TEST_F(UnitStorageTest, WithoutRoomItShowsEmptyAndBuildsNothingAgain)
{
    CountedStorage storage(&farm, true);
    // There are goods but no places, so the capacity is 0 and a plain division would have no
    // usable result. The answer must be 0, also for a unit index that doesn't exist.
    storage.goods = 7;
    storage.update_fill();
    EXPECT_EQ(storage.fill(), 0.0f);
    EXPECT_EQ(storage.unit_fill(0), 0.0f);
    EXPECT_EQ(storage.capacity(), 0);

    // A unit that holds nothing: still empty, never NaN, and a steady fill makes no new picture.
    storage.add_place("box_1", {0, 0}, 30, 0, 0);
    storage.set_unit_count(1);
    // Taken after set_unit_count so that building the first picture is not counted. A NaN never
    // equals itself, so a fill that became NaN would look changed in each frame and rebuild the
    // picture a hundred times.
    const int rebuilds = storage.units().front()->rebuilds();
    for (int frame = 0; frame < 100; ++frame)
        storage.update_fill();
    EXPECT_FALSE(std::isnan(storage.fill()));
    EXPECT_EQ(storage.units().front()->fill(), 0.0f);
    EXPECT_EQ(storage.units().front()->rebuilds(), rebuilds);
}

TEST_F(UnitStorageTest, BuyingUnitsShowsTheirObstaclesAndStopsAtTheLastPlace)
{
    CountedStorage storage(&farm, true);
    add_boxes(storage);
    storage.add_unit();
    EXPECT_EQ(storage.unit_count(), 1);
    EXPECT_EQ(farm.events, (std::vector<std::string>{"show box_1"}));
    EXPECT_TRUE(storage.can_add_unit());
    // With one unit owned, the next price is that of the second place.
    EXPECT_EQ(storage.next_unit_price(), 150);
    farm.events.clear();
    storage.add_unit();
    // A purchase first hides the obstacles already shown and then shows those of the owned units
    // again, so box_1 appears twice. The order matters, because hiding last would leave box_1
    // without its obstacle.
    EXPECT_EQ(farm.events, (std::vector<std::string>{"hide box_1", "show box_1", "show box_2"}));
    storage.add_unit();
    EXPECT_EQ(storage.unit_count(), 3);
    EXPECT_FALSE(storage.can_add_unit());
    EXPECT_EQ(storage.next_unit_price(), 0);
    // A fourth purchase with three places does nothing: the count stays at 3 and the inventory is
    // told three times, not four.
    storage.add_unit();
    EXPECT_EQ(storage.unit_count(), 3);
    EXPECT_EQ(storage.notified, 3);
    EXPECT_EQ(storage.capacity(), 35);
    EXPECT_EQ(storage.last_unit_size(), math::Dimensions2<int>(20, 30));
    EXPECT_EQ(storage.unit_capacity(2), 15);
    // An index past the last place answers 0 instead of failing.
    EXPECT_EQ(storage.unit_capacity(3), 0);
}

TEST_F(UnitStorageTest, ALowerLimitGivesUpWhatNoLongerFits)
{
    CountedStorage storage(&farm, true);
    add_boxes(storage);
    storage.set_unit_count(3);
    // 25 goods fit into 35. With one box left there is room for 10, so 15 are given up in a single
    // request.
    storage.goods = 25;
    storage.set_max_units(1);
    EXPECT_EQ(storage.unit_count(), 1);
    EXPECT_EQ(storage.max_units(), 1);
    EXPECT_EQ(storage.given_up, std::vector<int>{15});
    storage.set_max_units(5);
    EXPECT_EQ(storage.unit_count(), 1) << "a higher limit buys nothing";
    // max_units is capped by the three places, so 5 reads as 3. limit() keeps the number as set,
    // as the record test below shows with its 7.
    EXPECT_EQ(storage.max_units(), 3);
}

TEST_F(UnitStorageTest, RecordsOfEveryVersionReadOwnedCountFillAndLimit)
{
    const std::string location = world.location(R"(<farm><product_storage>
        <place object="box_1" position="10 100" progress_height="30" capacity="10" price="0"/>
        <place object="box_2" position="40 100" progress_height="30" capacity="10" price="150"/>
        <place object="skipped" position="0 0" progress_height="30" capacity="10"/>
        <place object="box_3" position="70 100 5" progress_height="30" capacity="15" price="300"/>
      </product_storage></farm>)");
    // A place as version 0 stored it: a number, a name and five more numbers. The reader has to
    // step over it to find the fill, and box_9 must not turn up, since the places come from the
    // location.
    const std::string old_place = le32(0) + text("box_9") + le32(1) + le32(2) + le32(3) + le32(4) + le32(5);
    // The first number after the version is the index of the last owned unit, so 1 means two units
    // and 0 means one. Versions 0 and 1 carry no limit and leave the 7 set beforehand; version 2
    // replaces it with 3.
    const struct
    {
        const char* name;
        std::string record;
        int units;
        float fill;
        int limit;
    } cases[] = {
        {"version 0", le32(0) + le32(1) + le32(1) + old_place + le_float(0.25f), 2, 0.25f, 7},
        {"version 1", le32(1) + le32(0) + le_float(0.5f), 1, 0.5f, 7},
        {"version 2", le32(2) + le32(2) + le_float(1.0f) + le32(3), 3, 1.0f, 3},
    };
    for (const auto& c : cases)
    {
        field_test::TestFarm loaded(location);
        CountedStorage storage(&loaded, true);
        storage.set_max_units(7);
        RecordReader reader(c.record);
        storage.read(reader.in);
        ASSERT_TRUE(reader.in.ok()) << c.name;
        EXPECT_EQ(storage.unit_count(), c.units) << c.name;
        EXPECT_EQ(storage.fill_count(), c.units) << c.name;
        EXPECT_EQ(storage.fill(), c.fill) << c.name;
        EXPECT_EQ(storage.limit(), c.limit) << c.name;
        // The location lists four places, but the one without a price does not count. box_3
        // therefore moves up to index 2.
        ASSERT_EQ(storage.places().size(), 3u) << c.name;
        EXPECT_EQ(storage.place_name(1), "box_2");
        EXPECT_EQ(storage.place_position(2), math::Point2<int>(70, 100)) << "the first two of three numbers";
        EXPECT_EQ(loaded.shown.size(), static_cast<std::size_t>(c.units));
    }

    // Written as version 2 and read back whole.
    field_test::TestFarm farm_b(location);
    CountedStorage written(&farm_b, true);
    add_boxes(written);
    written.set_unit_count(2);
    written.set_max_units(2);
    written.goods = 5;
    written.update_fill();
    RecordWriter writer;
    written.write(writer.out);
    // Two owned units are written as index 1. The fill is 5 of 20, which is 0.25, and the limit
    // follows it.
    EXPECT_EQ(writer.bytes(), le32(2) + le32(1) + le_float(0.25f) + le32(2));
}

TEST_F(UnitStorageTest, DamagedRecordsAndCountsBeyondThePlaces)
{
    const std::string location = world.location(R"(<farm><product_storage>
        <place object="box_1" position="10 100" progress_height="30" capacity="10" price="0"/>
      </product_storage></farm>)");
    field_test::TestFarm loaded(location);
    CountedStorage storage(&loaded, true);
    {
        // Index -5 would mean -4 units, so the stream is marked as failed.
        RecordReader reader(le32(2) + le32(-5) + le_float(0.5f) + le32(3));
        storage.read(reader.in);
        EXPECT_FALSE(reader.in.ok()) << "fewer than no units";
        // Ends after the unit index, before the fill. Neither this record nor the one before may
        // leave units behind.
        RecordReader cut(le32(2) + le32(0));
        storage.read(cut.in);
        EXPECT_FALSE(cut.in.ok());
        EXPECT_EQ(storage.unit_count(), 0);
    }
    // More units than the location has places: kept, but no pictures are made for them.
    RecordReader beyond(le32(2) + le32(4) + le_float(0.5f) + le32(9));
    storage.read(beyond.in);
    ASSERT_TRUE(beyond.in.ok());
    EXPECT_EQ(storage.unit_count(), 5);
    // Five units on one place: not even the first gets a picture, and nothing more can be bought.
    EXPECT_EQ(storage.fill_count(), 0);
    EXPECT_FALSE(storage.can_add_unit());
    EXPECT_EQ(storage.next_unit_price(), 0);
    // 0x7FC00000 is the bit pattern of a float NaN, put where the fill belongs. It must come out
    // as 0, or it would spread into later calculations.
    RecordReader nan(le32(2) + le32(0) + le32(0x7FC00000) + le32(9));
    storage.read(nan.in);
    EXPECT_EQ(storage.fill(), 0.0f);
}

} // namespace
} // namespace tavok::sunvale
