/*
 * Checks named property sets and the links between them. A lookup goes down the links from a set
 * to those it links to, while a change travels the other way, along back links, to each linking
 * set's updaters and to the manager's listeners. The tests record what updaters hear in a Journal
 * and clear it after registering, because registration itself delivers the current text.
 */
#include "tavok/properties/Properties.h"

#include "tavok/properties/PropertyHolder.h"
#include "tavok/properties/PropertyManager.h"
#include "tavok/properties/PropertyManagerEvents.h"
#include "tavok/properties/PropertyValueUpdater.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::properties
{
namespace
{

std::shared_ptr<Property> make(const std::string& name, const std::string& value)
{
    return std::make_shared<Property>(name, value);
}

// Records every text a holder's updater receives, tagged by who heard it.
struct Journal
{
    std::vector<std::string> lines;
    // The updater captures this, so a journal has to outlive the holders that register it. The
    // tests declare it before them for that reason.
    PropertyHolder::UpdaterPtr updater(const std::string& tag)
    {
        return make_property_updater<const std::string&>([this, tag](const std::string& value)
                                                         { lines.push_back(tag + "=" + value); });
    }
};

struct ChangeCounter : PropertyManagerEvents
{
    int changes = 0;
    void on_property_changed(Property&) override { ++changes; }
};

class PropertiesTest : public testing::Test
{
protected:
    // A fixture member, so it outlives the locals of a test body. Local listeners must therefore
    // be removed before the test ends.
    PropertyManager manager;
    // Finds or creates, so a test can name a set without caring whether a holder or an earlier
    // line already made it.
    Properties& set(const std::string& name)
    {
        Properties* found = manager.find_properties(name);
        return found ? *found : *manager.create_properties(name);
    }
};

TEST_F(PropertiesTest, LookupPrefersOwnValuesThenLinkedSetsDepthFirst)
{
    Properties& a = set("a");
    Properties& b = set("b");
    Properties& c = set("c");
    Properties& d = set("d");
    b.add_property(make("x", "from b"));
    c.add_property(make("x", "from c"));
    c.add_property(make("y", "from c"));
    d.add_property(make("y", "from d"));
    // The order of these calls matters: a searches its links in the order they were made, and each
    // link's own links before the next one.
    ASSERT_EQ(a.link_properties("b"), &b);
    ASSERT_EQ(b.link_properties("d"), &d);
    ASSERT_EQ(a.link_properties("c"), &c);

    EXPECT_EQ(a.find("x")->value(), "from b");
    EXPECT_EQ(a.find("y")->value(), "from d"); // through b's link before c
    a.add_property(make("x", "own"));
    EXPECT_EQ(a.find("x")->value(), "own");
    EXPECT_EQ(a.find("missing"), nullptr);
    // find_own looks at the set itself and ignores its links.
    EXPECT_EQ(a.find_own("y"), nullptr);
}

TEST_F(PropertiesTest, LinkingAndUnlinkingKeepBothSidesInStep)
{
    Properties& a = set("a");
    Properties& b = set("b");
    // Linking to an unknown name does not create the set.
    EXPECT_EQ(a.link_properties("nowhere"), nullptr);
    EXPECT_EQ(a.link_properties("b"), &b);
    // Linking again returns the set but adds no second entry. A duplicate would survive the single
    // unlink below.
    EXPECT_EQ(a.link_properties("b"), &b);
    EXPECT_EQ(a.linked_sets().size(), 1u);
    EXPECT_EQ(b.back_links(), std::vector<Properties*>{&a});

    EXPECT_EQ(a.unlink_properties("b"), &b);
    EXPECT_EQ(a.unlink_properties("b"), nullptr);
    EXPECT_TRUE(a.linked_sets().empty());
    EXPECT_TRUE(b.back_links().empty());
}

TEST_F(PropertiesTest, ARingOfLinksIsRefusedSoLookupsEnd)
{
    Properties& a = set("a");
    set("b");
    set("c");
    ASSERT_NE(a.link_properties("b"), nullptr);
    ASSERT_NE(set("b").link_properties("c"), nullptr);
    // a links to b and b to c, so this link would close the ring and a depth-first search for a
    // missing name would never end.
    EXPECT_EQ(set("c").link_properties("a"), nullptr);
    EXPECT_EQ(a.link_properties("a"), nullptr);
    EXPECT_EQ(a.find("absent"), nullptr);
}

TEST_F(PropertiesTest, AChangeReachesOwnUpdatersThenLinkingSetsThenTheManager)
{
    Properties& base = set("base");
    base.add_property(make("speed", "1"));
    Journal journal;
    PropertyHolder on_base(manager, "base");
    PropertyHolder on_top(manager, "top");
    set("top").link_properties("base");
    ChangeCounter counter;
    manager.add_listener(counter);

    // top has no speed of its own and finds the one in base, but the updater is filed under top.
    // It is registered before base's, so the order checked below comes from the links and not from
    // registration.
    on_top.get_value("speed", "0", journal.updater("top"));
    on_base.get_value("speed", "0", journal.updater("base"));
    journal.lines.clear();
    manager.save_if_modified(); // clears the modified flag

    base.find("speed")->set_value("2");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"base=2", "top=2"}));
    // The change is announced for base, which owns the property, and again for top, which links to
    // it.
    EXPECT_EQ(counter.changes, 2); // once per set the change passed through
    EXPECT_TRUE(manager.is_modified());

    manager.save_if_modified();
    // Setting the text it already has is no change: no updater runs and the modified flag stays
    // clear.
    base.find("speed")->set_value("2");
    EXPECT_EQ(journal.lines.size(), 2u);
    EXPECT_FALSE(manager.is_modified());
    manager.remove_listener(counter);
}

