#include "lumo/properties/PropertyControlHolder.h"

#include "lumo/controls/Control.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/PropertyManagersFixture.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using math::Dimensions2;
using math::Point2;

// Editor instances a test installs are taken away with it.
class ControlHolders : public test::PropertyManagersTest
{
protected:
    ~ControlHolders() override { LumoVisualHoldersManager::set_instance(nullptr); }
};

// A screen's root control that says it is the top screen.
class TopScreen : public Control
{
public:
    ScreenRole screen_role() const override { return ScreenRole::top; }
};

TEST_F(ControlHolders, StoredValuesPlaceTheControlAndMissingOnesComeFromIt)
{
    Control control;
    control.set_position({100, 20});
    control.set_dimensions({40, 30});
    put(common, "root/sign", "position", "30; 40");

    PropertyControlHolder holder(&control, "root/sign", true);
    EXPECT_EQ(control.position(), Point2<int>(30, 40)) << "moved during construction";
    EXPECT_EQ(control.dimensions(), Dimensions2<int>(40, 30));
    EXPECT_EQ(text(common, "root/sign", "dimensions"), "40; 30");
    EXPECT_EQ(lang.find_properties("root/sign"), nullptr) << "the common set alone";

    // Edits reach the control at once.
    holder.set_position({5, 6});
    holder.set_dimensions({70, 80});
    EXPECT_EQ(control.position(), Point2<int>(5, 6));
    EXPECT_EQ(control.dimensions(), Dimensions2<int>(70, 80));
    EXPECT_EQ(text(common, "root/sign", "position"), "5; 6");
}

TEST_F(ControlHolders, TheLanguageFormAndASizelessControl)
{
    Control control;
    control.set_position({3, 4});
    PropertyControlHolder holder(&control, "root/balloon", false);
    EXPECT_EQ(text(lang, "root/balloon", "position"), "3; 4");
    EXPECT_EQ(text(lang, "root/balloon", "dimensions"), "50; 50");
    EXPECT_EQ(control.dimensions(), Dimensions2<int>(50, 50)) << "the editor needs something to grab";
    EXPECT_EQ(common.find_properties("root/balloon"), nullptr);
}

TEST_F(ControlHolders, TheEditorFramesTheControlWhereItIsOnTheTopScreen)
{
    LumoVisualHoldersManager editor;
    LumoVisualHoldersManager::set_instance(&editor);
    TopScreen screen;
    screen.set_position({10, 10});
    Control control(&screen, "");
    control.set_position({1, 2});
    {
        PropertyControlHolder holder(&control, "root/button", true);
        ASSERT_EQ(editor.holders().size(), 1u);
        EXPECT_EQ(holder.screen_position(), Point2<int>(11, 12));
        EXPECT_TRUE(holder.is_shown());
        control.hide();
        EXPECT_FALSE(holder.is_shown());
        Control loose;
        EXPECT_FALSE(PropertyControlHolder(&loose, "root/loose", true).is_shown());
    }
    EXPECT_TRUE(editor.holders().empty());
}

} // namespace
} // namespace tavok::lumo
