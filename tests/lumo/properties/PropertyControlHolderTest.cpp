/*
 * Ties stored position and dimension texts to live controls and spots, and checks which holders
 * the editor sees. A test typically builds a Control or BasicSpot, may seed a manager through put,
 * constructs a holder and then compares both sides: the geometry of the object and the text in the
 * manager. Holders find their manager through the registry that the fixture installs, so the
 * fixture has to exist before any of them. Where registration matters, the editor must be
 * installed before the holder is built.
 */
#include "lumo/properties/PropertyControlHolder.h"

#include "lumo/controls/Control.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/ControlPropertyHolder.h"
#include "lumo/properties/PropertyManagersFixture.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/spots/BasicSpot.h"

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
    // Runs before the base destructor, so the editor is uninstalled while the property registry is
    // still in place.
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
    // Only the position is stored, so the two values travel in opposite directions: 30; 40
    // replaces the control's 100, 20, while the missing dimensions are written out from the
    // control as 40; 30.
    put(common, "root/sign", "position", "30; 40");

    // The last argument picks the manager: true stores in the common one, false in the language
    // one.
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
    // The control was given no size, so 50; 50 is both stored and applied to it, while its
    // position 3, 4 is stored as it is.
    PropertyControlHolder holder(&control, "root/balloon", false);
    EXPECT_EQ(text(lang, "root/balloon", "position"), "3; 4");
    EXPECT_EQ(text(lang, "root/balloon", "dimensions"), "50; 50");
    EXPECT_EQ(control.dimensions(), Dimensions2<int>(50, 50)) << "the editor needs something to grab";
    EXPECT_EQ(common.find_properties("root/balloon"), nullptr);
}

TEST_F(ControlHolders, TheEditorFramesTheControlWhereItIsOnTheTopScreen)
{
    LumoVisualHoldersManager editor;
    // Registration happens in the holder's constructor, so this has to come first.
    LumoVisualHoldersManager::set_instance(&editor);
    TopScreen screen;
    screen.set_position({10, 10});
    Control control(&screen, "");
    control.set_position({1, 2});
    {
        PropertyControlHolder holder(&control, "root/button", true);
        ASSERT_EQ(editor.holders().size(), 1u);
        // The parent's position is added to the control's: 10 + 1 and 10 + 2.
        EXPECT_EQ(holder.screen_position(), Point2<int>(11, 12));
        EXPECT_TRUE(holder.is_shown());
        control.hide();
        EXPECT_FALSE(holder.is_shown());
        // Without a parent there is no top screen above the control, so its holder is not shown.
        Control loose;
        EXPECT_FALSE(PropertyControlHolder(&loose, "root/loose", true).is_shown());
    }
    // Destroying a holder takes it off the list, which works here because the editor is declared
    // outside the block and outlives it.
    EXPECT_TRUE(editor.holders().empty());
}

// Differs from a plain Control only in its answer to is_image_based, which decides whether a
// ControlPropertyHolder is shown.
class Picture : public Control
{
public:
    using Control::Control;
    bool is_image_based() const override { return true; }
};

TEST_F(ControlHolders, AControlHolderReadsTheStoredPositionButTheControlsRealSize)
{
    TopScreen screen;
    screen.set_position({100, 0});
    Picture picture(&screen, "");
    picture.set_dimensions({40, 30});
    // Built before the texts are stored, so the 7, 8 read below shows that position() asks the
    // manager at the time of the call.
    ControlPropertyHolder holder(picture, "root/picture", common_property_manager_id);
    put(common, "root/picture", "position", "7; 8");
    put(common, "root/picture", "dimensions", "500; 500");
    EXPECT_EQ(holder.position(), Point2<int>(7, 8));
    EXPECT_EQ(holder.dimensions(), Dimensions2<int>(40, 30));
    // Comes from the control, not from the stored 7; 8: the screen is at 100, 0 and the picture
    // was never moved.
    EXPECT_EQ(holder.screen_position(), Point2<int>(100, 0));
    EXPECT_EQ(lang.find_properties("root/picture"), nullptr) << "the named manager";

    holder.set_dimensions({60, 70});
    EXPECT_EQ(text(common, "root/picture", "dimensions"), "60; 70");
}