TEST_F(PropertiesTest, ChangingALinkPropertyRelinksAndAnnouncesTheNewSet)
{
    set("style_a").add_property(make("color", "1,1,1"));
    Properties& style_b = set("style_b");
    style_b.add_property(make("color", "2,2,2"));
    style_b.add_property(make("size", "9"));
    Journal journal;
    PropertyHolder holder(manager, "button");
    // The link property does not exist yet, so the call creates it with the default text "style_a"
    // and links to that set.
    ASSERT_EQ(holder.get_linked_properties("style", "style_a"), manager.find_properties("style_a"));
    holder.get_value("color", "0", journal.updater("color"));
    journal.lines.clear();

    // The text of a link property names the linked set, so editing it swaps the link. Updaters
    // waiting for a name in the new set then hear its text; size has none, so only color is
    // recorded.
    manager.find_properties("button")->find("style")->set_value("style_b");
    EXPECT_EQ(manager.find_properties("button")->linked_sets(), std::vector<Properties*>{&style_b});
    EXPECT_TRUE(set("style_a").back_links().empty());
    EXPECT_EQ(journal.lines, std::vector<std::string>{"color=2,2,2"});

    // The old link goes even though there is no set to take its place.
    manager.find_properties("button")->find("style")->set_value("style_missing");
    EXPECT_TRUE(manager.find_properties("button")->linked_sets().empty());
}

TEST_F(PropertiesTest, RemovingAPropertyDropsItsUpdatersForGood)
{
    Journal journal;
    PropertyHolder holder(manager, "s");
    holder.get_value("v", "1", journal.updater("v"));
    Properties& s = set("s");
    // Holding a share keeps the property alive after its removal, so its cleared owner can be
    // examined.
    const std::shared_ptr<Property> kept = s.property_list().front();
    s.remove_property("v");
    EXPECT_EQ(kept->owner(), nullptr);
    EXPECT_EQ(s.updater_count("v"), 0u);
    kept->set_value("stored without a set");
    EXPECT_EQ(kept->value(), "stored without a set");

    // A new property of the same name must not revive the updater dropped with the old one. The
    // journal is cleared so that only the later edit counts.
    s.add_property(make("v", "1"));
    journal.lines.clear();
    s.find("v")->set_value("2");
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(PropertiesTest, ASetThatGoesAwayLeavesNoDanglingLinks)
{
    Properties& a = set("a");
    set("b");
    a.link_properties("b");
    // b removes itself from the sets that link to it. Otherwise the lookup below would follow a's
    // link into a destroyed set.
    manager.remove_properties("b");
    EXPECT_TRUE(a.linked_sets().empty());
    EXPECT_EQ(a.find("x"), nullptr);
}

} // namespace
} // namespace tavok::properties
