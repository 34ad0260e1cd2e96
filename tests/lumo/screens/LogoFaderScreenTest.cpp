/*
 * Checks the screen that plays queued logos one after another, each through a fade-in, a hold and
 * a fade-out (phases 1, 2 and 3, with 0 once the queue has run out), and then calls its finished
 * listener. Time moves by 0.032 s a step and stands still without drawn frames, so step() follows
 * each calculation with a draw unless told otherwise. Skipping, an empty queue and movies that
 * cannot play lead to the same listener.
 */
#include "lumo/screens/LogoFaderScreen.h"

#include "ScreenFixture.h"
#include "lumo/screens/FlashLogoFaderObject.h"
#include "lumo/screens/ImageLogoFaderObject.h"
#include "platform/window/MessageIds.h"

#include <gtest/gtest.h>
#include <vector>

namespace tavok::lumo::screen_test
{
namespace
{

using namespace platform::msg;

std::shared_ptr<Zest::Image> white_logo()
{
    std::vector<uint32_t> bits(size_t(40) * 30, argb(255, 255, 255, 255));
    auto image = std::make_shared<Zest::MemoryImage>();
    image->SetBits(bits.data(), 40, 30);
    return image;
}

// Records the opacity of every draw.
class RecordingLogo : public LogoFaderObject
{
public:
    void draw(Zest::Graphics*, float opacity) override { opacities.push_back(opacity); }
    std::vector<float> opacities;
};

class LogoScreens : public ScreenFixture
{
protected:
    LogoScreens() : screen(system)
    {
        frame.Create(800, 600);
        screen.set_finished_listener([this] { ++finished; });
    }

    // This calculation adds nothing to the fade: the first step() after it draws opacity 0.032 /
    // 2.0 = 0.016. With an empty queue it already calls the listener.
    void start()
    {
        system.push_screen(&screen);
        system.calculate();
    }

    // One fixed step, then a frame; the pixel drawn at the centre, grey.
    int step(bool draw = true)
    {
        system.calculate();
        if (!draw)
            return -1;
        frame.ClearBits();
        Zest::Graphics graphics(&frame);
        screen.control().draw_at(&graphics, 0, 0);
        // The lowest byte is blue, which equals the grey level because a white logo over black has
        // equal channels.
        return int(frame.GetBits()[300 * 800 + 400] & 0xFF);
    }

    // Steps until finished first runs; -1 when it does not within the limit.
    int steps_to_finish(int limit = 2000)
    {
        for (int n = 1; n <= limit; ++n)
        {
            step();
            if (finished)
                return n;
        }
        return -1;
    }

    LogoFaderScreen screen;
    Zest::MemoryImage frame;
    int finished = 0;
};

TEST_F(LogoScreens, EachPhaseLastsSixtyThreeDrawnStepsAndTheNextLogoFollowsStraightAway)
{
    screen.add_image_logo(white_logo());
    screen.add_image_logo(white_logo());
    start();
    std::vector<int> phase_lengths(4, 0);
    std::vector<int> order;
    // Two logos of 3 * 63 = 189 steps each; the bound also ends the loop if finished never comes.
    for (int n = 0; n < 2 * 189 && !finished; ++n)
    {
        step();
        if (order.empty() || order.back() != screen.phase())
            order.push_back(screen.phase());
        // The phase is read after the draw, so the step that leaves a phase counts for the next
        // one: the first fade-in gets 62 steps, and the very last step falls to phase 0.
        ++phase_lengths[size_t(screen.phase())];
    }
    EXPECT_EQ(finished, 1) << "finished follows the last fade-out";
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3, 0}));
    // A phase is left in the draw of its 63rd step (2.0 / 0.032 = 62.5).
    EXPECT_EQ(phase_lengths, (std::vector<int>{1, 2 * 63 - 1, 2 * 63, 2 * 63}));
    EXPECT_EQ(screen.logo_count(), 0);

    step();
    step();
    EXPECT_EQ(finished, 3) << "and again on every step while the screen stays";
}

