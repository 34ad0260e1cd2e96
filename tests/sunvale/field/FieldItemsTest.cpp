/*
 * Covers what lies on the field to be picked up, prizes and quest items, and the controllers that
 * drop them there. Items take pictures and values from the world's resources and properties, so
 * the tests first put these in place or change them midway. A prize's flight is a path of points
 * whose last one is its position; a saved record keeps that place, not the flight.
 */
#include "FieldStreams.h"
#include "FieldWorld.h"
#include "sunvale/field/ControllerList.h"
#include "sunvale/field/DropBugItemController.h"
#include "sunvale/field/DropBugPrizeController.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/QuestItem.h"
#include "tavok/io/ValueOperators.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::le32;
using field_test::RecordReader;
using field_test::RecordWriter;
using field_test::text;

// The prize "gold" names a picture no cache can read: it is drawn with the default prize
// picture, 40 x 40, opaque in its left half only.
class FieldItemsTest : public testing::Test
{
protected:
    // The default picture is made opaque first and its right half, x 20 to 39, is then cleared, so
    // that hit tests can tell a pixel test from a mere rectangle test.
    FieldItemsTest()
    {
        put("root/dropped_items/gold", "image", "gold_prize.png");
        put("root/dropped_items/gold", "value", "10");
        Zest::MemoryImage* picture =
            world.resources.add_image("root/prize_items/default", 40, 40, 0xFFE0C000);
        for (int y = 0; y < 40; ++y)
            for (int x = 20; x < 40; ++x)
                picture->GetBits()[y * 40 + x] = 0;
        // The pixels were written directly, so the image has to be told that they changed.
        picture->MarkBitsChanged();
    }
    void put(const std::string& set, const std::string& key, const std::string& value)
    {
        lumo::test::SkinWorld::put(world.common_manager, set, key, value);
    }
    std::shared_ptr<DroppedItem> gold()
    {
        auto prize = std::make_shared<DroppedItem>();
        prize->load("gold");
        return prize;
    }

    field_test::FieldWorld world;
};

TEST_F(FieldItemsTest, APrizeWithoutItsPictureDrawsTheDefaultAndStaysUsable)
{
    const std::shared_ptr<DroppedItem> prize = gold();
    EXPECT_EQ(prize->value(), 10);
    EXPECT_STREQ(prize->image_name(), "gold_prize.png");
    ASSERT_NE(prize->image(), nullptr);
    EXPECT_EQ(prize->image()->GetWidth(), 40);
    // Half the picture's width of 40.
    EXPECT_EQ(prize->drop_radius(), 20);
    EXPECT_STREQ(prize->kind(), "dropped_item");
    EXPECT_FALSE(prize->is_available(nullptr));

    // Loaded again and again (every prize of a killed pest): nothing but the default, no box.
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(gold()->image(), nullptr);

    // A property edit reaches the prize at once.
    put("root/dropped_items/gold", "value", "12");
    // The prize was loaded when the value was 10 and is not loaded again, so it cannot be keeping
    // a number of its own from that time.
    EXPECT_EQ(prize->value(), 12);
}

TEST_F(FieldItemsTest, PrizesAreHitOnTheirOpaquePixelsInsideTheirRectangle)
{
    const std::shared_ptr<DroppedItem> prize = gold();
    prize->add_path_point({100, 100}); // the picture spans 80..119 x 80..119
    // The y of the prize's centre, not of its top edge at 80.
    EXPECT_EQ(prize->draw_order(), 100);
    const struct
    {
        int x, y;
        bool hit;
    } cases[] = {
        {80, 80, true},    // the opaque top-left corner
        {99, 119, true},   // opaque, at the bottom edge
        {100, 100, false}, // the transparent right half, at the centre
        {119, 80, false},  // transparent, more than 20 from the centre
        {79, 100, false},  // left of the picture
        {80, 120, false},  // on the bottom edge line: outside
        {120, 100, false}, // on the right edge line: outside
    };
    for (const auto& c : cases)
        EXPECT_EQ(prize->hit_test({c.x, c.y}), c.hit) << c.x << ", " << c.y;

    Zest::MemoryImage frame;
    frame.Create(200, 200);
    frame.ClearBits();
    Zest::Graphics graphics(&frame);
    prize->draw(&graphics);
    EXPECT_TRUE(field_test::painted(frame.GetBits()[80 * 200 + 80], 0xFFE0C000u));
    // One row above the picture: 100 - 40 / 2 = 80 is the first row painted.
    EXPECT_EQ(frame.GetBits()[79 * 200 + 80], 0u);
}

