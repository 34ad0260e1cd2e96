#include "sunvale/farm/FarmRecord.h"

#include "../field/FieldStreams.h"
#include "FarmWorld.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/Ridge.h"
#include "tavok/io/Failure.h"

#include <gtest/gtest.h>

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
    std::unique_ptr<Farm> read(const std::string& bytes)
    {
        auto farm = std::make_unique<Farm>(&game);
        RecordReader reader(bytes);
        FarmRecord::read(reader.in, *farm);
        EXPECT_TRUE(reader.in.ok());
        return farm;
    }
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
    for (int round = 0; round < 3; ++round)
        loaded = read(write(*loaded));
    EXPECT_EQ(loaded->location_name(), farm.location_name());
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
        auto controller = std::make_shared<DropProductController>(at, at);
        controller->finish();
        farm.add_flying_product(std::make_shared<FlyingProduct>(farm.way_map().reserve_around(at, 25),
                                                                controller, product, nullptr));
    };
    drop({200, 300});
    drop({400, 300});
    EXPECT_TRUE(farm.has_products_to_gather());

    std::unique_ptr<Farm> loaded = read(write(farm));
    ASSERT_EQ(loaded->flying_products().size(), 2u);
    EXPECT_EQ(loaded->flying_products()[1]->position(), (math::Vector2<float>{400.0f, 300.0f}));

    EXPECT_TRUE(farm.on_click({205, 300}));
    EXPECT_EQ(farm.flying_products().size(), 1u);
    EXPECT_EQ(game.experience(), 0) << "the field's hint layer pays the gathering";
    EXPECT_EQ(farm.inventory()->group("product")->total_count(), 1);
    EXPECT_EQ(farm.cursor_kind_at({400, 300}), 2) << "the cursor shows a product even when the box is full";
    EXPECT_FALSE(farm.on_click({400, 300})) << "but a full box gathers nothing";
    farm.prepare_day();
    EXPECT_TRUE(farm.flying_products().empty());
    EXPECT_TRUE(farm.way_map().reservations().empty());
}

TEST_F(FarmRecordTest, DamagedRecordsAreRefused)
{
    Farm& farm = farm_of(R"(time="60")");
    const std::string bytes = write(farm);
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
        auto loaded = std::make_unique<Farm>(&game);
        RecordReader reader(c.bytes);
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
