/*
 * Checks typed access to named property sets held by two managers, one common and one for the
 * language. A holder is opened on a set name and one manager; its getters return the stored value
 * or store and return the default, and may hand over an updater for later changes. The tests place
 * raw text in a manager, read through a holder, and look at the raw text again. The last test
 * covers the text conversion alone.
 */
#include "lumo/properties/LumoPropertyHolder.h"

#include "lumo/properties/PropertyManagersFixture.h"
#include "lumo/properties/PropertyText.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"

#include <gtest/gtest.h>
#include <thread>

namespace tavok::lumo
{
namespace
{

using math::Dimensions2;
using math::Point2;
using math::Vector2;

using Holders = test::PropertyManagersTest;

// The second argument picks the manager: true for the common one, false for the language one. A
// key missing from the holder's own manager is taken from the other and removed there.
TEST_F(Holders, AKeyOfTheOtherManagerMovesToTheHoldersOnFirstRead)
{
    put(lang, "root/well/", "speed", "7");
    put(lang, "root/well/", "title", "Well");
    put(common, "root/well/", "title", "kept");

    LumoPropertyHolder holder("root/well/", true);
    EXPECT_EQ(holder.manager_id(), common_property_manager_id);
    EXPECT_EQ(holder.get_int("speed", 1), 7);
    EXPECT_EQ(text(lang, "root/well/", "speed"), "<none>");
    // Both managers had a title. The holder's own value wins, and the copy in the language manager
    // is dropped.
    EXPECT_EQ(holder.get_value("title", "x"), "kept");
    // The language set held nothing else and is gone.
    EXPECT_EQ(lang.find_properties("root/well/"), nullptr);

    // Back the other way for a language holder; any other id never moves.
    put(common, "root/label/", "text", "Hi");
    // A holder with an unknown id gets its default and leaves the text in the common manager,
    // where the language holder on the next line still finds it.
    EXPECT_EQ(LumoPropertyHolder("root/label/", "other_id").get_value("text", "d"), "d");
    EXPECT_EQ(LumoPropertyHolder("root/label/", false).get_value("text", "d"), "Hi");
    EXPECT_EQ(text(lang, "root/label/", "text"), "Hi");
    EXPECT_EQ(common.find_properties("root/label/"), nullptr);
}

TEST_F(Holders, TypedGettersStoreTheEngineTextForms)
{
    // The set starts empty, so each getter returns its default and also stores it as text, which
    // the lines below read back.
    LumoPropertyHolder holder("root/ctrl/", false);
    EXPECT_EQ(holder.get_point("position", Point2<int>(0, 0)), Point2<int>(0, 0));
    EXPECT_EQ(text(lang, "root/ctrl/", "position"), "0; 0");
    EXPECT_EQ(holder.get_dimensions("size", Dimensions2<int>(50, 50)), Dimensions2<int>(50, 50));
    EXPECT_EQ(text(lang, "root/ctrl/", "size"), "50; 50");
    EXPECT_EQ(holder.get_vector("shift", Vector2<int>(12, -3)), Vector2<int>(12, -3));
    EXPECT_EQ(text(lang, "root/ctrl/", "shift"), "12; -3");
    EXPECT_EQ(holder.get_color("tint", Zest::Color(1, 2, 3, 4)), Zest::Color(1, 2, 3, 4));
    EXPECT_EQ(text(lang, "root/ctrl/", "tint"), "1; 2; 3; 4");

    // Commas and semicolons separate numbers, and a space does not. For a point, a lone number or
    // empty text gives the default (5, 6), but "10 20" gives (10, 0). A colour with fewer than
    // three separated numbers reads as opaque black and not as the default; with three, alpha is
    // 255. Numbers beyond those needed are ignored.
    const struct
    {
        const char* stored;
        Point2<int> point;
        Zest::Color color;
    } cases[] = {
        {"10,20", {10, 20}, {0, 0, 0, 255}},     {"10 ;20", {10, 20}, {0, 0, 0, 255}},
        {"10 20", {10, 0}, {0, 0, 0, 255}},      {"255 0 0", {255, 0}, {0, 0, 0, 255}},
        {"7", {5, 6}, {0, 0, 0, 255}},           {"", {5, 6}, {0, 0, 0, 255}},
        {"255,0,0", {255, 0}, {255, 0, 0, 255}}, {"1; 2; 3; 4; 5", {1, 2}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        put(lang, "root/case/", "p", c.stored);
        put(lang, "root/case/", "c", c.stored);
        LumoPropertyHolder reader("root/case/", false);
        EXPECT_EQ(reader.get_point("p", Point2<int>(5, 6)), c.point) << c.stored;
        EXPECT_EQ(reader.get_color("c", Zest::Color(9, 9, 9, 9)), c.color) << c.stored;
        // Removes the set so that the next case starts without the old text.
        lang.remove_properties("root/case/");
    }
}

TEST_F(Holders, UpdatersFollowLaterEditsOfTheProperty)
{
    LumoPropertyHolder holder("root/spot/", true);
    Dimensions2<int> size;
    int notified = 0;
    // The updater receives the first value at once and stays attached to the property. It writes
    // through a pointer to size, so size must live as long as the property can still change.
    holder.get_dimensions("dimensions", Dimensions2<int>(4, 5),
                          properties::make_value_updater(&size, [&] { ++notified; }));
    EXPECT_EQ(size, Dimensions2<int>(4, 5));

    Zest::Color set_colour;
    holder.get_color(
        "colour", Zest::Color(1, 1, 1),
        properties::make_property_updater<const Zest::Color&>([&](const Zest::Color& c) { set_colour = c; }));

    properties::Properties& set = *common.find_properties("root/spot/");
    // Three numbers are refused for dimensions, so size keeps its value.
    set.find("dimensions")->set_value("100;40;7");
    EXPECT_EQ(size, Dimensions2<int>(4, 5));
    set.find("dimensions")->set_value("100,40");
    EXPECT_EQ(size, Dimensions2<int>(100, 40));
    // size was written twice, with the default and with the accepted edit, and the callback ran
    // once for each.
    EXPECT_EQ(notified, 2);
    // Unlike dimensions, a colour accepts extra numbers and uses the first four.
    set.find("colour")->set_value("1,2,3,4,5");
    EXPECT_EQ(set_colour, Zest::Color(1, 2, 3, 4));
}

TEST_F(Holders, AChildHolderReadsItsStyleThroughTheSameManager)
{
    put(common, "styles/red", "angle", "15");
    LumoPropertyHolder holder("root/button/", true);
    // The holder has no button_style of its own, so the style name given here is used. The child
    // reads from that set through its parent's manager.
    const auto child = holder.child_holder("button_style", "styles/red");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->manager_id(), common_property_manager_id);
    EXPECT_EQ(child->properties_name(), "styles/red");
    EXPECT_EQ(child->get_int("angle", 0), 15);
    // A style that does not exist yet is created empty.
    ASSERT_TRUE(holder.child_holder("hover_style", "styles/new"));
    EXPECT_NE(common.find_properties("styles/new"), nullptr);
}

// Runs without the fixture, so no managers are registered. The holder stays unbound, and each
// getter answers its default without calling the updater. A child holder can't be made and comes
// back null.
TEST(LumoPropertyHolder, WithoutManagersEveryGetterAnswersItsDefault)
{
    LumoPropertyHolder holder("root/x/", true);
    EXPECT_FALSE(holder.is_bound());
    int calls = 0;
    Point2<int> target(1, 1);
    EXPECT_EQ(
        holder.get_point("p", Point2<int>(3, 4), properties::make_value_updater(&target, [&] { ++calls; })),
        Point2<int>(3, 4));
    EXPECT_EQ(holder.get_value("t", "d"), "d");
    EXPECT_EQ(holder.get_int("i", 9), 9);
    EXPECT_EQ(holder.get_color("c", Zest::Color(1, 2, 3)), Zest::Color(1, 2, 3));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(holder.child_holder("style", "s"), nullptr);
}

// Both threads open holders on the same two managers at once, though under different names. Each
// runs through 17 sets many times, so sets are created, found again and read while the other
// thread does the same.
TEST_F(Holders, AWorkerAndTheMainThreadMayOpenHoldersAtOnce)
{
    const auto read_many = [](const std::string& prefix)
    {
        for (int i = 0; i < 300; ++i)
        {
            // Even set numbers go to the common manager and odd ones to the language manager.
            LumoPropertyHolder holder(prefix + std::to_string(i % 17), i % 17 % 2 == 0);
            holder.get_int("count", i);
            holder.get_point("position", Point2<int>(i, i));
        }
    };
    std::thread worker(read_many, "root/bugs/");
    read_many("root/screen/");
    // The worker must be done before the results are read.
    worker.join();
    // The first round stored i as the default, 0 for set 0 and 1 for set 1. Later rounds find that
    // value, so their own defaults never replace it.
    EXPECT_EQ(text(common, "root/bugs/0", "count"), "0");
    EXPECT_EQ(text(lang, "root/screen/1", "count"), "1");
}

TEST(PropertyText, WritesAndReadsTheTwoForms)
{
    EXPECT_EQ(point_to_string(Point2<int>(12, -3)), "12; -3");
    EXPECT_EQ(color_to_string(Zest::Color(255, 0, 10, 128)), "255; 0; 10; 128");

    Point2<int> p(1, 1);
    // Too few numbers give false and leave the target untouched, so a caller can put its default
    // there first.
    EXPECT_FALSE(parse_point("4", p));
    EXPECT_EQ(p, Point2<int>(1, 1));
    // Extra numbers are ignored here, so 4,5,6 reads as the point (4, 5).
    EXPECT_TRUE(parse_point("4,5,6", p));
    EXPECT_EQ(p, Point2<int>(4, 5));
    Vector2<int> v;
    EXPECT_TRUE(parse_vector("-1;-2", v));
    EXPECT_EQ(v, Vector2<int>(-1, -2));
    Zest::Color c(7, 7, 7, 7);
    EXPECT_FALSE(parse_color("1,2", c));
    EXPECT_EQ(c, Zest::Color(7, 7, 7, 7));
    // Three numbers are enough for a colour, and alpha then becomes 255 whatever the target held
    // before.
    EXPECT_TRUE(parse_color("1,2,3", c));
    EXPECT_EQ(c, Zest::Color(1, 2, 3, 255));
}

} // namespace
} // namespace tavok::lumo
