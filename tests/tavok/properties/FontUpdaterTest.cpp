/*
 * Checks how font names in property text become font pointers. The fixture installs a lookup over
 * a small map, and both kinds of updater, one writing to a variable and one calling a setter, must
 * pass on its answer even when that is null.
 */
#include "tavok/properties/FontText.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"
#include "zest/font/Font.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace tavok::properties;

// The tests compare only addresses, so the fonts need no content.
struct NamedFont : Zest::Font
{
    Zest::Font* Clone() const override { return new NamedFont(*this); }
};

class FontUpdaterTest : public ::testing::Test
{
protected:
    FontUpdaterTest()
    {
        // The lookup is global and captures this fixture, so the destructor has to clear it before
        // the map goes away.
        set_font_lookup(
            [this](const std::string& name)
            {
                const auto it = fonts.find(name);
                return it == fonts.end() ? nullptr : it->second;
            });
    }
    ~FontUpdaterTest() override { set_font_lookup({}); }

    NamedFont title;
    NamedFont body;
    std::map<std::string, Zest::Font*> fonts{{"Title", &title}, {"Body", &body}};
};

TEST_F(FontUpdaterTest, BothUpdatersPassOnWhatTheSkinFindsNullIncluded)
{
    Zest::Font* target = &body;
    int notified = 0;
    const auto value = make_value_updater<Zest::Font*>(&target, [&] { ++notified; });
    value->update("Title");
    EXPECT_EQ(target, &title);
    // An unknown name overwrites the previous font with null instead of keeping it, and still
    // notifies.
    value->update("Nothing");
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(notified, 2);

    std::vector<Zest::Font*> set;
    const auto setter = make_property_updater<Zest::Font*>([&](Zest::Font* font) { set.push_back(font); });
    setter->update("Body");
    setter->update("");
    EXPECT_EQ(set, (std::vector<Zest::Font*>{&body, nullptr}));
}

// A plain TEST without the fixture, so no lookup is installed. This relies on the fixture's
// destructor having cleared it after earlier tests.
TEST(FontNames, WithoutASkinNoFontIsFound)
{
    EXPECT_EQ(font_or_null("Title"), nullptr);
}

} // namespace
