/*
 * Checks through a recorded list of calls that a 7 by 4 image drawn at (50, 20) lands at 50 - 3 =
 * 47 and 20 - 2 = 18, and that a null image adds no call.
 */
#include "zest/display/CursorImageDrawer.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"

#include <gtest/gtest.h>

namespace
{

TEST(CursorImageDrawer, CentresTheImageOnThePoint)
{
    RecordingImage screen{100, 100};
    Zest::Graphics g(&screen);
    Zest::Image arrow;
    arrow.mFilePath = "arrow";
    arrow.mWidth = 7;
    arrow.mHeight = 4;

    Zest::CursorImageDrawer(&arrow).Draw(&g, 50, 20);
    Zest::CursorImageDrawer(nullptr).Draw(&g, 50, 20);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"Blt arrow 47 18 (0,0,7,4) #ffffffff 0"}))
        << "half the size, rounded toward zero, left and up";
}

} // namespace
