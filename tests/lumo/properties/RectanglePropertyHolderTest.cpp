/*
 * Checks the plain rectangle holder, which has no control or spot behind it and works on stored
 * texts alone. Holders with the same path share one property set, so the first one's values win
 * and an edit through either is seen by both. The fixture installs a registry with both managers,
 * and the tests read the language texts back directly.
 */
#include "lumo/properties/RectanglePropertyHolder.h"

#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/PropertyValueUpdater.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using math::Dimensions2;
using math::Point2;

class Rectangles : public testing::Test
{
protected:
    Rectangles() : lang(registry.create_manager(lang_property_manager_id, ""))
    {
        // No reference is kept because the tests read language texts only, but one holder below
        // asks for this manager by id.
        registry.create_manager(common_property_manager_id, "");
        set_property_manager_registry(&registry);
    }
    ~Rectangles() override
    {
        // Both globals are cleared in the body, before the registry member is destroyed.
        LumoVisualHoldersManager::set_instance(nullptr);
        set_property_manager_registry(nullptr);
    }

    std::string text(const std::string& set, const std::string& key) const
    {
        const properties::Properties* found = lang.find_properties(set);
        const properties::Property* property = found ? found->find(key) : nullptr;
        return property ? property->value() : "<none>";
    }

    PropertyManagerRegistry registry;
    LumoPropertyManager& lang;
};

TEST_F(Rectangles, DefaultsAreCreatedWithSizesBelowOneMadeGrabbable)
{
    struct Case
    {
        Dimensions2<int> given;
        const char* stored;
    };
    // Each side is judged alone: 7 by 0 keeps its 7 and only the 0 becomes 50.
    const Case cases[] = {{{0, -5}, "50; 50"}, {{7, 0}, "7; 50"}, {{3, 4}, "3; 4"}};
    int index = 0;
    for (const Case& each : cases)
    {
        // Each case needs a path of its own, since a later holder on the same path would keep the
        // earlier texts.
        const std::string path = "root/box" + std::to_string(index++);
        RectanglePropertyHolder holder(path, {10, 10}, each.given, false);
        EXPECT_EQ(text(path, "dimensions"), each.stored);
        EXPECT_EQ(text(path, "position"), "10; 10");
    }
    RectanglePropertyHolder plain("root/plain", false);
    EXPECT_EQ(plain.dimensions(), Dimensions2<int>(50, 50));
    EXPECT_EQ(plain.position(), Point2<int>(0, 0));
}

TEST_F(Rectangles, ASecondHolderKeepsTheFirstOnesTextsAndEditsReachUpdaters)
{
    RectanglePropertyHolder first("root/box", {1, 2}, {3, 4}, false);
    // The texts 1; 2 and 3; 4 already exist, so the nines given here are ignored.
    RectanglePropertyHolder second("root/box", {9, 9}, {9, 9}, false);
    EXPECT_EQ(second.position(), Point2<int>(1, 2));

    Point2<int> seen;
    // The updater is attached through first, but the edit below goes through second. It still
    // arrives because both use the property stored under root/box.
    first.get_point(
        "position", {0, 0},
        properties::make_property_updater<const Point2<int>&>([&](const Point2<int>& p) { seen = p; }));
    second.set_position({30, 40});
    second.set_dimensions({5, 6});
    EXPECT_EQ(seen, Point2<int>(30, 40));
    EXPECT_EQ(first.position(), Point2<int>(30, 40));
    EXPECT_EQ(first.dimensions(), Dimensions2<int>(5, 6));
    // With no parent to add, the screen position is the stored position itself.
    EXPECT_EQ(first.screen_position(), Point2<int>(30, 40));
    EXPECT_TRUE(first.is_shown());
}

TEST_F(Rectangles, HoldersRegisterWithTheEditorOnlyWhileItExistsAndTheyLive)
{
    {
        // With no editor installed, a holder can still be built and destroyed.
        RectanglePropertyHolder without("root/a", false);
    }
    LumoVisualHoldersManager editor;
    LumoVisualHoldersManager::set_instance(&editor);
    {
        RectanglePropertyHolder a("root/a", false);
        // Holders of either manager join the same list, in the order they were built.
        RectanglePropertyHolder b("root/b", common_property_manager_id);
        ASSERT_EQ(editor.holders().size(), 2u);
        EXPECT_EQ(editor.holders()[0], &a);
    }
    EXPECT_TRUE(editor.holders().empty());
}

} // namespace
} // namespace tavok::lumo
