/*
 * Renders a 200 x 100 dialog into an image in memory, once with its control visible and once
 * hidden, and checks that hiding affects neither the picture nor the flag afterwards.
 */
#include "lumo/screens/ScreenImage.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

namespace tavok::lumo::screen_test
{
namespace
{

using ScreenImageTest = ScreenFixture;

TEST_F(ScreenImageTest, DrawsTheControlTreeAtTheOriginAndKeepsItsVisibility)
{
    for (bool visible : {true, false})
    {
        SCOPED_TRACE(visible);
        BasicScreen dialog(system, "root/dialog");
        dialog.control().set_visible(visible);
        const std::unique_ptr<Zest::MemoryImage> image = create_screen_image(dialog);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 200);
        EXPECT_EQ(image->GetHeight(), 100);
        // The 100 x 50 picture stretched over the whole control.
        const uint32_t yellow = argb(255, 240, 200, 40);
        EXPECT_TRUE(near_colour(image->GetBits()[0], yellow));
        // Index 200 * 100 - 1 is the bottom-right pixel, so the two checks cover opposite corners.
        EXPECT_TRUE(near_colour(image->GetBits()[200 * 100 - 1], yellow));
        EXPECT_EQ(dialog.control().is_visible(), visible);
    }
}

} // namespace
} // namespace tavok::lumo::screen_test
