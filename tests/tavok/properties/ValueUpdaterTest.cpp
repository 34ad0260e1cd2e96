/*
 * Checks the two kinds of updater that carry a property's text into a program: one writes through
 * a pointer and may notify afterwards, the other calls a setter with the parsed value. The tests
 * show which texts each kind accepts for pairs, colours and scalars, and that a refused text
 * leaves the target untouched.
 */
#include "tavok/properties/ValueUpdater.h"

#include "tavok/properties/PropertyValueUpdater.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tavok::properties
{
namespace
{

using math::Dimensions2;
using math::Point2;
using math::Vector2;

// Three numbers are refused instead of being cut to two: "10,20,30" begins with the expected pair,
// so a lenient reader would show up as an unwanted match.
TEST(ValueUpdater, PairsTakeExactlyTwoNumbers)
{
    const struct
    {
        const char* text;
        bool taken;
    } cases[] = {
        {"10,20", true}, {"10; 20", true}, {"10 ;20", true}, {"10", false}, {"10,20,30", false}, {"", false},
    };
    for (const auto& c : cases)
    {
        Point2<int> point(1, 1);
        Dimensions2<int> size(1, 1);
        int notified = 0;
        // The callback runs once after an accepted text and not at all after a refused one.
        make_value_updater(&point, [&] { ++notified; })->update(c.text);
        make_value_updater(&size)->update(c.text);
        // The optional tells a setter that was not called from one called with any value.
        std::optional<Vector2<int>> set_vector;
        make_property_updater<const Vector2<int>&>([&](const Vector2<int>& v) { set_vector = v; })
            ->update(c.text);

        EXPECT_EQ(point == Point2<int>(10, 20), c.taken) << c.text;
        EXPECT_EQ(size == Dimensions2<int>(10, 20), c.taken) << c.text;
        EXPECT_EQ(notified, c.taken ? 1 : 0) << c.text;
        EXPECT_EQ(set_vector.has_value(), c.taken) << c.text;
        if (!c.taken)
        {
            EXPECT_EQ(point, Point2<int>(1, 1)) << c.text;
        }
    }
}

// With three numbers the alpha becomes 255. The kinds differ on five: "255,0,0,128,7" leaves the
// pointer's target untouched, while the setter receives the first four, {255, 0, 0, 128}.
TEST(ValueUpdater, ColoursTakeThreeOrFourNumbersOrMoreForSetters)
{
    const Zest::Color untouched(1, 1, 1, 1);
    const struct
    {
        const char* text;
        Zest::Color value;
        Zest::Color set;
    } cases[] = {
        {"255,0,0", {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"10, 20, 30, 128", {10, 20, 30, 128}, {10, 20, 30, 128}},
        {"255,0,0,128,7", untouched, {255, 0, 0, 128}},
        {"255,0", untouched, untouched},
        {"", untouched, untouched},
    };
    for (const auto& c : cases)
    {
        Zest::Color value = untouched;
        Zest::Color set = untouched;
        make_value_updater(&value)->update(c.text);
        make_property_updater<const Zest::Color&>([&](const Zest::Color& color) { set = color; })
            ->update(c.text);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(set, c.set) << c.text;
    }
}

// No text is refused for a scalar: one without a number reads as 0 and counts as false. The
// starting values all differ from that, so the first pass proves that each target was written.
TEST(ValueUpdater, ScalarsAlwaysYieldAValue)
{
    int number = 5;
    float ratio = 5;
    bool flag = true;
    int set_number = -1;
    for (const char* text : {"abc", ""})
    {
        make_value_updater(&number)->update(text);
        make_value_updater(&ratio)->update(text);
        make_value_updater(&flag)->update(text);
        make_property_updater<int>([&](int v) { set_number = v; })->update(text);
        EXPECT_EQ(number, 0);
        EXPECT_EQ(ratio, 0.0f);
        EXPECT_FALSE(flag);
        EXPECT_EQ(set_number, 0);
    }
    make_value_updater(&flag)->update("true");
    EXPECT_TRUE(flag);
}

// A setter updater calls its setter exactly when the text fits: an empty setter is never
// skipped in silence, and a text that does not fit reaches no setter at all.
TEST(ValueUpdater, AnEmptySetterFailsOnlyWhenTheTextFits)
{
    // The empty braces make a setter that holds no function, so calling it throws. The exception
    // therefore proves that the text was accepted and the call attempted.
    const auto number = make_property_updater<int>({});
    EXPECT_THROW(number->update("1"), std::bad_function_call);
    const auto color = make_property_updater<const Zest::Color&>({});
    EXPECT_NO_THROW(color->update("1,2"));
    EXPECT_THROW(color->update("1,2,3"), std::bad_function_call);
    const auto point = make_property_updater<const Point2<int>&>({});
    EXPECT_NO_THROW(point->update("1"));
    EXPECT_NO_THROW(point->update("1,2,3"));
    EXPECT_THROW(point->update("1,2"), std::bad_function_call);
}

} // namespace
} // namespace tavok::properties