TEST_F(LogoScreens, TheLogoFadesInStaysAndFadesOut)
{
    auto logo = std::make_shared<RecordingLogo>();
    screen.add_logo(logo);
    start();
    std::vector<float> seen;
    for (int n = 1; n <= 189; ++n)
    {
        step();
        // Steps 1, 32 and 62 lie in the fade-in and 100 in the hold. Steps 158 and 188 are the
        // 32nd and 62nd of the fade-out, which follows 2 * 63 = 126 steps: 1 - 32 * 0.016 = 0.488.
        if (n == 1 || n == 32 || n == 62 || n == 100 || n == 158 || n == 188)
            seen.push_back(logo->opacities.back());
    }
    const std::vector<float> expected = {0.016f, 0.512f, 0.992f, 1.0f, 0.488f, 0.008f};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-4f) << i;
}

TEST_F(LogoScreens, WithoutDrawnFramesTimeStands)
{
    auto logo = std::make_shared<RecordingLogo>();
    screen.add_logo(logo);
    start();
    step();
    step();
    // If counted, these 100 steps would add 3.2 s and carry the logo out of its 2 s fade-in.
    for (int n = 0; n < 100; ++n)
        step(false);
    EXPECT_EQ(screen.phase(), 1);
    step();
    EXPECT_NEAR(logo->opacities.back(), 0.048f, 1e-4f) << "one step further than before the stall";
}

TEST_F(LogoScreens, AnImageLogoCoversTheWholeScreen)
{
    ImageLogoFaderObject logo(white_logo());
    frame.ClearBits();
    Zest::Graphics graphics(&frame);
    // A logo that followed this translation would leave (0, 0) clear, and one drawn at its own 40
    // x 30 would miss the other two points.
    graphics.Translate(100, 100);
    logo.draw(&graphics, 1.0f);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{799, 599}, std::pair{400, 300}})
        EXPECT_TRUE(near_colour(frame.GetBits()[size_t(y) * 800 + x], argb(255, 255, 255, 255)))
            << x << "," << y;
}

TEST_F(LogoScreens, AClickOrKeySkipsEveryLogoUnlessSkippingIsOff)
{
    for (bool skippable : {true, false})
        for (bool by_click : {true, false})
        {
            LogoFaderScreen logos(system);
            int done = 0;
            logos.set_finished_listener([&] { ++done; });
            logos.set_skippable(skippable);
            logos.add_image_logo(white_logo());
            logos.add_image_logo(white_logo());
            system.push_screen(&logos);
            system.calculate();
            if (by_click)
            {
                system.input(WM_MOUSEMOVE, 0, 300 << 16 | 400);
                system.input(WM_LBUTTONDOWN, MK_LBUTTON, 300 << 16 | 400);
            }
            else
                system.input(WM_KEYDOWN, 'A', 1);
            // No calculation runs between the input and this check, so a skip has to empty the
            // queue and call the listener while the input is handled.
            EXPECT_EQ(done, skippable ? 1 : 0) << skippable << by_click;
            EXPECT_EQ(logos.logo_count(), skippable ? 0 : 2) << skippable << by_click;
            system.pop_screen();
            system.calculate();
        }
}

TEST_F(LogoScreens, AnEmptyQueueOrAMovieThatCannotPlayFinishesAtTheFirstStep)
{
    // start() calculates once and step(false) once more; the listener runs both times though
    // nothing has been drawn.
    start();
    EXPECT_EQ(finished, 1);
    step(false);
    EXPECT_EQ(finished, 2);

    LogoFaderScreen movie_only(system);
    int done = 0;
    movie_only.set_finished_listener([&] { ++done; });
    movie_only.add_logo(std::make_shared<FlashLogoFaderObject>("data/logo/intro.swf"));
    system.pop_screen();
    system.push_screen(&movie_only);
    system.calculate();
    EXPECT_EQ(done, 1);
}

TEST_F(LogoScreens, AMovieThatCannotPlayIsPassedOverToTheNextLogo)
{
    screen.add_logo(std::make_shared<FlashLogoFaderObject>("data/logo/intro.swf"));
    screen.add_image_logo(white_logo());
    start();
    // Just the 3 * 63 steps of the image: passing over the movie takes no step of its own.
    EXPECT_EQ(steps_to_finish(), 189);
}

TEST_F(LogoScreens, ABackgroundColourSetLaterReplacesTheBlack)
{
    start();
    EXPECT_EQ(step(), 0);
    screen.set_background_color(Zest::Color(10, 20, 30));
    step();
    EXPECT_TRUE(near_colour(frame.GetBits()[0], argb(255, 10, 20, 30)));
}

} // namespace
} // namespace tavok::lumo::screen_test
