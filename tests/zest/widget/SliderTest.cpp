/*
 * Checks a horizontal slider whose value from 0 to 1 sets how far its thumb has travelled.
 * Presses, drags and releases come through the manager in screen coordinates, 100 more than the
 * slider's own in x and y. The tests look at the value and at when the listener is told: not for a
 * press or for SetValue, but for each drag that changes the value and for the release. The last
 * test compares the drawn pieces of track and thumb.
 */
#include "zest/widget/Slider.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"
#include "zest/widget/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using control_test::Events;

// A horizontal slider of id 4 at (100, 100), 200 x 20, with a 20 x 10 thumb: the thumb travels
// 180 pixels.
class SliderTest : public control_test::ManagerFixture
{
protected:
    SliderTest()
    {
        // The path is what the recording image writes for a drawn picture, as in "Blt thumb", and
        // the sizes are set by hand.
        thumb.mFilePath = "thumb";
        thumb.mWidth = 20;
        thumb.mHeight = 10;
        track.mFilePath = "track";
        track.mWidth = 30;
        track.mHeight = 8;
        Place(slider, 100, 100, 200, 20);
    }
    ~SliderTest() override { Detach(); }

    Zest::Image track, thumb;
    Zest::Slider slider{&track, &thumb, 4, &recorder};
};

TEST_F(SliderTest, APressOnTheTrackMovesTheThumbAndTheReleaseReportsIt)
{
    manager.MouseMove(250, 110);
    // A press on the track takes the value from the full width, 150 / 200 = 0.75, while the thumb
    // is placed by its travel, 0.75 * 180 = 135.
    manager.MouseDown(250, 110, 1);
    EXPECT_DOUBLE_EQ(slider.mVal, 0.75);
    EXPECT_FALSE(slider.mDragging);
    EXPECT_TRUE(recorder.events.empty()) << "no report while pressed";
    EXPECT_EQ(slider.ThumbX(), 135);
    manager.MouseUp(250, 110, 1);
    EXPECT_EQ(recorder.Take(), (Events{"slider 4 0.75"}));
}

TEST_F(SliderTest, DraggingTheThumbClampsAndReportsEachChangeOnce)
{
    slider.SetValue(0.5); // thumb at 90 to 110
    EXPECT_TRUE(recorder.events.empty()) << "SetValue reports nothing";
    manager.MouseMove(205, 110);
    EXPECT_EQ(host.LastCursor(), Zest::WidgetCursor_Dragging) << "over the thumb";
    // Local x 105 less the thumb's 90 gives 15, the grip that later drags subtract so that the
    // thumb does not jump to the mouse.
    manager.MouseDown(205, 110, 1);
    EXPECT_TRUE(slider.mDragging);
    EXPECT_EQ(slider.mRelX, 15);
    manager.MouseDrag(241, 110); // 141 - 15 = 126 of 180
    manager.MouseDrag(500, 110);
    manager.MouseDrag(600, 110); // still 1: no report
    manager.MouseDrag(-50, 110);
    // The release reports the value once more although it has not changed, hence the second
    // "slider 4 0".
    manager.MouseUp(-50, 110, 1);
    EXPECT_EQ(recorder.Take(), (Events{"slider 4 0.7", "slider 4 1", "slider 4 0", "slider 4 0"}));
    EXPECT_FALSE(slider.mDragging);
    EXPECT_EQ(host.LastCursor(), Zest::WidgetCursor_Arrow);
}

TEST_F(SliderTest, TrackCapsMiddleTilesAndThumbAreDrawn)
{
    // The 30-pixel track picture is used in thirds of 10. It is centred at (20 - 8) / 2 = 6 and
    // the thumb at (20 - 10) / 2 = 5. At value 1 the thumb's left edge is 50 - 20 = 30.
    slider.Resize(0, 0, 50, 20);
    slider.SetValue(1);
    RecordingImage screen(800, 600);
    Zest::Graphics g(&screen);
    slider.Draw(&g);
    // Caps of 10 at each end, (50 - 10 - 1) / 10 = 3 middle tiles clipped to (10, 6, 30, 8).
    EXPECT_EQ(screen.calls, (std::vector<std::string>{
                                "Blt track 0 6 (0,0,10,8) #ffffffff 0",
                                "Blt track 10 6 (10,0,10,8) #ffffffff 0",
                                "Blt track 20 6 (10,0,10,8) #ffffffff 0",
                                "Blt track 30 6 (10,0,10,8) #ffffffff 0",
                                "Blt track 40 6 (20,0,10,8) #ffffffff 0",
                                "Blt thumb 30 5 (0,0,20,10) #ffffffff 0",
                            }));
}

} // namespace
