/*
 * Checks the scroll bar of a list: which thumb and arrow images it shows, where it draws them, how
 * the arrows step, and how it joins and leaves a list. In most tests the list makes its own bar
 * because ten lines overflow four rows, and the last test attaches a separate bar by hand. The
 * bar's value and the list's position move together, between 0 and the number of lines less the
 * page. Images are looked up by path below the bar's skin entry, and an incomplete set counts as
 * none.
 */
#include "lumo/widgets/ScrollBar.h"

#include "../../zest/graphics/RecordingImage.h"
#include "../text/SkinWorld.h"
#include "lumo/widgets/ListBox.h"
#include "lumo/widgets/ScrollBarButton.h"
#include "zest/graphics/Graphics.h"
#include "zest/widget/WidgetManager.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using test::SkinWorld;

// Two lists of four visible rows whose bars have the same images; only the first gives the
// thumb a size.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <sized position="0,0" dimensions="100,56">
    <scrollbar dimensions="16,56">
      <thumb dimensions="16,10"/>
    </scrollbar>
  </sized>
  <unsized position="0,0" dimensions="100,56">
    <scrollbar dimensions="16,56"/>
  </unsized>
  <partial position="0,0" dimensions="100,56">
    <scrollbar dimensions="16,56"/>
  </partial>
</root>
)";

// The fixture gives the sized and unsized lists a font and full image sets. The partial list gets
// nothing here; its test adds the few resources it needs.
class ScrollBars : public testing::Test
{
protected:
    ScrollBars() : world(skin_xml, "<root/>")
    {
        for (const std::string list : {"root/sized", "root/unsized"})
        {
            world.resources.add_font(list + "/font");
            const std::string bar = list + "/scrollbar";
            // The images are 10 pixels high for both lists, so the thumb size in the skin is the
            // difference between their bars.
            for (const char* image : {"/thumb_normal", "/thumb_active", "/thumb_selected", "/background"})
                world.resources.add_image(bar + image, 16, 10);
            for (const char* arrow : {"/buttons/up", "/buttons/down"})
                for (const char* image : {"/normal", "/active", "/selected"})
                    world.resources.add_image(bar + arrow + image, 16, 16);
        }
    }

    // A list of ten lines, so that its bar exists, at the top.
    ListBox& list_of_ten(const std::string& path)
    {
        boxes.push_back(std::make_unique<ListBox>(&manager, path));
        for (int i = 0; i < 10; ++i)
            boxes.back()->add_line(std::to_wstring(i));
        return *boxes.back();
    }
    // Gives the last part of the image's path, such as "thumb_active", or "none" when the bar has
    // no thumb image.
    static std::string thumb_name(const ScrollBar& bar)
    {
        if (!bar.current_thumb())
            return "none";
        const std::string& path = bar.current_thumb()->mFilePath;
        return path.substr(path.rfind('/') + 1);
    }

    // The boxes are declared last and so destroyed first, before the manager and the skin.
    SkinWorld world;
    Zest::WidgetManager manager{nullptr};
    std::vector<std::unique_ptr<ListBox>> boxes;
};

TEST_F(ScrollBars, TheThumbImageFollowsTheMouseOnlyWithASizedThumb)
{
    struct Case
    {
        const char* list;
        const char* over;
        const char* dragged;
    };
    // The arrows are 16-pixel squares, so the thumb at the top starts at y 16.
    const Case cases[] = {
        {"root/sized", "thumb_active", "thumb_selected"},
        {"root/unsized", "thumb_normal", "thumb_normal"},
    };
    for (const Case& c : cases)
    {
        ScrollBar& bar = *list_of_ten(c.list).scroll_bar();
        EXPECT_EQ(thumb_name(bar), "thumb_normal") << c.list;
        // Coordinates are the bar's own. The sized thumb covers y 16 up to 26, so 20 lies on it
        // and 40 lies below.
        bar.MouseMove(5, 20);
        EXPECT_EQ(thumb_name(bar), c.over) << c.list;
        bar.MouseMove(5, 40);
        EXPECT_EQ(thumb_name(bar), "thumb_normal") << c.list << ": below the thumb";
        // The press lands on the thumb and starts a drag, which shows the third image where the
        // thumb has a size.
        bar.MouseDown(5, 20, 1);
        bar.Update();
        EXPECT_EQ(thumb_name(bar), c.dragged) << c.list;
        bar.MouseUpButton(5, 20, 0, 1);
        bar.MouseLeave();
        EXPECT_EQ(thumb_name(bar), "thumb_normal") << c.list;
    }
}

TEST_F(ScrollBars, DrawsBackgroundAndThumbImages)
{
    ScrollBar& bar = *list_of_ten("root/sized").scroll_bar();
    // Ten lines less four shown make 6 the last position. The down arrow starts at 56 - 16 = 40,
    // so a thumb of 10 begins at y 30.
    bar.SetValue(6); // the end: the thumb's bottom meets the down arrow
    RecordingImage target(100, 100);
    Zest::Graphics graphics(&target);
    bar.Draw(&graphics);
    // Only the background and the thumb are expected, as the arrows are widgets of their own and
    // not part of this call.
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].rfind("Blt root/sized/scrollbar/background 0 0 ", 0), 0u) << target.calls[0];
    EXPECT_EQ(target.calls[1].rfind("Blt root/sized/scrollbar/thumb_normal 0 30 ", 0), 0u) << target.calls[1];
    EXPECT_EQ(bar.GetThumbSize(), 10);
}

