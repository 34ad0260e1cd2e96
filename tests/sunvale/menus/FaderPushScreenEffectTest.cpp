/*
 * Checks the timing and the drawn pixels of an effect that fades a screen in over a darkened one.
 * A small screen of one colour owns the effect, and the tests call its start, draw, update and end
 * directly, without a screen stack. Progress needs a draw before each update; an update alone
 * leaves it as it was. The pixel test draws the effect over a white frame and compares single
 * points inside and outside the picture.
 */
#include "sunvale/menus/FaderPushScreenEffect.h"

#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/menus/MenuAppFixture.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace
{

using namespace menu_app_test;
using tavok::sunvale::FaderPushScreenEffect;

// A 200 x 100 screen showing one colour, faded in over a quarter second.
class FadedScreen : public tavok::lumo::BasicScreen
{
public:
    // The effect is built last, from the finished base screen. The picture member keeps the image
    // alive, because the control is handed only a bare pointer.
    FadedScreen(tavok::sunvale::App& app, std::shared_ptr<Zest::MemoryImage> picture)
        : BasicScreen(app.screen_system(), ""), picture_(std::move(picture)), fader(*this, app, 0.25f)
    {
        control().set_dimensions({200, 100});
        control().set_background(picture_.get());
    }
    tavok::lumo::ScreenEffect* show_effect() override { return &fader; }

private:
    std::shared_ptr<Zest::MemoryImage> picture_;

public:
    FaderPushScreenEffect fader;
};

class FaderTest : public MenuAppFixture
{
protected:
    // On 800 x 600 a centred 200 x 100 picture starts at x (800 - 200) / 2 = 300 and y (600 - 100)
    // / 2 = 250, which the pixel test relies on.
    FaderTest() : MenuAppFixture("fader") { tavok::lumo::set_screen_size(800, 600); }
    // The size is global and would otherwise stay set for the tests that follow.
    ~FaderTest() override { tavok::lumo::set_screen_size(0, 0); }

    // The effect drawn over a white screen; the pixel at a point.
    uint32_t drawn_at(FaderPushScreenEffect& effect, int x, int y)
    {
        Zest::MemoryImage frame;
        frame.Create(800, 600);
        std::fill(frame.GetBits(), frame.GetBits() + 800 * 600, argb(255, 255, 255, 255));
        Zest::Graphics graphics(&frame);
        effect.draw(&graphics);
        // Pixels lie row by row, so (300, 250) is at index 250 * 800 + 300 = 200300.
        return frame.GetBits()[size_t(y) * 800 + x];
    }
};

TEST_F(FaderTest, AQuarterSecondTakesEightDrawnStepsOfThirtyTwoMilliseconds)
{
    // The expected count rests on this period: 0.25 s / 0.032 s = 7.8125, so the eighth step is
    // the one that reaches the end.
    ASSERT_EQ(app->calculation_period(), 32u);
    FadedScreen screen(*app, plain_image(200, 100, argb(255, 200, 40, 40)));
    FaderPushScreenEffect& fader = screen.fader;
    fader.start();
    Zest::MemoryImage frame;
    frame.Create(800, 600);
    Zest::Graphics graphics(&frame);

    EXPECT_TRUE(fader.update());
    EXPECT_EQ(fader.progress(), 0.0f) << "nothing passes before the first drawn frame";
    std::vector<bool> running;
    for (int step = 0; step < 8; ++step)
    {
        // The draw is what allows the next update to advance by one period.
        fader.draw(&graphics);
        running.push_back(fader.update());
        // The progress goes 0.128, 0.256 and so on to 0.896 after seven steps; the eighth would
        // give 1.024 and is capped at 1.
        EXPECT_NEAR(fader.progress(), std::min((step + 1) * 0.032f / 0.25f, 1.0f), 1e-5f) << step;
        // A second update before the next frame changes nothing.
        EXPECT_EQ(fader.update(), running.back());
        EXPECT_NEAR(fader.progress(), std::min((step + 1) * 0.032f / 0.25f, 1.0f), 1e-5f) << step;
    }
    // The update that reaches full progress already returns false; the seven before it return
    // true.
    EXPECT_EQ(running, (std::vector<bool>{true, true, true, true, true, true, true, false}));
    fader.start();
    EXPECT_EQ(fader.progress(), 0.0f) << "a new start begins again";
}

TEST_F(FaderTest, TheScreenBelowDarkensByTheDimAndThePictureFadesInAtTheCentre)
{
    const uint32_t red = argb(255, 200, 40, 40);
    struct Case
    {
        float dim;
        int updates;
        // Outside the picture only the black dim shows: alpha 131 leaves 255 - 131 = 124 of the
        // white.
        uint32_t corner;
        // Inside, the picture is blended over the dimmed 124: for red 200 * 131 / 255 + 124 * 124
        // / 255 is about 163, and for green and blue, from 40, about 81.
        uint32_t centre;
    };
    // After 4 updates the progress is 0.512: alpha 131 of black over white, then of the picture over that.
    const Case cases[] = {
        {0.0f, 0, argb(255, 255, 255, 255), argb(255, 255, 255, 255)},
        {1.0f, 4, argb(255, 124, 124, 124), argb(255, 163, 81, 81)},
        {0.0f, 8, argb(255, 255, 255, 255), red},
        {1.0f, 8, argb(255, 0, 0, 0), red},
    };
    for (const Case& c : cases)
    {
        FadedScreen screen(*app, plain_image(200, 100, red));
        screen.set_dim_alpha(c.dim);
        screen.fader.start();
        for (int i = 0; i < c.updates; ++i)
        {
            Zest::MemoryImage scratch;
            // What is drawn here is thrown away; the draw is needed only so that the update after
            // it counts, and one pixel is enough.
            scratch.Create(1, 1);
            Zest::Graphics graphics(&scratch);
            screen.fader.draw(&graphics);
            screen.fader.update();
        }
        // The point (5, 5) lies far from the picture, so it shows the dim alone. The comparison
        // leaves room for rounding in the blend.
        EXPECT_TRUE(near_colour(drawn_at(screen.fader, 5, 5), c.corner)) << c.dim << " " << c.updates;
        // The picture spans 300..499 by 250..349.
        EXPECT_TRUE(near_colour(drawn_at(screen.fader, 300, 250), c.centre)) << c.dim << " " << c.updates;
        EXPECT_TRUE(near_colour(drawn_at(screen.fader, 499, 349), c.centre)) << c.dim << " " << c.updates;
        EXPECT_TRUE(near_colour(drawn_at(screen.fader, 299, 250), c.corner)) << "left of the picture";
        screen.fader.end();
    }
}

} // namespace
