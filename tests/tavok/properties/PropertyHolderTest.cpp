/*
 * Checks PropertyHolder, the typed access that code has to one named set. A getter returns the
 * parsed text of a property, creates it from the default when neither the set nor its links have
 * it, and can register an updater that runs at once and again on each later edit. Updaters belong
 * to the holder that registered them, or to its parent holder when it has one, and go when that
 * holder does. The remaining tests cover holders whose set or manager has gone.
 */
#include "tavok/properties/PropertyHolder.h"

#include "tavok/properties/Properties.h"
#include "tavok/properties/PropertyManager.h"
#include "tavok/properties/PropertyManagerEvents.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::properties
{
namespace
{

class PropertyHolderTest : public testing::Test
{
protected:
    PropertyManager manager;
    std::string text_of(const std::string& set, const std::string& name)
    {
        const Property* property = manager.find_properties(set)->find_own(name);
        return property ? property->value() : "<none>";
    }
};

TEST_F(PropertyHolderTest, MissingValuesAreCreatedWithTheirDefaultText)
{
    PropertyHolder holder(manager, "root/bugs/ant");
    EXPECT_EQ(holder.get_int("speed", 5), 5);
    // The first call stored "5", so the second default is ignored.
    EXPECT_EQ(holder.get_int("speed", 7), 5);
    EXPECT_EQ(holder.get_float("quarter", 0.25f), 0.25f);
    EXPECT_EQ(holder.get_float("tenth", 0.1f), 0.1f);
    EXPECT_TRUE(holder.get_bool("flag", true));
    EXPECT_EQ(holder.get_value("name", "ant"), "ant");

    EXPECT_EQ(text_of("root/bugs/ant", "speed"), "5");
    EXPECT_EQ(text_of("root/bugs/ant", "quarter"), "0.25");
    // The text is the short form that reads back to the same float, not the longer digits 0.1f has
    // as a double.
    EXPECT_EQ(text_of("root/bugs/ant", "tenth"), "0.1");
    EXPECT_EQ(text_of("root/bugs/ant", "flag"), "true");
    EXPECT_EQ(holder.properties_name(), "root/bugs/ant");
}

TEST_F(PropertyHolderTest, TypedGettersReadTextsTheWayTheFileFormatDefines)
{
    Properties* set = manager.create_properties("s");
    const struct
    {
        const char* name;
        const char* text;
    } texts[] = {
        {"word", "abc"}, {"one", "1"}, {"capital", "True"}, {"spaced", " 12px"}, {"neg", "-0.5"},
    };
    for (const auto& t : texts)
        set->add_property(std::make_shared<Property>(t.name, t.text));
    PropertyHolder holder(manager, "s");
    // Text that is no number reads as 0. The default stands in only for a missing property, not
    // for an unreadable one.
    EXPECT_EQ(holder.get_int("word", 3), 0);
    EXPECT_EQ(holder.get_float("word", 3.0f), 0.0f);
    // Leading space is skipped and reading stops at the first character that is not part of the
    // number.
    EXPECT_EQ(holder.get_int("spaced", 0), 12);
    EXPECT_EQ(holder.get_float("neg", 0.0f), -0.5f);
    // "1" and "True" both read as false, although the default is true: the comparison is
    // case-sensitive and accepts no other spellings.
    EXPECT_FALSE(holder.get_bool("one", true));
    EXPECT_FALSE(holder.get_bool("capital", true));
}

TEST_F(PropertyHolderTest, UpdatersHearTheCurrentTextAndEveryLaterEdit)
{
    PropertyHolder holder(manager, "s");
    int speed = 0;
    int notified = 0;
    // The updater runs during registration, so speed already holds 4 and one notification has come
    // before any edit.
    EXPECT_EQ(holder.get_int("speed", 4, make_value_updater(&speed, [&] { ++notified; })), 4);
    EXPECT_EQ(speed, 4);
    EXPECT_EQ(notified, 1);

    manager.find_properties("s")->find("speed")->set_value("9");
    EXPECT_EQ(speed, 9);
    EXPECT_EQ(notified, 2);
}

TEST_F(PropertyHolderTest, ValueAndSetterUpdatersParseTheirTypes)
{
    PropertyHolder holder(manager, "s");
    float ratio = 0;
    bool flag = true;
    std::string word;
    std::vector<int> set_ints;
    holder.get_value("ratio", "1.5", make_value_updater(&ratio));
    holder.get_value("flag", "yes", make_value_updater(&flag));
    holder.get_value("word", "hello", make_value_updater(&word));
    holder.get_value("count", "12", make_property_updater<int>([&](int v) { set_ints.push_back(v); }));
    EXPECT_EQ(ratio, 1.5f);
    // flag starts as true, so this shows that the updater did write, and that "yes" reads as
    // false.
    EXPECT_FALSE(flag);
    EXPECT_EQ(word, "hello");
    EXPECT_EQ(set_ints, std::vector<int>{12});
}

TEST_F(PropertyHolderTest, AnUnboundHolderGivesDefaultsAndCreatesNothing)
{
    PropertyHolder holder(manager, "gone");
    // Constructing the holder created the set. Removing it leaves the holder alive but unbound.
    manager.remove_properties("gone");
    int target = 0;
    EXPECT_FALSE(holder.is_bound());
    // The default is returned directly and the updater is dropped without being called, so target
    // keeps its 0.
    EXPECT_EQ(holder.get_int("a", 3, make_value_updater(&target)), 3);
    EXPECT_EQ(target, 0);
    EXPECT_EQ(holder.get_float("b", 2.5f), 2.5f);
    EXPECT_TRUE(holder.get_bool("c", true));
    EXPECT_EQ(holder.get_value("d", "x"), "x");
    EXPECT_EQ(holder.get_linked_properties("e", "f"), nullptr);
    EXPECT_EQ(holder.properties_name(), "");
    // None of the getters above may bring the set back.
    EXPECT_EQ(manager.find_properties("gone"), nullptr);
}

TEST_F(PropertyHolderTest, DestroyingAHolderDropsOnlyItsOwnUpdaters)
{
    int first = 0;
    int second = 0;
    auto a = std::make_unique<PropertyHolder>(manager, "s");
    PropertyHolder b(manager, "s");
    a->get_int("v", 1, make_value_updater(&first));
    b.get_int("v", 1, make_value_updater(&second));
    // Both holders registered an updater for the same property of the same set. Only a's goes, so
    // first keeps the 1 it received at registration while second follows the edit.
    a.reset();
    manager.find_properties("s")->find("v")->set_value("5");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 5);
    EXPECT_EQ(manager.holders().size(), 1u);
}

TEST_F(PropertyHolderTest, LinkedSetsAreCreatedOnDemandAndFollowedByChildHolders)
{
    PropertyHolder parent(manager, "button");
    // Makes both the link property in "button" and the set it names, since neither exists yet.
    Properties* style = parent.get_or_create_linked_properties("style", "button_style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style, manager.find_properties("button_style"));
    EXPECT_TRUE(manager.find_properties("button")->find_own("style")->is_link());

    int size = 0;
    {
        // The child reads and writes the style set but names parent as its holder, which decides
        // how long its updaters live.
        PropertyHolder child(manager, &parent, style);
        EXPECT_EQ(child.get_int("size", 3, make_value_updater(&size)), 3);
    }
    // The parent's set sees the child's new value through its link, so gets no copy; the
    // updater is filed under the parent and outlives the child.
    EXPECT_EQ(text_of("button_style", "size"), "3");
    EXPECT_EQ(text_of("button", "size"), "<none>");
    style->find("size")->set_value("8");
    EXPECT_EQ(size, 8);
}

TEST_F(PropertyHolderTest, ChildUpdatersGoWithTheParentHolder)
{
    auto parent = std::make_unique<PropertyHolder>(manager, "button");
    Properties* style = parent->get_or_create_linked_properties("style", "button_style");
    int size = 0;
    // Declared after parent but outliving it, since parent is reset below. The updater must go
    // with the parent although the child that registered it is still there.
    PropertyHolder child(manager, parent.get(), style);
    child.get_int("size", 3, make_value_updater(&size));
    parent.reset();
    style->find("size")->set_value("8");
    // 3 is the value delivered at registration; the edit to 8 no longer arrives.
    EXPECT_EQ(size, 3);
}

TEST_F(PropertyHolderTest, TheManagerHearsOfHoldersComingAndGoing)
{
    struct Events : PropertyManagerEvents
    {
        int added = 0, removed = 0, sets = 0;
        void on_holder_added(PropertyHolder&) override { ++added; }
        void on_holder_removed(PropertyHolder&) override { ++removed; }
        void on_properties_added(Properties&) override { ++sets; }
    } events;
    // Added before the holder is made, because the holder's constructor is what creates "new_set"
    // and reports both.
    manager.add_listener(events);
    {
        PropertyHolder holder(manager, "new_set");
    }
    EXPECT_EQ(events.added, 1);
    EXPECT_EQ(events.removed, 1);
    EXPECT_EQ(events.sets, 1);
    // events is a local and the manager belongs to the fixture, so it must be taken off the list
    // before it goes out of scope.
    manager.remove_listener(events);
}

TEST_F(PropertyHolderTest, AHolderMayOutliveItsManager)
{
    auto owned = std::make_unique<PropertyManager>();
    PropertyHolder holder(*owned, "s");
    // The manager's end has to unbind the holder. The getter then falls back to its default, and
    // the holder's destructor, which runs later still, has no manager to report to.
    owned.reset();
    EXPECT_EQ(holder.get_int("x", 2), 2);
}

} // namespace
} // namespace tavok::properties