TEST_F(ScrollBars, IncompleteImageSetsFallBackToTheFrameworksDrawing)
{
    // Only the first image of each set: the loading stops at the second, nothing is shown.
    world.resources.add_font("root/partial/font");
    // One thumb image and one down arrow image out of their sets, and no background.
    world.resources.add_image("root/partial/scrollbar/thumb_normal", 16, 10);
    world.resources.add_image("root/partial/scrollbar/buttons/down/normal", 16, 16);
    ScrollBar& bar = *list_of_ten("root/partial").scroll_bar();
    EXPECT_EQ(bar.current_thumb(), nullptr);
    EXPECT_EQ(static_cast<ScrollBarButton&>(*bar.mDownButton).current_image(), nullptr);
    RecordingImage target(100, 100);
    Zest::Graphics graphics(&target);
    bar.Draw(&graphics);
    // The arrow is drawn separately because the bar's own drawing does not include it.
    bar.mDownButton->Draw(&graphics);
    for (const std::string& call : target.calls)
        EXPECT_EQ(call.rfind("Blt", 0), std::string::npos) << call;
    // Without this the loop above would also pass if nothing at all had been drawn.
    EXPECT_FALSE(target.calls.empty());
}

TEST_F(ScrollBars, ArrowsStepOneLineAndStopAtTheEnds)
{
    ListBox& list = list_of_ten("root/sized");
    ScrollBar& bar = *list.scroll_bar();
    auto& down = static_cast<ScrollBarButton&>(*bar.mDownButton);
    auto& up = static_cast<ScrollBarButton&>(*bar.mUpButton);
    EXPECT_EQ(down.direction(), ScrollBarButton::kDown);
    // The down arrow takes the lowest 16 of the bar's 56 pixels.
    EXPECT_EQ(down.GetRect(), Zest::Rect(0, 40, 16, 16));
    EXPECT_EQ(down.current_image()->mFilePath, "root/sized/scrollbar/buttons/down/normal");

    down.MouseEnter();
    EXPECT_EQ(down.current_image()->mFilePath, "root/sized/scrollbar/buttons/down/active");
    // The step happens on the press itself, without waiting for a release, and moves the bar and
    // the list together.
    down.MouseDown(2, 2, 1);
    EXPECT_EQ(down.current_image()->mFilePath, "root/sized/scrollbar/buttons/down/selected");
    EXPECT_EQ(bar.mValue, 1.0);
    EXPECT_EQ(list.mPosition, 1.0);
    // Nine presses in all would lead to 9, but the value stops at 10 - 4 = 6.
    for (int i = 0; i < 8; ++i)
        down.MouseDown(2, 2, 1);
    EXPECT_EQ(bar.mValue, 6.0) << "ten lines, four shown";
    up.MouseDown(2, 2, 1);
    EXPECT_EQ(list.mPosition, 5.0);
    // From 5, eight more presses would go below zero; the value has to stop at 0.
    for (int i = 0; i < 8; ++i)
        up.MouseDown(2, 2, 1);
    EXPECT_EQ(bar.mValue, 0.0);
}

TEST_F(ScrollBars, ADetachedBarDoesNotStepAndADestroyedOneLeavesItsList)
{
    // A bar made without a list takes its size from the skin and stays at the origin until it is
    // attached.
    auto bar = std::make_shared<ScrollBar>("root/sized/scrollbar");
    EXPECT_EQ(bar->GetRect(), Zest::Rect(0, 0, 16, 56));
    // With no list there is nothing to scroll, so the step must leave the value alone.
    bar->step_forward();
    EXPECT_EQ(bar->mValue, 0.0);

    ListBox first(&manager, "root/sized");
    ListBox second(&manager, "root/unsized");
    bar->attach(&first);
    // A bar belongs to one list at a time, so attaching it to the second has to take it out of the
    // first, both as its scroll bar and as a child widget.
    bar->attach(&second);
    EXPECT_EQ(first.mScrollbar, nullptr);
    EXPECT_TRUE(first.mWidgets.empty());
    EXPECT_EQ(second.mScrollbar, bar.get());
    // Attaching moves the bar to the list's right edge, 100 - 16 = 84.
    EXPECT_EQ(bar->GetRect(), Zest::Rect(84, 0, 16, 56));

    // The list lives on after its bar, so the bar's end must clear the list's pointer and child
    // entry, or the list would go on using a destroyed widget.
    bar.reset();
    EXPECT_EQ(second.mScrollbar, nullptr);
    EXPECT_TRUE(second.mWidgets.empty());
}

} // namespace
} // namespace tavok::lumo
