/*
 * Checks that a farm survives being written to a record and read into a new one, both for records
 * made on the spot and for stored ones of several layouts. The helpers write() and read() turn a
 * farm into bytes and bytes into a farm of the same game, and marked() tells how often a grid cell
 * is counted as blocked. Some trips are repeated, so that anything added twice would pile up, and
 * broken bytes have to end in an error.
 */
#include "sunvale/farm/FarmRecord.h"

#include "../field/FieldStreams.h"
#include "../game/RecordBytes.h"
#include "FarmWorld.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/Ridge.h"
#include "tavok/io/Failure.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace tavok::sunvale
{
namespace
{

using field_test::RecordReader;
using field_test::RecordWriter;

class FarmRecordTest : public testing::Test, protected farm_test::FarmWorld
{
protected:
    std::string write(const Farm& farm)
    {
        RecordWriter writer;
        FarmRecord::write(writer.out, farm);
        return writer.bytes();
    }
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns one. A failed read is reported and the farm still handed back.
    std::unique_ptr<Farm> read(const std::string& bytes)
    {
        auto farm = std::make_unique<Farm>(&game);
        RecordReader reader(bytes);
        FarmRecord::read(reader.in, *farm);
        EXPECT_TRUE(reader.in.ok());
        return farm;
    }
    // Takes a point of the field and finds its cell: 0 means free, and more than 1 that several
    // marks lie on it.
    int marked(Farm& farm, int x, int y)
    {
        const WayMap::NodeIndex cell = farm.way_map().node_at(x, y);
        return farm.way_map().counter(cell.column, cell.row);
    }
};

TEST_F(FarmRecordTest, AFarmComesBackWithItsStateAndEachStaticObstacleOnce)
{
    Farm& farm = farm_of(R"(min_time="60" inc_time="10" max_time="90")",
                         R"(<obstacle position="100,60" dimensions="50,30"/>
                            <dynamic_obstacle name="well" position="300,300" dimensions="40,40"/>
                            <buy_vegetation_set vegetations="rose"/>)");
    farm.show_dynamic_obstacle("well");
    farm.prepare_day();
    farm.close_day();
    farm.prepare_day();
    farm.set_farm_enabled(false);

    std::unique_ptr<Farm> loaded = read(write(farm));
    // Each round reads the record of the farm read before, four reads in all with the one above.
    // An obstacle added by both the location and the record would grow in number with the rounds.
    for (int round = 0; round < 3; ++round)
        loaded = read(write(*loaded));
    EXPECT_EQ(loaded->location_name(), farm.location_name());
    // One increase of 10 on the 60 gives 70 and a second gives 80, both under the limit of 90. The
    // two values differ, so a record that mixed them up would show.
    EXPECT_EQ(loaded->time_left(), 70.0f);
    EXPECT_EQ(loaded->day_length(), 80.0f);
    EXPECT_EQ(loaded->day_count(), 1);
    EXPECT_FALSE(loaded->farm_enabled());
    EXPECT_EQ(loaded->buy_vegetations(), (std::vector<std::string>{"rose"}));
    EXPECT_EQ(loaded->installed_ridge_count(), 3);
    ASSERT_EQ(loaded->obstacles().size(), 2u) << "the static obstacle and the shown well, once each";
    EXPECT_EQ(marked(*loaded, 110, 70), 1) << "counted once in the grid after four reads";
    EXPECT_EQ(marked(*loaded, 310, 310), 1);
    EXPECT_TRUE(loaded->hide_dynamic_obstacle("well")) << "the shown well is known by its name again";
    EXPECT_EQ(marked(*loaded, 310, 310), 0);
    EXPECT_EQ(loaded->combo_time(), 3.0f);
}

TEST_F(FarmRecordTest, ProductsOnTheFieldAreSavedAndGathered)
{
    Farm& farm = farm_of(R"(time="60")", R"(<product_storage>
        <place object="box_1" position="640,188" progress_height="38" capacity="1" price="0"/></product_storage>)");
    put(common_manager, "root/products/plum", "exp", "4");
    const auto drop = [&](const math::Point2<int>& at)
    {
        auto product = std::make_shared<Product>();
        product->load("plum");
        // Start and end are the same point and the flight is finished at once, so the product lies
        // ready to gather without a step of the farm.
        auto controller = std::make_shared<DropProductController>(at, at);
        controller->finish();
        farm.add_flying_product(std::make_shared<FlyingProduct>(farm.way_map().reserve_around(at, 25),
                                                                controller, product, nullptr));
    };
    drop({200, 300});
    drop({400, 300});
    EXPECT_TRUE(farm.has_products_to_gather());

    // The record is taken before the clicks, so the copy still has both products, in their order.
    std::unique_ptr<Farm> loaded = read(write(farm));
    ASSERT_EQ(loaded->flying_products().size(), 2u);
    EXPECT_EQ(loaded->flying_products()[1]->position(), (math::Vector2<float>{400.0f, 300.0f}));

    // Five pixels beside the first product still hit it. It fills the box of capacity 1, which is
    // why the second one cannot be gathered below.
    EXPECT_TRUE(farm.on_click({205, 300}));
    EXPECT_EQ(farm.flying_products().size(), 1u);
    EXPECT_EQ(game.experience(), 4) << "the product's experience";
    EXPECT_EQ(farm.inventory()->group("product")->total_count(), 1);
    EXPECT_EQ(farm.cursor_kind_at({400, 300}), 2) << "the cursor shows a product even when the box is full";
    EXPECT_FALSE(farm.on_click({400, 300})) << "but a full box gathers nothing";
    farm.prepare_day();
    EXPECT_TRUE(farm.flying_products().empty());
    EXPECT_TRUE(farm.way_map().reservations().empty());
}

// Records of every version, laid out by hand: what a version lacks keeps the value of a farm
// made for reading, and the current one is written again byte for byte.
TEST_F(FarmRecordTest, ReadsTheGoldenRecordOfEveryVersion)
{
    std::ofstream("xml/locations/golden_farm.xml") << "<farm/>";
    for (int version = 0; version <= 5; ++version)
    {
        SCOPED_TRACE("version " + std::to_string(version));
        const std::string bytes = gametest::golden("farm_v" + std::to_string(version) + ".bin");
        ASSERT_FALSE(bytes.empty());
        const std::unique_ptr<Farm> farm = read(bytes);
        EXPECT_EQ(farm->location_name(), "golden_farm");
        EXPECT_EQ(farm->day_length(), 40.0f);
        EXPECT_EQ(farm->time_left(), 35.0f);
        EXPECT_EQ(marked(*farm, 0, 0), 1) << "the obstacle's cell, counted once";
        EXPECT_EQ(farm->way_map().counter(1, 1), 0);
        EXPECT_EQ(farm->bug_arriver().wave_index(), 1);
        EXPECT_EQ(farm->owl_level(), 0);
        EXPECT_EQ(farm->clock_level(), 0);
        EXPECT_EQ(farm->bug_speed_factor(), 0.5f);
        EXPECT_EQ(farm->whether_kind(), 2);
        EXPECT_EQ(farm->buy_vegetations(), (std::vector<std::string>{"rose", "tulip"}));
        EXPECT_FALSE(farm->well_enabled());
        EXPECT_TRUE(farm->buy_water_enabled());
        EXPECT_FALSE(farm->farm_enabled());
        // Records carry these points from version 1 on, the day count from 2, the products in
        // stock from 3 and the combo from 4. Below that the default is expected, such as a combo
        // time of 3.0 instead of the stored 2.5.
        EXPECT_EQ(farm->auto_bouquet_level().points(), version >= 1 ? 7u : 0u);
        EXPECT_EQ(farm->marks_obstacle().current(), 0);
        EXPECT_EQ(farm->bouquet_orders().products_in_stock(),
                  version >= 3 ? std::set<std::string>{"plum"} : std::set<std::string>{});
        EXPECT_FALSE(farm->has_well());
        EXPECT_EQ(farm->well_control_count(), 3);
        EXPECT_FALSE(farm->has_bugs());
        ASSERT_EQ(farm->obstacles().size(), 1u);
        EXPECT_EQ(farm->obstacles()[0]->dimensions(), (math::Dimensions2<int>{10, 10}));
        EXPECT_EQ(farm->installed_ridge_count(), 0);
        EXPECT_EQ(farm->day_count(), version >= 2 ? 4 : 0);
        EXPECT_EQ(farm->combo_count(), version >= 4 ? 6 : 0);
        EXPECT_EQ(farm->combo_time(), version >= 4 ? 2.5f : 3.0f);
        if (version >= 4)
        {
            // Versions 4 and 5 are both compared with farm_v4.bin, so a record of version 5 is
            // expected to be written back as the bytes of a 4.
            EXPECT_EQ(write(*farm), gametest::golden("farm_v4.bin"))
                << "written again as the current version";
        }
    }
}

TEST_F(FarmRecordTest, DamagedRecordsAreRefused)
{
    Farm& farm = farm_of(R"(time="60")");
    const std::string bytes = write(farm);
    // A record starts with four bytes of version, low byte first, then four for the length of the
    // location name. The strings with zero bytes are built with an explicit count, since a plain
    // literal would end at the first zero.
    const struct
    {
        std::string bytes;
        const char* fault;
    } cases[] = {
        {bytes.substr(0, bytes.size() / 2), "cut in half"},
        {std::string("\x06\0\0\0", 4) + bytes.substr(4), "a later version"},
        {bytes.substr(0, 4) + std::string("\x05\0\0\0../x", 9) +
             bytes.substr(8 + farm.location_name().size()),
         "a location that is no plain name"},
    };
    for (const auto& c : cases)
    {
        // Each case gets a new farm, since a read that fails half way may leave its farm partly
        // filled.
        auto loaded = std::make_unique<Farm>(&game);
        RecordReader reader(c.bytes);
        // A refusal may come as an exception or as a stream that is no longer ok. The second is
        // turned into an exception, so that one check takes both.
        EXPECT_THROW(
            {
                FarmRecord::read(reader.in, *loaded);
                if (!reader.in.ok())
                    throw io::Failure("failed");
            },
            std::exception)
            << c.fault;
    }
}

} // namespace
} // namespace tavok::sunvale