TEST_F(FieldItemsTest, APrizeRecordComesBackWithItsPictureAndWithoutItsFlight)
{
    const std::shared_ptr<DroppedItem> prize = gold();
    prize->add_path_point({30, 40});
    prize->add_path_point({50, 60});
    prize->set_from_altar(true);
    RecordWriter writer;
    prize->write(writer.out);
    // The name is followed by the last path point, (50, 60); the point before it, (30, 40), is not
    // saved.
    EXPECT_EQ(writer.bytes(), le32(0) + le32(0) + std::string(1, '\0') + text("gold") + le32(50) + le32(60) +
                                  std::string(1, '\1') + le32(10));

    // The record says 10 and the property now says 11: on reading, the property wins.
    put("root/dropped_items/gold", "value", "11");
    DroppedItem read;
    RecordReader reader(writer.bytes());
    read.read(reader.in);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_STREQ(read.name(), "gold");
    EXPECT_EQ(read.position(), math::Point2<int>(50, 60));
    EXPECT_EQ(read.value(), 11);
    // The altar mark was set before saving, yet it does not come back.
    EXPECT_FALSE(read.is_from_altar());
    EXPECT_TRUE(read.path().empty());
    EXPECT_NE(read.image(), nullptr);

    // A copy follows the properties on its own, after its source is gone.
    auto copy = std::make_unique<DroppedItem>(read);
    {
        // A second prize is copied and destroyed at once. That must not cut the tie between the
        // first and its properties, which the edit below relies on.
        DroppedItem source(*copy);
    }
    put("root/dropped_items/gold", "value", "13");
    EXPECT_EQ(copy->value(), 13);
}

TEST_F(FieldItemsTest, APrizeDropOf100UnitsTakesAFifthOfASecond)
{
    const std::shared_ptr<DroppedItem> prize = gold();
    ControllerList list;
    auto drop = std::make_shared<DropBugPrizeController>(math::Point2<int>(100, 100),
                                                         math::Point2<int>(200, 100), prize);
    list.add(drop);
    // Making the controller already puts the start on the path, hence the one point more than
    // updates at the end.
    EXPECT_EQ(prize->path().size(), 1u);
    int updates = 0;
    while (!drop->is_finished() && updates < 100)
    {
        list.update(0.02f);
        ++updates;
    }
    // 100 units in 0.2 s are 10 updates of 0.02 s; one more is allowed because the float sum may
    // fall just short.
    EXPECT_GE(updates, 10);
    EXPECT_LE(updates, 11);
    EXPECT_EQ(prize->path().size(), static_cast<std::size_t>(updates) + 1) << "one point per update";
    EXPECT_EQ(prize->position().x(), 200);
    EXPECT_NEAR(prize->position().y(), 100, 1) << "gravity lifts it by less than a pixel here";
}

