/*
 * Runs the field's controllers through their list, which updates and draws them, lets go of
 * finished ones and saves them to a stream. The drops move in updated time, while the popup also
 * needs to be drawn between updates. Several tests compare exact bytes or owner counts, so a
 * change to the record's layout or to who holds a controller shows up here.
 */
#include "FieldStreams.h"
#include "lumo/controls/Control.h"
#include "sunvale/field/ComeUpControlFromPointController.h"
#include "sunvale/field/ControllerList.h"
#include "sunvale/field/DropProductController.h"
#include "tavok/io/ValueOperators.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::le32;
using field_test::RecordReader;
using field_test::RecordWriter;

// The length of one update, in seconds.
constexpr float step = 0.032f;

// Steps the list until the controller finished; the time it took.
float run_until_finished(ControllerList& list, const Controller& controller)
{
    float time = 0;
    // The limit, 32 seconds of steps, keeps a controller that never finishes from hanging the
    // test; the time returned is then far too long and fails the caller's check.
    for (int i = 0; i < 1000 && !controller.is_finished(); ++i)
    {
        list.update(step);
        time += step;
    }
    return time;
}

TEST(DropProductController, AcceleratesFrom500AndLandsOnItsEnd)
{
    ControllerList list;
    auto drop =
        std::make_shared<DropProductController>(math::Point2<int>(100, 100), math::Point2<int>(400, 100));
    list.add(drop);
    list.update(step);
    // The speed rises before the move: 500 + 100 * 0.032 = 503.2, which over 0.032 s gives about
    // 16.1 units.
    EXPECT_NEAR(drop->position().x(), 100 + step * (500 + 100 * step), 0.01);
    const float time = step + run_until_finished(list, *drop);
    // 300 units from 500 per second, 100 faster each second: a little over half a second.
    EXPECT_GT(time, 0.52f);
    // After 17 steps the drop has covered about 288 units and after 18 about 305, so it lands at
    // 0.576 s. Its position is then set to the end itself, not to the point it overshot to.
    EXPECT_LT(time, 0.6f);
    EXPECT_EQ(drop->position(), math::Vector2<float>(400, 100));
    EXPECT_EQ(list.controllers().size(), 1u) << "kept until the update after it finished";
    list.update(step);
    EXPECT_TRUE(list.empty());
    // Only the test's own pointer is left: the list gave up its share.
    EXPECT_EQ(drop.use_count(), 1);
}

TEST(DropProductController, ALoadedDropHasLanded)
{
    DropProductController drop({100, 100}, {400, 120});
    drop.update(step);
    RecordWriter writer;
    drop.write(writer.out);
    // The record holds the end point but not how far the drop has come, which is why a loaded drop
    // can only be a landed one.
    EXPECT_EQ(writer.bytes(), le32(0) + le32(0) + std::string(1, '\0') + le32(400) + le32(120));

    DropProductController loaded;
    RecordReader reader(writer.bytes());
    loaded.read(reader.in);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_TRUE(loaded.is_finished());
    EXPECT_EQ(loaded.position(), math::Vector2<float>(400, 120));
}

TEST(ControllerList, AControllerHeldTwiceIsSavedOnceAndLoadsAsOneOwnerGroup)
{
    ControllerList list;
    auto drop = std::make_shared<DropProductController>(math::Point2<int>(0, 0), math::Point2<int>(300, 0));
    list.add(drop);
    // The same pointer goes in twice on purpose, so that its second element has something to refer
    // back to.
    list.add(drop);
    list.add(std::make_shared<DropProductController>(math::Point2<int>(0, 0), math::Point2<int>(0, 50)));
    list.update(step);

    std::string bytes;
    {
        RecordWriter writer;
        writer.out << list;
        ASSERT_TRUE(writer.out.ok());
        bytes = writer.bytes();
    }
    // The list opens with a zero and its number of elements, 8 bytes that the offsets below skip.
    EXPECT_EQ(bytes.substr(0, 8), le32(0) + le32(3));
    // The second element is two back references, 8 bytes: the object's tag and the count's tag,
    // which closes the first element's record ("long", its size and the 4 bytes of the count).
    std::string element;
    {
        // Saving the drop in a list of its own yields the bytes its first element must have. The
        // drop has not moved in between, and this list is gone again before the owners are counted
        // below.
        ControllerList single;
        single.add(drop);
        RecordWriter once;
        once.out << single;
        element = once.bytes().substr(8);
    }
    EXPECT_EQ(bytes.substr(8, element.size()), element);
    // The object's tag opens the element, and the count's tag stands 24 bytes before its end.
    EXPECT_EQ(bytes.substr(8 + element.size(), 8),
              element.substr(0, 4) + element.substr(element.size() - 24, 4));

    // Saving changed nothing: every controller is still there and moving.
    EXPECT_EQ(list.controllers().size(), 3u);
    // The test's pointer and the two elements of the list.
    EXPECT_EQ(drop.use_count(), 3);
    const float x = drop->position().x();
    list.update(step);
    EXPECT_GT(drop->position().x(), x);

    ControllerList loaded;
    {
        // The reader lives in this block only, so whatever it holds of the objects is released
        // before the owners are counted.
        RecordReader reader(bytes);
        reader.in >> loaded;
        ASSERT_TRUE(reader.in.ok());
    }
    ASSERT_EQ(loaded.controllers().size(), 3u);
    const auto first = loaded.controllers().begin();
    const auto second = std::next(first);
    EXPECT_EQ(first->get(), second->get());
    EXPECT_EQ(first->use_count(), 2) << "one owner group, and the stream let go of its share";
    // A weak pointer does not add an owner, so it can show that the list's two elements were the
    // last ones. The iterators above are no longer valid after the update.
    std::weak_ptr<Controller> watch = *first;
    EXPECT_TRUE((*first)->is_finished()) << "a loaded drop has landed";
    loaded.update(step);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(watch.expired());
}

