/*
 * Plays movies on a FlashWidget by calling its methods directly and reading its public state after
 * each step. A started movie ends at the next Update, which tells the listener the widget's id
 * unless the widget is paused. Drawing is checked separately, on a small picture in memory whose
 * pixels are compared by index.
 */
#include "zest/flash/FlashWidget.h"

#include "zest/flash/FlashEventListener.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <vector>

namespace Zest
{
namespace
{

struct Listener : FlashEventListener
{
    void OnFlashMovieEnded(int id) override { ended.push_back(id); }
    void OnFlashCommand(int, const std::string&, const std::string&) override {}
    std::vector<int> ended;
};

TEST(FlashWidgetTest, AMovieEndsAtTheNextUpdateSoCallersGoOn)
{
    Listener listener;
    FlashWidget widget(42, &listener);
    EXPECT_EQ(widget.mState, FlashWidget::NotPlaying);
    widget.Update();
    EXPECT_TRUE(listener.ended.empty());

    EXPECT_TRUE(widget.PlayMovie("intro.swf"));
    EXPECT_EQ(widget.mState, FlashWidget::Playing);
    widget.Update();
    // The movie has already ended here, and this update must not report it again: the listener
    // holds 42 once.
    widget.Update();
    EXPECT_EQ(widget.mState, FlashWidget::Ended);
    EXPECT_EQ(listener.ended, std::vector<int>{42});
}

TEST(FlashWidgetTest, PausesNestAndAPausedEndIsNotTold)
{
    Listener listener;
    FlashWidget widget(1, &listener);
    widget.PauseMovie();
    widget.PauseMovie();
    widget.PlayMovie("m.swf");
    // Two pauses less one resume leave a count of 1, so the movie is still paused when Update ends
    // it.
    widget.ResumeMovie();
    EXPECT_EQ(widget.mPauseCount, 1);
    widget.Update();
    EXPECT_EQ(widget.mState, FlashWidget::Ended);
    EXPECT_TRUE(listener.ended.empty());
    // Pausing and resuming leave an ended movie ended.
    widget.ResumeMovie();
    widget.PauseMovie();
    EXPECT_EQ(widget.mState, FlashWidget::Ended);
}

TEST(FlashWidgetTest, DrawsItsBackgroundColour)
{
    FlashWidget widget(1, nullptr);
    widget.Resize(0, 0, 4, 3);
    MemoryImage image;
    image.Create(6, 5);
    std::fill(image.GetBits(), image.GetBits() + 30, 0u);
    Graphics g(&image);
    widget.Draw(&g);
    EXPECT_EQ(image.GetBits()[0], 0u) << "a transparent background draws nothing";

    widget.mBackgroundColor = Color(10, 20, 30, 255);
    widget.Draw(&g);
    image.GetBits();
    // The widget covers columns 0 to 3 and rows 0 to 2 of a picture 6 wide: 2 * 6 + 3 is its last
    // pixel, 2 * 6 + 4 lies just right of it and 3 * 6 just below.
    EXPECT_EQ(image.GetBits()[0] & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(image.GetBits()[2 * 6 + 3] & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(image.GetBits()[2 * 6 + 4], 0u);
    EXPECT_EQ(image.GetBits()[3 * 6], 0u);
}

} // namespace
} // namespace Zest
