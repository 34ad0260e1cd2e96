/*
 * Drives the loading screen in fixed steps over small data files and compares what it shows with
 * what its worker has loaded. A screen test first builds its data with make_world, which also
 * makes the session, then pushes the screen and steps until a condition holds. Drawing is part of
 * a step, so positions and pixels are read after one. The last three tests use LoadingWork and
 * split_pest_kinds alone, without an application.
 */
#include "LoadingFixture.h"
#include "lumo/screens/InactiveScreenImage.h"
#include "sunvale/menus/LS.h"
#include "sunvale/menus/LoadingWork.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace
{

using namespace menu_app_test;
using namespace tavok::sunvale;

const char* const three_images = "<Image id=\"a\" path=\"common/a\"/><Image id=\"b\" path=\"common/b\"/>"
                                 "<Image id=\"c\" path=\"common/c\"/>";

class LoadingScreenTest : public LoadingFixture
{
protected:
    // Asks the holder afresh at each call, because a step may release the screen: the result can
    // be null and is not kept across steps.
    LS* loading() const { return loading_screen_holder().get(); }

    // Steps until the main menu is on top; the shown progress of every step before.
    std::vector<float> run_to_main_menu()
    {
        std::vector<float> shown;
        // The default budget of 400 counted steps leaves room above the 250 the bar needs; steps
        // during which the worker still runs are not counted.
        const bool reached = step_until(
            [&]
            {
                // Looked at before the loading screen, which can still be held when the menu is
                // already on top. The null test matters too: with an empty stack and no menu yet,
                // two null pointers would compare equal.
                if (top() && top() == main_menu_holder().get())
                    return true;
                if (LS* screen = loading())
                {
                    shown.push_back(screen->shown_progress());
                    // The bar may lag behind the worker but not pass it.
                    EXPECT_LE(screen->shown_progress(), screen->work().progress()) << "ahead of the loading";
                }
                return false;
            });
        EXPECT_TRUE(reached) << "no main menu";
        return shown;
    }
};

TEST_F(LoadingScreenTest, TheBarEasesToTheLoadedFractionAndTheMainMenuFollowsAtTheEnd)
{
    make_world(three_images);
    push_loading_screen(*session);
    const std::vector<float> shown = run_to_main_menu();
    ASSERT_FALSE(shown.empty());
    // At most one step's share of the eight seconds per step: at least 250 steps.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i] - shown[i - 1], 0.032f / 8.0f + 1e-6f) << i;
    // 0.032 / 8 is 0.004 of the bar a step, and 1 / 0.004 is 250. More steps are fine, since the
    // bar also waits for the worker.
    EXPECT_GE(shown.size(), 250u);
    EXPECT_GT(shown.back(), 0.9999f);
    EXPECT_TRUE(resources().IsGroupLoaded("Common"));
    EXPECT_NE(resources().GetImage("c").GetDDImage(), nullptr);
    // run_to_main_menu returns in the very step that brings the menu up; the holder lets go of the
    // loading screen by the end of the next one.
    step();
    EXPECT_EQ(loading(), nullptr) << "released once it left the stack";
}

TEST_F(LoadingScreenTest, AClickCatchesTheBarUpWithTheLoading)
{
    make_world(three_images);
    push_loading_screen(*session);
    ASSERT_TRUE(step_until([&] { return loading()->work().has_ended(); }));
    // The end of the work does not fill the bar by itself; the click below does.
    EXPECT_LT(loading()->shown_progress(), 1.0f);
    loading()->on_select_press();
    EXPECT_EQ(loading()->shown_progress(), 1.0f);
    step();
    step();
    EXPECT_EQ(top(), main_menu_holder().get());
}

TEST_F(LoadingScreenTest, AnEmptyCommonGroupEndsWithoutHanging)
{
    make_world("");
    push_loading_screen(*session);
    // The check sits in the helper: a bar that never filled would use up the step budget and fail
    // there.
    run_to_main_menu();
}

TEST_F(LoadingScreenTest, AFailedFileInCommonLeavesWithTheManagersErrorNamingIt)
{
    // make_world writes pictures for a, b and c, so "gone" has no file. The failure comes out of a
    // step as a runtime_error, which run_to_failure catches.
    make_world("<Image id=\"a\" path=\"common/a\"/><Image id=\"gone\" path=\"common/gone\"/>");
    push_loading_screen(*session);
    const std::string error = run_to_failure();
    EXPECT_NE(error.find("common/gone"), std::string::npos) << error;
    EXPECT_NE(top(), main_menu_holder().get());
}

TEST_F(LoadingScreenTest, ThePercentageAndThePestsFollowTheShownProgress)
{
    make_world(three_images);
    push_loading_screen(*session);
    step();
    ASSERT_NE(loading()->pest(), nullptr) << "the default pest, \"snail\"";
    // After one step at most 0.004 is shown, and int(0.4 + 0.5) is 0.
    EXPECT_EQ(loading()->text().text(), L"0");
    // The text sits right of the second pest, both pests run with the bar.
    ASSERT_TRUE(step_until([&] { return !loading() || loading()->shown_progress() >= 0.5f; }));
    // The wait also ends when the screen is gone, so that its condition never goes through a null
    // pointer; this tells the two endings apart.
    ASSERT_NE(loading(), nullptr);
    const float p = loading()->shown_progress();
    EXPECT_EQ(loading()->text().text(), std::to_wstring(int(p * 100 + 0.5f)));
    // The first pest runs from right to left: its left edge is at 800 for p = 0, at 400 for p =
    // 0.5 and at 0 for p = 1.
    const int first_x = int(std::lround((1 - p) * 800));
    const int text_width = loading()->text().text_size().width();
    EXPECT_EQ(loading()->text().position().x(), first_x - text_width);
    // 20 is the width of the snail picture from make_world; its height of 10 gives the 5 below.
    EXPECT_EQ(loading()->pest()->position().x(), first_x - text_width - 20);
    EXPECT_EQ(loading()->pest()->position().y(), 300 - 5) << "centred on pos_y";
    EXPECT_TRUE(near_colour(pixel(first_x + 10, 300), argb(255, 150, 80, 20))) << "the first pest";
}

// The percentage rides between the two pests, and the pair stops at the left edge rather than
// carry it out of the picture: near the end it was cut, and "100" was never seen.
TEST_F(LoadingScreenTest, ThePercentageStaysWhollyInThePictureBetweenThePestsToTheEnd)
{
    make_world(three_images);
    push_loading_screen(*session);
    int frames = 0;
    float last = 0;
    const bool reached = step_until(
        [&]
        {
            const LS* screen = loading();
            // Ends with the last frame in which the loading screen is on top, so last keeps the
            // final progress seen there.
            if (!screen || top() != screen)
                return true;
            ++frames;
            last = screen->shown_progress();
            const auto& text = screen->text();
            const int left = text.position().x();
            const int right = left + text.text_size().width();
            const int top_y = text.position().y();
            EXPECT_GE(left, 0) << text.text() << "%: cut at the left edge";
            EXPECT_LE(right, 800) << text.text() << "%: cut at the right edge";
            EXPECT_GE(top_y, 0);
            EXPECT_LE(top_y + text.text_size().height(), 600);
            // The second pest is the one placed last, right before the text.
            EXPECT_EQ(screen->pest()->position().x() + 20, left) << text.text() << "%: between the pests";
            return false;
        },
        1000);
    ASSERT_TRUE(reached);
    // The bar eases at most one step's share of eight seconds: 250 steps at the least, as many
    // when the loading ends before the bar has moved.
    EXPECT_GE(frames, 250);
    EXPECT_GT(last, 0.99f) << "the end of the crawl was seen";
}

TEST_F(LoadingScreenTest, TheFadeInShowsTheWholeBarAndTextAsAFullScreenLayerWould)
{
    make_world(three_images);
    push_loading_screen(*session);
    step();
    step();
    ASSERT_NE(loading(), nullptr);
    const LS& screen = *loading();
    // Two steps must leave the fade strictly between its ends, or blending would not be tested.
    ASSERT_GT(screen.fade(), 0.0f);
    ASSERT_LT(screen.fade(), 1.0f);

    // The reference: bar and text on a clear screen-sized layer, blended whole over black.
    Zest::MemoryImage layer;
    layer.Create(800, 600);
    // Pixels that neither text nor bar covers stay transparent and leave the black below as it is.
    layer.ClearBits();
    {
        Zest::Graphics on_layer(&layer);
        const_cast<tavok::lumo::StringSpot&>(screen.text()).draw(&on_layer);
        const_cast<tavok::lumo::AnimationSpot&>(screen.bar()).draw(&on_layer);
    }
    Zest::MemoryImage expected;
    expected.Create(800, 600);
    expected.ClearBits();
    {
        Zest::Graphics graphics(&expected);
        graphics.SetColor(Zest::Color(0, 0, 0));
        graphics.FillRect(0, 0, 800, 600);
        tavok::lumo::draw_image_alpha(graphics, layer, {0, 0}, screen.fade() * 255.0f + 0.5f);
    }
    // The pests are drawn plainly, outside the layer: left out of the comparison.
    const int pest_top = screen.pest()->position().y();
    const int second_pest = screen.pest()->position().x();
    // From left to right: second pest, text, first pest. With the second at 600 and a text 7 wide,
    // the first starts at 627.
    const int first_pest = second_pest + 20 + screen.text().text_size().width();
    const auto on_pest = [&](int x, int y)
    {
        const bool row = y >= pest_top && y < pest_top + 10;
        return row &&
               ((x >= second_pest && x < second_pest + 20) || (x >= first_pest && x < first_pest + 20));
    };
    // Counted rather than expected one by one, so that a wrong blend gives one failure and not up
    // to 480,000.
    int differing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (!on_pest(x, y) && pixel(x, y) != expected.GetBits()[size_t(y) * 800 + x])
                ++differing;
    EXPECT_EQ(differing, 0);
    // Guards against two black pictures matching: the strip is 40 x 8 at 380,500, so 390,504 lies
    // inside it.
    EXPECT_NE(expected.GetBits()[size_t(504) * 800 + 390], 0xFF000000u) << "the bar shows in the reference";
}

TEST(LoadingWorkTest, AFailureAlwaysCarriesATextAndTheWorkerIsJoined)
{
    struct Case
    {
        const char* thrown;
        const char* told;
    };
    // An exception with an empty text still has to give the player something to read.
    for (const Case& c : {Case{"broken file", "broken file"}, Case{"", "Loading failed"}})
    {
        LoadingWork work(0.25f);
        EXPECT_EQ(work.progress(), 0.25f);
        work.start(
            [&](LoadingWork& self)
            {
                self.set_progress(0.5f);
                throw std::runtime_error(c.thrown);
            });
        // Joins the worker, so the results are final when read and the job no longer uses c, which
        // it captured by reference.
        work.stop_and_wait();
        EXPECT_TRUE(work.has_ended());
        EXPECT_TRUE(work.failed());
        EXPECT_EQ(work.error_text(), c.told);
        // A failure leaves the progress where the job had put it.
        EXPECT_EQ(work.progress(), 0.5f);
    }
}

TEST(LoadingWorkTest, TheDestructorStopsAJobThatRunsUntilAsked)
{
    LoadingWork work(0);
    work.start(
        [](LoadingWork& self)
        {
            while (!self.stop_requested())
                platform::sleep_ms(1);
        });
    // The job is still looping here. Leaving the scope has to request the stop before joining, or
    // the test would hang.
    EXPECT_FALSE(work.failed());
}

TEST(LoadingWorkTest, PestKindsSplitAtSemicolonsTrimmedWithoutAFinalEmptyOne)
{
    // An empty piece in the middle is kept and one at the end is dropped: " ; " splits into two
    // empty pieces, of which the first remains.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"snail", {"snail"}},
        {" snail ;\tbeetle;mole ; ", {"snail", "beetle", "mole"}},
        {"snail;;mole;", {"snail", "", "mole"}},
        {"", {}},
        {" ; ", {""}},
    };
    for (const auto& [text, kinds] : cases)
        EXPECT_EQ(split_pest_kinds(text), kinds) << '"' << text << '"';
}

} // namespace
