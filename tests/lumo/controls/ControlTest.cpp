/*
 * Exercises Control through Probe, a subclass that appends a line to calls in each hook it
 * overrides, so a test can compare which hooks ran and in what order. Tests act either on the
 * control's own methods or on the widget behind impl(), which passes updates, mouse buttons and
 * drawing on to the hooks. The SkinLayout fixture adds a skin, property managers and global file
 * names for the tests that build controls from a property path. Those globals outlast a test, so
 * the fixture clears up in its destructor.
 */
#include "lumo/controls/Control.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/object/VitalityRef.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/PropertyManager.h"
#include "tavok/properties/TempFiles.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/resource/ResourceManager.h"
#include "zest/widget/WidgetManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

using math::Dimensions2;
using math::Point2;

// Records the hooks a control receives.
class Probe : public Control
{
public:
    using Control::Control;

    // std::to_string prints six decimals, so tests build the expected text with the same function
    // instead of spelling it out.
    void on_calculate(float seconds) override { calls.push_back("calculate " + std::to_string(seconds)); }
    void on_child_added() override { calls.push_back("child added"); }
    // The position arrives by reference, so overwriting it here changes where the control ends up.
    // This plays the part of a control that restricts its own movement.
    void adjust_position(Point2<int>& position) override
    {
        calls.push_back("adjust position");
        if (forced_position)
            position = *forced_position;
    }
    void on_position_changed() override { calls.push_back("position changed"); }
    void on_dimensions_changed() override { calls.push_back("dimensions changed"); }
    void on_visibility_changed() override { calls.push_back("visibility changed"); }
    void on_enabled_changed() override { calls.push_back("enabled changed"); }
    // Fills from (0, 0) because the graphics is already translated to the control's corner when
    // the hook runs.
    void on_draw(Zest::Graphics* graphics) override
    {
        calls.push_back("draw");
        if (fill)
        {
            graphics->SetColor(*fill);
            graphics->FillRect(0, 0, dimensions().width(), dimensions().height());
        }
    }
    void on_select_press(int x, int y) override { record("select press", x, y); }
    void on_select_release(int x, int y) override { record("select release", x, y); }
    void on_open(int x, int y) override { record("open", x, y); }
    void on_context_press(int x, int y) override { record("context press", x, y); }
    void on_context_release(int x, int y) override { record("context release", x, y); }
    void on_context_open(int x, int y) override { record("context open", x, y); }

    // Gives lines such as "open 3,4"; the coordinates are relative to the control.
    void record(const std::string& what, int x, int y)
    {
        calls.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
    }

    std::vector<std::string> calls;
    // While set, it replaces every position offered to adjust_position; when empty, the offered
    // position stands.
    std::optional<Point2<int>> forced_position;
    // Without a colour, drawing is only recorded and no pixel changes.
    std::optional<Zest::Color> fill;
};

// Lays the control out relative to its parent, then clears calls last, so the hooks run by this
// setup do not show up in the test's expectations.
Probe& placed(Probe& control, int x, int y, int width, int height)
{
    control.set_position({x, y});
    control.set_dimensions({width, height});
    control.calls.clear();
    return control;
}

