/*
 * Checks the geometry of the game's scroll bar and its use inside a list box. Size and thumb
 * height come from skin properties under the bar's path, and the tests change them on a living bar
 * to see it follow. Thumb size and position are compared with values worked out from track, page
 * and range. The last test lets a list create and drop its own bar as lines come and go.
 */
#include "sunvale/controls/ScrollBarControl.h"

#include "../../lumo/text/SkinWorld.h"
#include "sunvale/controls/ListBoxControl.h"
#include "zest/widget/ScrollbuttonWidget.h"
#include "zest/widget/WidgetManager.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using lumo::test::SkinWorld;

// The 16 x 56 given here differs from the 18 x 120 set as properties, so the size checks show
// which source wins.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <profiles position="0,0" dimensions="100,56">
    <scrollbar dimensions="16,56"/>
  </profiles>
</root>
)";

const std::string bar_path = "root/profiles/scrollbar";

class GameScrollBars : public testing::Test
{
protected:
    GameScrollBars() : world(skin_xml, "<root/>")
    {
        world.resources.add_font("root/profiles/font");
        SkinWorld::put(world.lang_manager, bar_path, "width", "18");
        SkinWorld::put(world.lang_manager, bar_path, "height", "120");
    }

    SkinWorld world;
};

TEST_F(GameScrollBars, SizeAndThumbFollowTheirProperties)
{
    SkinWorld::put(world.lang_manager, bar_path, "thumb_height", "30");
    ScrollBarControl bar(bar_path);
    EXPECT_EQ(bar.mWidth, 18);
    EXPECT_EQ(bar.mHeight, 120);
    // Pages of 2, 20 and 90 out of 100 would give very different proportional thumbs; a set
    // thumb_height overrides them all.
    for (const double page : {2.0, 20.0, 90.0})
    {
        bar.SetMaxValue(100);
        bar.SetPageSize(page);
        EXPECT_EQ(bar.GetThumbSize(), 30) << "page " << page;
    }

    // A height of -1 turns the fixed thumb off. The page is still 90 from the loop, so the size is
    // 104 x 0.9 = 93.6, rounded to 94.
    SkinWorld::put(world.lang_manager, bar_path, "thumb_height", "-1");
    SkinWorld::put(world.lang_manager, bar_path, "height", "140");
    EXPECT_EQ(bar.mHeight, 140);
    bar.mUpButton->Resize(0, 0, 18, 18);
    EXPECT_EQ(bar.GetThumbSize(), static_cast<int>((140 - 36) * 90 / 100.0 + 0.5)) << "proportional again";
}

TEST_F(GameScrollBars, TheThumbStartsBelowTheUpArrowsHeight)
{
    SkinWorld::put(world.lang_manager, bar_path, "thumb_height", "30");
    ScrollBarControl bar(bar_path);
    // An arrow taller than wide: the track is measured by its width, the thumb placed by its height.
    bar.mUpButton->Resize(0, 0, 18, 25);
    // The track is 84 and the thumb 30, leaving 54 pixels of travel. Value 80 is the end of the
    // range 100 - 20, so the thumb sits at 54 + 25 = 79; value 40 is halfway and gives 27 + 25 =
    // 52.
    const int track = 120 - 2 * 18;
    struct Case
    {
        double maximum;
        double page;
        double value;
        int expected;
    };
    const Case cases[] = {
        {100, 20, 0, 25},
        {100, 20, 80, track - 30 + 25},
        {100, 20, 40, static_cast<int>((track - 30) * 0.5 + 0.5) + 25},
        {10, 20, 5, 25}, // nothing to scroll
        {20, 20, 0, 25}, // a full page: nothing to scroll either
    };
    for (const Case& c : cases)
    {
        bar.SetMaxValue(c.maximum);
        bar.SetPageSize(c.page);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetThumbPosition(), c.expected) << c.maximum << " " << c.page << " " << c.value;
    }
}

TEST_F(GameScrollBars, TheListBoxControlScrollsWithTheGamesBar)
{
    Zest::WidgetManager manager(nullptr);
    ListBoxControl list(&manager, "root/profiles");
    for (int i = 0; i < 5; ++i)
        list.add_line(L"p" + std::to_wstring(i));
    // The cast proves that the list made the game's bar and not the framework's plain one.
    auto* bar = dynamic_cast<ScrollBarControl*>(list.scroll_bar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->mWidth, 18) << "from the properties of the list's path + /scrollbar";
    EXPECT_EQ(list.mScrollbar, bar);
    // Moving the bar has to reach the list as a new scroll position.
    bar->SetValue(1);
    EXPECT_EQ(list.mPosition, 1.0);
    // Four lines need no bar, so the list gives it up. The pointer taken above is not used after
    // this.
    list.remove_line(4);
    EXPECT_EQ(list.scroll_bar(), nullptr);
}

} // namespace
} // namespace tavok::sunvale