TEST(ControllerList, CountRecordsAreStoredAsZero)
{
    ControllerList list;
    auto drop = std::make_shared<DropProductController>(math::Point2<int>(0, 0), math::Point2<int>(300, 0));
    list.add(drop);
    std::string bytes;
    {
        RecordWriter writer;
        writer.out << list;
        bytes = writer.bytes();
    }
    // The count record closes the element: "long" as its type, 4 bytes of size, then the count.
    const std::size_t type = bytes.rfind("long");
    ASSERT_NE(type, std::string::npos);
    EXPECT_EQ(bytes.substr(type + 4), le32(4) + le32(0));
    // The drop really has two owners, the test and the list, and yet 0 was written.
    EXPECT_EQ(drop.use_count(), 2);
}

TEST(ControllerList, DamagedRecordsKeepTheListAsItWas)
{
    ControllerList list;
    list.add(std::make_shared<DropProductController>(math::Point2<int>(0, 0), math::Point2<int>(300, 0)));
    RecordWriter writer;
    writer.out << list;
    const std::string bytes = writer.bytes();
    // Cuts the record at 4, 9, 14 bytes and so on, so the break falls in the header as well as
    // inside the element.
    for (std::size_t length = 4; length < bytes.size(); length += 5)
    {
        ControllerList loaded;
        // The list already holds a drop, so one that was emptied before the reading failed would
        // show a size of 0.
        loaded.add(std::make_shared<DropProductController>(math::Point2<int>(1, 1), math::Point2<int>(2, 2)));
        RecordReader reader(bytes.substr(0, length));
        reader.in >> loaded;
        EXPECT_FALSE(reader.in.ok()) << length;
        EXPECT_EQ(loaded.controllers().size(), 1u) << length;
    }
}

// A host control with a popup growing over 0.3 s of drawn frames.
TEST(ComeUpControlFromPointController, GrowsOverItsTimeInDrawnFramesAndTakesEventsUntilDone)
{
    lumo::Control host;
    host.set_dimensions({200, 200});
    auto picture = std::make_shared<Zest::MemoryImage>();
    picture->Create(100, 50);
    std::fill(picture->GetBits(), picture->GetBits() + 100 * 50, 0xFF00FF00u);
    int done = 0;
    ControllerList list;
    auto popup = std::make_shared<ComeUpControlFromPointController>(
        picture, math::Point2<int>(0, 0), math::Point2<int>(100, 100), math::Dimensions2<int>(100, 50), 0.3f,
        [&done] { ++done; }, &host, false);
    list.add(popup);
    ASSERT_NE(popup->handler(), nullptr);
    // A null event will do: the popup takes whatever comes without looking at it.
    EXPECT_TRUE(popup->handler()->accepts_event(nullptr));
    EXPECT_TRUE(popup->handler()->process_event(nullptr));

    // The first update counts although nothing has been drawn yet; from then on an update needs a
    // draw since the last one.
    list.update(0.1f);
    EXPECT_NEAR(popup->share(), 0.1f / 0.3f, 1e-5);
    list.update(0.1f);
    EXPECT_NEAR(popup->share(), 0.1f / 0.3f, 1e-5) << "not drawn since: no progress";

    Zest::MemoryImage frame;
    frame.Create(300, 300);
    frame.ClearBits();
    Zest::Graphics graphics(&frame);
    list.draw(&graphics);
    // A third of the way: at (33, 33), 33 x 17.
    EXPECT_GT(frame.GetBits()[40 * 300 + 40] >> 24, 0xC0u) << "stretched, so only about the colour";
    // The picture ends near row 50, so row 60 is still clear; at its full size it would reach this
    // pixel's row, but only from x 100 on.
    EXPECT_EQ(frame.GetBits()[60 * 300 + 40], 0u);
    list.update(0.1f);
    list.draw(&graphics);
    EXPECT_EQ(done, 0);
    // The third update that counts completes the 0.3 s, which ends the popup, drops its handler
    // and calls back.
    list.update(0.1f);
    EXPECT_TRUE(popup->is_finished());
    EXPECT_EQ(popup->handler(), nullptr);
    EXPECT_EQ(done, 1);
    // The list still holds the finished popup here. Drawing and updating it once more must not
    // call back a second time.
    list.draw(&graphics);
    list.update(0.1f);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(done, 1);
}

TEST(ComeUpControlFromPointController, ReversedShrinksAndAZeroTimeIsFullAtOnce)
{
    // Reversed, the share runs from 1 down to 0, so half the time leaves 0.5. Neither popup here
    // has a picture, a host or a callback, and finishing has to cope with the empty callback.
    ComeUpControlFromPointController shrink(nullptr, {0, 0}, {10, 10}, {10, 10}, 0.3f, {}, nullptr, true);
    EXPECT_EQ(shrink.share(), 1.0f);
    shrink.update(0.15f);
    EXPECT_NEAR(shrink.share(), 0.5f, 1e-5);
    // With no time to divide by, the share is 1 from the start, and a single update ends it.
    ComeUpControlFromPointController instant(nullptr, {0, 0}, {10, 10}, {10, 10}, 0.0f, {}, nullptr, false);
    EXPECT_EQ(instant.share(), 1.0f);
    instant.update(0.032f);
    EXPECT_TRUE(instant.is_finished());
}

} // namespace
} // namespace tavok::sunvale