TEST_F(ControlHolders, OnlyImageBasedControlsOfTheTopScreenArePicked)
{
    TopScreen screen;
    Picture picture(&screen, "");
    Control plain(&screen, "");
    // Both controls sit on the same top screen, so being image based is the only difference
    // between the two results.
    ControlPropertyHolder picture_holder(picture, "root/picture");
    ControlPropertyHolder plain_holder(plain, "root/plain");
    EXPECT_TRUE(picture_holder.is_shown());
    EXPECT_FALSE(plain_holder.is_shown()) << "not image based";
    picture.hide();
    EXPECT_FALSE(picture_holder.is_shown());
}

TEST_F(ControlHolders, SpotHolderFormsAndTheirStartingValues)
{
    BasicSpot spot;
    spot.set_position({20, 30});
    spot.set_dimensions({5, 6});
    {
        // With this form the spot's own 20, 30 and 5, 6 are lost: nothing is stored, so the
        // defaults are written and applied to the spot.
        PropertySpotHolder holder(spot, nullptr, "root/plain", false, true);
        EXPECT_EQ(spot.position(), Point2<int>(0, 0))
            << "a set without a position places the spot at the origin";
        EXPECT_EQ(spot.dimensions(), Dimensions2<int>(50, 50));
        EXPECT_EQ(text(common, "root/plain", "position"), "0; 0");
    }
    // The holder above moved and resized the spot, so the starting values are set again for the
    // next form.
    spot.set_position({20, 30});
    spot.set_dimensions({5, 6});
    {
        PropertySpotHolder holder(spot, nullptr, "root/kept", false, lang_property_manager_id);
        EXPECT_EQ(spot.position(), Point2<int>(20, 30))
            << "the named-manager form keeps the spot where it is";
        EXPECT_EQ(text(lang, "root/kept", "dimensions"), "5; 6");
    }
    {
        // Each side is corrected by itself: width 0 becomes 50 and height 9 stays.
        PropertySpotHolder holder(spot, nullptr, "root/given", {3, 4}, {0, 9}, false,
                                  common_property_manager_id);
        EXPECT_EQ(spot.position(), Point2<int>(3, 4));
        EXPECT_EQ(spot.dimensions(), Dimensions2<int>(50, 9)) << "a side below 1 becomes 50";
    }
}

TEST_F(ControlHolders, APositionOnlySpotHolderNeverResizesTheSpot)
{
    BasicSpot spot;
    spot.set_dimensions({5, 6});
    put(common, "root/mark", "position", "11; 12");
    // The first flag makes the holder position-only: size edits still reach the manager as 80; 90,
    // but the spot stays 5 by 6.
    PropertySpotHolder holder(spot, nullptr, "root/mark", true, true);
    EXPECT_EQ(spot.position(), Point2<int>(11, 12));
    holder.set_dimensions({80, 90});
    EXPECT_EQ(text(common, "root/mark", "dimensions"), "80; 90");
    EXPECT_EQ(spot.dimensions(), Dimensions2<int>(5, 6));
    holder.set_position({1, 2});
    EXPECT_EQ(spot.position(), Point2<int>(1, 2));
}

TEST_F(ControlHolders, AHolderBuiltBeforeTheOverlayIsNeverRegistered)
{
    BasicSpot spot;
    Picture picture;
    // These two are built with no editor installed, and installing one later does not pick them
    // up: its list holds late alone.
    PropertySpotHolder early_spot(spot, nullptr, "root/early_spot", false, true);
    ControlPropertyHolder early_control(picture, "root/early_control");
    LumoVisualHoldersManager overlay;
    LumoVisualHoldersManager::set_instance(&overlay);
    {
        PropertySpotHolder late(spot, nullptr, "root/late", false, true);
        EXPECT_EQ(overlay.holders(), (std::vector<RectanglePropertyHolderBase*>{&late}));
    }
    EXPECT_TRUE(overlay.holders().empty());
    // Locals are destroyed in reverse order, so the overlay goes before the two early holders.
    // Uninstalling it here keeps the instance pointer from naming a destroyed object while they
    // are torn down.
    LumoVisualHoldersManager::set_instance(nullptr);
}

} // namespace
} // namespace tavok::lumo