TEST(Control, HitTestCoversTheRectangleWithoutItsFarEdges)
{
    Probe parent;
    placed(parent, 100, 50, 300, 300);
    Probe child;
    parent.add_child(&child);
    placed(child, 10, 20, 30, 40); // absolute (110, 70) to (140, 110)

    // Hits are x 110 to 139 and y 70 to 109: the left and top edges belong to the control, while
    // 140 and 110 do not. The last point, (10, 20), is the child's position inside its parent and
    // misses, since hit_test takes absolute points.
    const struct
    {
        Point2<int> point;
        bool hit;
    } cases[] = {
        {{110, 70}, true},   {{139, 109}, true}, {{140, 80}, false},
        {{120, 110}, false}, {{109, 80}, false}, {{10, 20}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(child.hit_test(c.point), c.hit) << c.point.x() << "," << c.point.y();
}

TEST(Control, MaskPixelsDecideHitsAndNothingBeyondTheMaskHits)
{
    // A 4 x 2 mask on a 10 x 10 control: the mask is read only where it exists.
    Zest::MemoryImage source;
    source.Create(4, 2);
    uint32_t* bits = source.GetBits();
    bits[0] = 0x00FFFFFF; // alpha 0
    bits[1] = 0x01000000; // alpha 1
    // Row 1, column 3: the index is row times the width of 4, plus the column.
    bits[4 + 3] = 0xFF000000;
    // The pixels were written straight through the pointer, so the image has to be told that they
    // changed.
    source.MarkBitsChanged();

    Probe control;
    placed(control, 5, 5, 10, 10);
    control.set_mask_image(&source);

    // The control's corner (5, 5) is subtracted to find the mask pixel: (6, 5) reads column 1,
    // whose alpha of 1 is enough to hit, and (8, 6) reads column 3 of row 1. (9, 5) would need
    // column 4 and (5, 7) row 2, both beyond the mask, so they miss although they lie inside the
    // control.
    const struct
    {
        Point2<int> point;
        bool hit;
    } cases[] = {
        {{5, 5}, false}, {{6, 5}, true},  {{8, 6}, true},    {{7, 5}, false},
        {{9, 5}, false}, {{5, 7}, false}, {{14, 14}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(control.hit_test(c.point), c.hit) << c.point.x() << "," << c.point.y();

    // With the mask gone the rectangle alone decides, and (14, 14) is its last pixel.
    control.set_mask_image(nullptr);
    EXPECT_TRUE(control.hit_test({14, 14}));
}

TEST(Control, PositionAndSizeChangesRunTheirHooksOnlyForRealChanges)
{
    Probe control;
    placed(control, 3, 4, 20, 20);

    control.set_position({3, 4});
    EXPECT_TRUE(control.calls.empty()) << "the current position asks no adjustment";

    // The adjustment sends the new position back to the current one, so the control does not move
    // and only the adjusting hook runs.
    control.forced_position = Point2<int>(3, 4);
    control.set_position({8, 9});
    EXPECT_EQ(control.calls, std::vector<std::string>{"adjust position"});
    EXPECT_EQ(control.position(), Point2<int>(3, 4));

    control.forced_position.reset();
    control.calls.clear();
    control.set_position({8, 9});
    EXPECT_EQ(control.calls, (std::vector<std::string>{"adjust position", "position changed"}));

    control.calls.clear();
    // A negative width becomes 0, giving 0 by 10.
    control.set_dimensions({-5, 10});
    EXPECT_EQ(control.dimensions(), Dimensions2<int>(0, 10));
    EXPECT_EQ(control.position(), Point2<int>(8, 9)) << "resizing keeps the position";
    // -1 is also raised to 0, which equals the current size, so the hook does not run a second
    // time.
    control.set_dimensions({-1, 10});
    EXPECT_EQ(control.calls, std::vector<std::string>{"dimensions changed"});
}

TEST(Control, VisibilityAndEnabledHooksRunOnChangeOnly)
{
    Probe control;
    // A new control is already visible and enabled, so these two calls change nothing. Of the six
    // calls only the first hide and the first disable are real changes.
    control.set_visible(true);
    control.set_enabled(true);
    control.hide();
    control.hide();
    control.disable();
    control.set_enabled(false);
    EXPECT_EQ(control.calls, (std::vector<std::string>{"visibility changed", "enabled changed"}));
    EXPECT_FALSE(control.is_visible());
    EXPECT_FALSE(control.is_enabled());
    // The underlying widget keeps its own disabled flag, which has to follow the control's.
    EXPECT_TRUE(control.impl()->mDisabled);
}

TEST(Control, UpdatesCalculateOnlyWhileEnabledButDisabledControlsStillDraw)
{
    Probe control;
    placed(control, 0, 0, 4, 4);
    // One widget update stands for a step of 0.01 seconds.
    control.impl()->Update();
    ASSERT_EQ(control.calls.size(), 1u);
    EXPECT_EQ(control.calls[0], "calculate " + std::to_string(0.01f));

    control.disable();
    // Drops the "enabled changed" line, so the list compared below holds only what updating and
    // drawing add.
    control.calls.clear();
    control.impl()->Update();
    Zest::MemoryImage target;
    target.Create(4, 4);
    Zest::Graphics graphics(&target);
    control.draw_at(&graphics, 0, 0);
    EXPECT_EQ(control.calls, std::vector<std::string>{"draw"});
}

TEST(Control, MouseButtonsMapToHooksByButtonAndClickCount)
{
    // Button 0 selects, button 1 opens the context hooks and button 2 has none. Presses count for
    // one or two clicks, releases for one only, so the second release of a double click stays
    // silent.
    const struct
    {
        bool down;
        int button;
        int clicks;
        const char* expected; // empty: no hook
    } cases[] = {
        {true, 0, 1, "select press 3,4"},
        {true, 0, 2, "open 3,4"},
        {true, 1, 1, "context press 3,4"},
        {true, 1, 2, "context open 3,4"},
        {true, 2, 1, ""},
        {true, 0, 3, ""},
        {false, 0, 1, "select release 3,4"},
        {false, 0, 2, ""},
        {false, 1, 1, "context release 3,4"},
        {false, 1, 2, ""},
        {false, 2, 1, ""},
    };
    for (const auto& c : cases)
    {
        // A fresh control for each case keeps the calls of earlier cases out of the comparison.
        Probe control;
        if (c.down)
            control.impl()->MouseDownButton(3, 4, c.button, c.clicks);
        else
            control.impl()->MouseUpButton(3, 4, c.button, c.clicks);
        const std::vector<std::string> expected =
            *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        EXPECT_EQ(control.calls, expected) << c.down << " " << c.button << " " << c.clicks;
    }
}

TEST(Control, ADoubleClickThroughTheWidgetManagerOpens)
{
    // Declared before the control, so it is destroyed after it and is still there when the control
    // leaves it.
    Zest::WidgetManager manager(nullptr);
    Probe control;
    placed(control, 10, 10, 50, 50);
    manager.AddWidget(control.impl());
    // The manager takes absolute points; (20, 30) on a control at (10, 10) reaches the hook as
    // (10, 20).
    manager.MouseDown(20, 30, 1);
    manager.MouseUp(20, 30, 1);
    // The second press carries a click count of 2 and so arrives as "open" instead of another
    // "select press"; its release produces no call.
    manager.MouseDown(20, 30, 2);
    manager.MouseUp(20, 30, 2);
    EXPECT_EQ(control.calls,
              (std::vector<std::string>{"select press 10,20", "select release 10,20", "open 10,20"}));
}

TEST(Control, AddChildMovesAChildBetweenParents)
{
    Probe first;
    Probe second;
    Probe child;
    first.add_child(&child);
    second.calls.clear();
    // The child still belongs to first. Adding it elsewhere has to detach it there without a
    // separate removal call.
    second.add_child(&child);
    EXPECT_EQ(child.parent(), &second);
    EXPECT_FALSE(first.impl()->HasWidget(child.impl()));
    EXPECT_TRUE(second.impl()->HasWidget(child.impl()));
    EXPECT_EQ(second.calls, std::vector<std::string>{"child added"});
    EXPECT_EQ(Control::control_from_widget(child.impl()), &child);
    // A widget with no Control behind it must yield null, not a wrongly cast pointer.
    Zest::Widget plain;
    EXPECT_EQ(Control::control_from_widget(&plain), nullptr);

    // The newest child of a z-order is the front-most (last in the list).
    Probe newer;
    second.add_child(&newer);
    EXPECT_EQ(second.impl()->mWidgets.back(), newer.impl());
}

TEST(Control, DestroyingControlsLeavesNoDanglingLinks)
{
    Zest::WidgetManager manager(nullptr);
    // Held by unique_ptr so that the test, and not the scope, chooses the order of destruction.
    auto parent = std::make_unique<Probe>();
    auto child = std::make_unique<Probe>(parent.get(), "");
    auto grandchild = std::make_unique<Probe>(child.get(), "");
    manager.AddWidget(parent->impl());
    const VitalityRef watch(child.get());

    // The middle of the chain goes first, so links in both directions are put to the test: its
    // parent's widget list and its own child's parent pointer.
    child.reset();
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_TRUE(parent->impl()->mWidgets.empty());
    EXPECT_EQ(grandchild->parent(), nullptr) << "a child outlives its parent without a dangling link";
    EXPECT_EQ(grandchild->impl()->mParent, nullptr);

    parent.reset();
    EXPECT_TRUE(manager.mWidgets.empty()) << "a root control leaves the manager when destroyed";
}

TEST(Control, CenterInParentUsesIntegerHalves)
{
    Probe parent;
    placed(parent, 0, 0, 101, 50);
    Probe child;
    parent.add_child(&child);
    placed(child, 0, 0, 20, 11);
    // The difference is halved and the fraction dropped: (101 - 20) / 2 = 40 and (50 - 11) / 2 =
    // 19. Halving each size first would give 25 - 5 = 20 for y.
    child.center_in_parent();
    EXPECT_EQ(child.position(), Point2<int>(40, 19));
}

TEST(Control, DrawAtDrawsTheSubtreeAtThePointAndRestoresEverything)
{
    Probe parent;
    // The position (50, 50) lies outside the 8 x 8 target used below, so anything visible shows
    // that draw_at replaced it with the point it was given.
    placed(parent, 50, 50, 4, 4);
    parent.fill = Zest::Color(255, 0, 0);
    Probe child;
    parent.add_child(&child);
    placed(child, 2, 2, 2, 2);
    child.fill = Zest::Color(0, 0, 255);
    // A subtree whose draw flag the tree removes is drawn all the same.
    parent.impl()->mWidgetFlagsMod = {0, Zest::WidgetFlag_Draw};

    Zest::MemoryImage target;
    target.Create(8, 8);
    Zest::Graphics graphics(&target);
    // A translation already in place must neither shift the drawing nor be lost afterwards.
    graphics.Translate(1, 1);
    parent.draw_at(&graphics, 3, 3);

    // Pixels are indexed as row * 8 + column. The parent covers 3 to 6 in both directions and the
    // child, at offset 2, covers 5 to 6. Were the translation of 1 added, the drawing would reach
    // pixel (7, 7), which must stay empty.
    const uint32_t* bits = target.GetBits();
    EXPECT_EQ(bits[3 * 8 + 3], 0xFFFF0000u);
    EXPECT_EQ(bits[5 * 8 + 5], 0xFF0000FFu);
    EXPECT_EQ(bits[7 * 8 + 7], 0u);
    EXPECT_EQ(bits[2 * 8 + 2], 0u);
    EXPECT_EQ(graphics.mTransX, 1.0f);
    // Drawing has to override the removed draw flag for a while, and both masks must read as
    // before once it returns.
    EXPECT_EQ(parent.impl()->mWidgetFlagsMod.remove, static_cast<uint32_t>(Zest::WidgetFlag_Draw));
    EXPECT_EQ(parent.impl()->mWidgetFlagsMod.add, 0u);

    parent.calls.clear();
    parent.hide();
    // hide() itself records "visibility changed", so the list is cleared again before drawing.
    parent.calls.clear();
    parent.draw_at(&graphics, 0, 0);
    EXPECT_TRUE(parent.calls.empty()) << "a hidden control draws nothing";
}

// A screen's root control as the screen stack would answer for it.
class ScreenRoot : public Control
{
public:
    explicit ScreenRoot(ScreenRole role) : role(role) {}
    ScreenRole screen_role() const override { return role; }
    ScreenRole role;
};

TEST(Control, TopScreenMembershipComesFromTheNearestScreenControl)
{
    ScreenRoot top(Control::ScreenRole::top);
    ScreenRoot covered(Control::ScreenRole::covered);
    Probe on_top(&top, "");
    Probe deep(&on_top, "");
    Probe on_covered(&covered, "");
    Probe loose;
    EXPECT_TRUE(Control::is_on_top_screen(&deep));
    EXPECT_TRUE(Control::is_on_top_screen(&top));
    EXPECT_FALSE(Control::is_on_top_screen(&on_covered));
    // With no screen control among its ancestors, a control counts as not being on the top screen.
    EXPECT_FALSE(Control::is_on_top_screen(&loose));

    // The nearest screen control answers, not one further up.
    top.add_child(&covered);
    // on_covered now has both roots above it; covered is nearer, so its role decides.
    EXPECT_FALSE(Control::is_on_top_screen(&on_covered));
}

TEST(Control, PropertyBindingIsOneProcessWideSwitch)
{
    EXPECT_FALSE(Control::property_binding_enabled());
    Control::set_property_binding_enabled(true);
    EXPECT_TRUE(Control::property_binding_enabled());
    // The switch is static and outlives this test, so it goes back to off for the tests that run
    // later in the process.
    Control::set_property_binding_enabled(false);
}

TEST(Tooltip, AnchorOffsetStartsAtZero)
{
    Tooltip tip;
    EXPECT_EQ(tip.anchor_offset(), math::Vector2<int>(0, 0));
    tip.set_anchor_offset({3, -2});
    EXPECT_EQ(tip.anchor_offset(), math::Vector2<int>(3, -2));
}

// Each element is a set of properties reached by its path, such as "root/panel". panel has no
// align attribute and row is marked for many instances; the tests below depend on both.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <panel position="10,20" dimensions="200,100"/>
  <row position="1,2" dimensions="30,40" multi_instances="true"/>
  <centred position="100,5" dimensions="40,10" align="center"/>
  <righted position="100,5" dimensions="40,10" align="right"/>
  <plain position="100,5" dimensions="40,10" align="left"/>
</root>
)";

// The language skin over a skin file of the test, with fresh property managers.
class SkinLayout : public testing::Test
{
protected:
    SkinLayout()
        : lang_manager(registry.create_manager(lang_property_manager_id, "")),
          common_manager(registry.create_manager(common_property_manager_id, "")), resources(nullptr)
    {
        // create_skin receives only the resources, so the registry, the files, their names and the
        // language all have to be in place before it runs.
        set_property_manager_registry(&registry);
        test::write_file(dir.path("skin.xml"), skin_xml);
        test::write_file(dir.path("texts.xml"), "<texts/>");
        test::write_file(dir.path("resource.xml"), "<ResourceManifest/>");
        test::write_file(dir.path("resource_en.xml"), "<ResourceManifest/>");
        set_resources_file_name(dir.path("resource.xml"));
        set_skin_file_name(dir.path("skin.xml").c_str());
        set_language_file_name(dir.path("texts.xml").c_str());
        set_skin_language("en");
        create_skin(resources);
    }
    ~SkinLayout() override
    {
        // The skins are released while the registry is still installed. The global pointer is then
        // cleared because the registry is a member of this fixture and is about to be destroyed.
        release_skins();
        set_resources_file_name("properties/resources.xml");
        set_property_manager_registry(nullptr);
    }

    // Edits a property of the language manager as a change at run time would. A failed ASSERT
    // leaves only this helper, so the calling test is marked as failed but runs on.
    void put(const std::string& set, const std::string& key, const std::string& value)
    {
        properties::Properties* found = lang_manager.find_properties(set);
        ASSERT_NE(found, nullptr);
        properties::Property* property = found->find(key);
        ASSERT_NE(property, nullptr);
        property->set_value(value);
    }

    test::TempDir dir;
    // Has to stay above the two manager references: members are initialised in declaration order,
    // and the references come from this registry.
    PropertyManagerRegistry registry;
    properties::PropertyManager& lang_manager;
    properties::PropertyManager& common_manager;
    Zest::ResourceManager resources;
};

TEST_F(SkinLayout, LayoutComesFromTheSkinAndFollowsPropertyEdits)
{
    Probe panel("root/panel");
    EXPECT_EQ(panel.properties_path(), "root/panel");
    EXPECT_EQ(panel.position(), Point2<int>(10, 20));
    EXPECT_EQ(panel.dimensions(), Dimensions2<int>(200, 100));
    EXPECT_FALSE(panel.is_multi_instance());

    // Edits here separate the numbers with a semicolon, the skin file with a comma; both forms are
    // read.
    put("root/panel", "position", "30; 40");
    put("root/panel", "dimensions", "-3; 7");
    // No method of the panel was called in between; the edit alone moved and resized it, with the
    // width of -3 raised to 0.
    EXPECT_EQ(panel.position(), Point2<int>(30, 40));
    EXPECT_EQ(panel.dimensions(), Dimensions2<int>(0, 7));
}

TEST_F(SkinLayout, MultiInstanceControlsBindNoProperties)
{
    Probe first("root/row");
    Probe second("root/row");
    EXPECT_TRUE(first.is_multi_instance());
    EXPECT_EQ(second.position(), Point2<int>(1, 2));
    // Both rows share this one set, so following the edit would move every instance to the same
    // place.
    put("root/row", "position", "9; 9");
    EXPECT_EQ(first.position(), Point2<int>(1, 2)) << "a multi-instance control does not follow edits";
}

TEST_F(SkinLayout, ParentConstructorLaysOutThenAdds)
{
    Probe panel("root/panel");
    Probe row(&panel, "root/row");
    EXPECT_EQ(row.parent(), &panel);
    // The panel's (10, 20) plus the row's own (1, 2) from the skin.
    EXPECT_EQ(row.absolute_position(), Point2<int>(11, 22));
}

TEST_F(SkinLayout, AlignmentMovesByTheWidth)
{
    // The skin's x of 100 is the anchor: centred gives 100 - 40 / 2 = 80, right gives 100 - 40 =
    // 60, and left stays at 100.
    const struct
    {
        const char* path;
        int x;
    } cases[] = {{"root/centred", 80}, {"root/righted", 60}, {"root/plain", 100}};
    for (const auto& c : cases)
    {
        Probe control(c.path);
        // Moved away first, which shows that alignment starts from the position in the skin and
        // not from the current one.
        control.set_position({0, 0});
        control.apply_alignment();
        EXPECT_EQ(control.position(), Point2<int>(c.x, 5)) << c.path;
    }
    Probe panel("root/panel");
    panel.set_position({0, 0});
    panel.apply_alignment();
    // The panel stays at (0, 0) and does not return to the skin's (10, 20) either.
    EXPECT_EQ(panel.position(), Point2<int>(0, 0)) << "without an align value nothing moves";
}

} // namespace
} // namespace tavok::lumo
