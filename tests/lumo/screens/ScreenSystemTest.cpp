/*
 * Checks how the screen system keeps the widget manager in step with its own state: the popup slot
 * for tooltips, the root's children for pushed screens, and the top screen as controls see it.
 * Pushes and pops are followed by calculate() before the result is examined.
 */
#include "lumo/screens/ScreenSystem.h"

#include "ScreenFixture.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/screens/ScreenControl.h"
#include "tavok/screens/Screen.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavok::lumo::screen_test
{
namespace
{

TEST_F(ScreenFixture, HidingATooltipWhenNoneIsShownLeavesThePopupAlone)
{
    Control other_popup;
    widgets.SetPopupWidget(other_popup.impl());
    // With no tooltip shown this must not clear the slot, which belongs to another popup here.
    system.hide_tooltip();
    EXPECT_EQ(widgets.mPopupWidget, widget_of(other_popup));

    auto tooltip = std::make_shared<Tooltip>();
    system.show_tooltip(tooltip);
    EXPECT_EQ(widgets.mPopupWidget, widget_of(*tooltip)) << "in place of the other popup";
    EXPECT_FALSE(widgets.HasWidget(widget_of(other_popup)));
    system.hide_tooltip();
    EXPECT_EQ(widgets.mPopupWidget, nullptr);
    EXPECT_FALSE(widgets.HasWidget(widget_of(*tooltip)));
}

TEST_F(ScreenFixture, ScreensThatAreNoBasicScreensAreCarriedWithoutWidgets)
{
    screens::Screen bare(system);
    BasicScreen menu(system, "root/menu");
    system.push_screen(&menu);
    system.push_modal_screen(&bare);
    system.calculate();
    EXPECT_EQ(root_children().size(), 2u) << "the menu's overlay and control only";
    // The count stays 0 although the bare screen was pushed as a modal one.
    EXPECT_EQ(system.modal_count(), 0);
    system.pop_screen();
    system.calculate();
    EXPECT_EQ(system.top_screen(), &menu);
    EXPECT_EQ(root_children().size(), 2u);
}

TEST_F(ScreenFixture, AControlIsOnTheTopScreenOnlyWhileItsScreenIsTheTop)
{
    BasicScreen menu(system, "root/menu");
    BasicScreen dialog(system, "root/dialog");
    Control button(&menu.control(), "");
    system.push_screen(&menu);
    system.calculate();
    EXPECT_TRUE(Control::is_on_top_screen(&button));
    system.push_modal_screen(&dialog);
    system.calculate();
    // Being covered is enough: the menu is still on the stack, but its button no longer counts as
    // on top.
    EXPECT_FALSE(Control::is_on_top_screen(&button));
    EXPECT_TRUE(Control::is_on_top_screen(&dialog.control()));
}

} // namespace
} // namespace tavok::lumo::screen_test