TEST_F(FieldItemsTest, DropsSavedInFlightHaveLandedWhenLoaded)
{
    auto prize = gold();
    auto ring = std::make_shared<QuestItem>();
    ring->set_name("lost_ring");
    ControllerList list;
    list.add(
        std::make_shared<DropBugPrizeController>(math::Point2<int>(0, 0), math::Point2<int>(300, 0), prize));
    list.add(
        std::make_shared<DropBugItemController>(math::Point2<int>(0, 0), math::Point2<int>(0, 300), ring));
    // One update sends both drops on their way without landing them, so the record is written in
    // mid-flight.
    list.update(0.032f);
    // 500 units per second for 0.032 s: 16 of the 300 units.
    EXPECT_EQ(ring->position(), math::Point2<int>(0, 16));

    std::string bytes;
    {
        RecordWriter writer;
        writer.out << list;
        ASSERT_TRUE(writer.out.ok());
        bytes = writer.bytes();
    }
    ControllerList loaded;
    RecordReader reader(bytes);
    reader.in >> loaded;
    ASSERT_TRUE(reader.in.ok());
    ASSERT_EQ(loaded.controllers().size(), 2u);
    // The casts show that the stream restored each controller as its own type and in the order
    // they were added.
    auto landed_prize = std::dynamic_pointer_cast<DropBugPrizeController>(loaded.controllers().front());
    auto landed_item = std::dynamic_pointer_cast<DropBugItemController>(loaded.controllers().back());
    ASSERT_TRUE(landed_prize && landed_item);
    EXPECT_TRUE(landed_prize->is_finished());
    // The prize stood a few pixels from its start when saved, yet it loads at the end of its drop.
    EXPECT_EQ(landed_prize->prize()->position(), math::Point2<int>(300, 0));
    EXPECT_EQ(landed_item->item()->position(), math::Point2<int>(0, 300));
    EXPECT_STREQ(landed_item->item()->name(), "lost_ring");
    loaded.update(0.032f);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(FieldItemsTest, QuestItemsCloneByNameAndFindTheirPicture)
{
    QuestItem ring;
    ring.set_name("lost_ring");
    ring.set_position({50, 50});
    const auto clone = std::dynamic_pointer_cast<QuestItem>(ring.clone());
    ASSERT_TRUE(clone);
    EXPECT_STREQ(clone->name(), "lost_ring");
    // The clone takes the name but not the place, (50, 50), of its source.
    EXPECT_EQ(clone->position(), math::Point2<int>(0, 0));

    Zest::MemoryImage frame;
    frame.Create(100, 100);
    frame.ClearBits();
    Zest::Graphics graphics(&frame);
    // Added only after the item got its name: the picture is looked up when the item is drawn.
    world.resources.add_image("root/quest_items/lost_ring", 10, 10, 0xFF00FF00);
    ring.draw(&graphics);
    // 10 pixels centred on 50 start at 45, so this is the picture's top-left corner.
    EXPECT_TRUE(field_test::painted(frame.GetBits()[45 * 100 + 45], 0xFF00FF00u));

    // Not in the skin: the data file; a name that is no plain name reaches no path at all.
    world.add_file_image("data/quest_items/old_key", 4, 4);
    QuestItem key;
    key.set_name("old_key");
    key.draw(&graphics);
    // One load, from the file: the ring's picture came from the resources and did not count.
    EXPECT_EQ(world.loads, 1);
    QuestItem sneaky;
    sneaky.set_name("../../etc/old_key");
    sneaky.draw(&graphics);
    // Drawn a second time so that a retry would show up in the count as well.
    sneaky.draw(&graphics);
    EXPECT_EQ(world.loads, 1);

    RecordWriter writer;
    ring.write(writer.out);
    // Laid out like a prize's record up to the position, where it ends, without the byte and the
    // value that follow there.
    EXPECT_EQ(writer.bytes(),
              le32(0) + le32(0) + std::string(1, '\0') + text("lost_ring") + le32(50) + le32(50));
    QuestItem read;
    RecordReader reader(writer.bytes());
    read.read(reader.in);
    EXPECT_STREQ(read.name(), "lost_ring");
    EXPECT_EQ(read.position(), math::Point2<int>(50, 50));
}

} // namespace
} // namespace tavok::sunvale
