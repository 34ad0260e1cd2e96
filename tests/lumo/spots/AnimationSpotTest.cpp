/*
 * Tests AnimationSpot, which plays the frames of an image sheet over a play time and draws the
 * current one. Frames come from the sheet's grid or from an "_anim.dat" file beside the image,
 * which frame_file builds byte by byte. A typical test sets the image, the play time and the loop
 * flag, calls play, moves time on with calculate, then reads the frame back or draws onto a
 * RecordingImage and compares the logged calls. The image has to come before the play time,
 * because the frame time is worked out from the frame count at that moment.
 */
#include "lumo/spots/AnimationSpot.h"

#include "../../zest/graphics/RecordingImage.h"
#include "../support/GlobalSkinFixture.h"
#include "lumo/anim/AnimationData.h"
#include "lumo/skin/Skin.h"
#include "tavok/error/Exception.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

using math::Vector2;

// Writes the low byte first whatever the host's byte order, so 2 becomes 02 00 00 00. The cast to
// unsigned keeps the shifts well defined for negative values.
void put32(std::string& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
}

// A frame file: header, version, count, records of source min, max and offset, frame box.
std::string frame_file(const std::vector<std::array<int, 6>>& frames, int width, int height)
{
    // The 17 letters go in without a terminating zero. With version, zero byte and count the
    // header takes 26 bytes, a frame record 25 and the closing box 8. The test that cuts a file
    // short depends on these sizes.
    std::string out = "tavok::io::Stream";
    put32(out, 2);
    out.push_back('\0');
    put32(out, static_cast<int32_t>(frames.size()));
    for (const auto& f : frames)
    {
        out.push_back('\0');
        for (int v : f)
            put32(out, v);
    }
    put32(out, width);
    put32(out, height);
    return out;
}

class AnimationSpotTest : public test::GlobalSkinFixture
{
protected:
    AnimationSpotTest()
    {
        // Ten frames of 10 x 10 in one row.
        strip.mNumCols = 10;
    }

    // A spot on the strip, playing over the given play time.
    void start(AnimationSpot& spot, float play_time, bool loop = false)
    {
        // The image goes first: the play time is divided by the frame count known when it is set,
        // so the other order would give a frame time that does not belong to the strip.
        spot.set_image(&strip);
        spot.set_play_time(play_time);
        spot.set_loop(loop);
        spot.play();
    }

    RecordingImage strip{100, 10};
    // Stands before the graphics object because members are built in order of declaration, and
    // that object is given this image's address.
    RecordingImage screen{400, 300};
    Zest::Graphics g{&screen};
};

// Ten frames over 1 s last 100 ms each: 950 ms is frame 9, and 1000 ms would be frame 10 but is
// held at the last one, 9. A hundred frames over 0.05 s would last 0.5 ms, but 1 ms is used, so 37
// ms is frame 37. A play time of 0 gives 100 ms a frame, so 250 ms is frame 2.
TEST_F(AnimationSpotTest, FrameTimeFollowsTheFrameCountAtTheTimeItIsSet)
{
    struct Case
    {
        int columns;
        float play_time;
        float expected_frame_time_ms; // measured by the frame at a given time
        int time_ms;
        int frame;
    };
    const Case cases[] = {
        {10, 1.0f, 100, 950, 9},  {10, 1.0f, 100, 1000, 9}, {100, 0.05f, 1, 37, 37},
        {100, 0.0f, 100, 250, 2}, {10, 1.0f, 100, 99, 0},
    };
    for (const Case& c : cases)
    {
        // Two pixels for each column, so the sheet divides evenly for 10 columns and for 100.
        RecordingImage sheet(c.columns * 2, 2);
        sheet.mNumCols = c.columns;
        AnimationSpot spot;
        spot.set_image(&sheet);
        spot.set_play_time(c.play_time);
        spot.set_time(static_cast<float>(c.time_ms) / 1000);
        EXPECT_EQ(spot.current_frame(), c.frame) << c.columns << " frames over " << c.play_time;
    }
}

TEST_F(AnimationSpotTest, WithoutFramesNothingDividesOrDraws)
{
    AnimationSpot spot;
    // No image is set yet, so the frame count that the play time would be divided by is 0.
    spot.set_play_time(1);
    spot.set_time(0.5f);
    EXPECT_EQ(spot.current_frame(), 0);
    EXPECT_EQ(spot.frame_count(), 0);

    // A frame file with no frames at all.
    tavok::test::write_file(dir.path("empty_anim.dat"), frame_file({}, 30, 30));
    RecordingImage empty(30, 30);
    // The path ties the image to its frame file: "empty.png" is looked up as "empty_anim.dat".
    empty.mFilePath = dir.path("empty.png");
    spot.set_image(&empty);
    spot.set_play_time(1);
    spot.play();
    EXPECT_EQ(spot.frame_count(), 0);
    // Although play was called, a spot with no frames has nothing to step through: calculate
    // reports false and the draw leaves the screen untouched.
    EXPECT_FALSE(spot.calculate(0.1f));
    spot.draw(&g);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(AnimationSpotTest, ForwardRunEndsOnceAboveItsPlayTimeAndRestsStopped)
{
    AnimationSpot spot;
    start(spot, 1.0f);
    spot.set_time(0.968f);
    EXPECT_FALSE(spot.calculate(0.032f)); // exactly 1000 ms goes on
    EXPECT_TRUE(spot.is_playing());
    EXPECT_TRUE(spot.calculate(0.001f));
    EXPECT_FALSE(spot.is_playing());
    // Ending puts the time back to 0 instead of leaving it at the last frame. The true result
    // comes once; the stopped spot then ignores the next half second.
    EXPECT_EQ(spot.time(), 0);
    EXPECT_EQ(spot.current_frame(), 0);
    EXPECT_FALSE(spot.calculate(0.5f));

    spot.draw(&g);
    EXPECT_TRUE(screen.calls.empty());
    // A stopped spot is hidden by default, hence the empty log above. With hiding off it rests on
    // frame 0, the cell (0,0,10,10).
    spot.set_hide_when_stopped(false);
    spot.draw(&g);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"Blt  0 0 (0,0,10,10) #ffffffff 0"});
}

TEST_F(AnimationSpotTest, LoopingDropsTheOvershoot)
{
    AnimationSpot spot;
    start(spot, 1.0f, true);
    spot.set_time(0.99f);
    EXPECT_TRUE(spot.calculate(0.032f)); // frame 9 to frame 0
    // 990 + 32 = 1022 ms is 22 ms past the end. Those are thrown away, so the time is 0 and not
    // 0.022.
    EXPECT_EQ(spot.time(), 0);
    EXPECT_TRUE(spot.is_playing());
}

// Ten frames over 0.5 s last 50 ms each, so a step of 0.1 s moves two frames: 2, 4, 6, 8, and at
// 500 ms index 10 is held at 9. The way back starts from 500 ms, so its first step lands on 400
// ms, frame 8, and goes on to 6, 4, 2, 0.
TEST_F(AnimationSpotTest, ForwardThenBackwardAsTheGameDoesIt)
{
    AnimationSpot spot;
    start(spot, 0.5f);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i)
    {
        spot.calculate(0.1f);
        frames.push_back(spot.current_frame());
    }
    // Back from the end: the game sets the direction and the time after play.
    spot.play();
    spot.set_direction(1);
    spot.set_time(spot.play_time());
    for (int i = 0; i < 5; ++i)
    {
        spot.calculate(0.1f);
        frames.push_back(spot.current_frame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 4, 6, 8, 9, 8, 6, 4, 2, 0}));
    // The step before rested exactly on time 0, which still belongs to the run. One more goes
    // below 0 and ends it.
    EXPECT_TRUE(spot.calculate(0.1f));
    EXPECT_FALSE(spot.is_playing());
}

// Direction 1 runs backward, and play alone leaves the time at 0, where such a run ends. The first
// step therefore passes the end: the single run stops at once, while the looping one jumps to the
// full 1.0 s, not to 1.0 - 0.032.
TEST_F(AnimationSpotTest, BackwardRunStartedByPlayAloneEndsOrWraps)
{
    AnimationSpot once;
    start(once, 1.0f);
    once.set_direction(1);
    EXPECT_TRUE(once.calculate(0.032f));
    EXPECT_FALSE(once.is_playing());

    AnimationSpot looping;
    start(looping, 1.0f, true);
    looping.set_direction(1);
    looping.calculate(0.032f);
    EXPECT_TRUE(looping.is_playing());
    EXPECT_EQ(looping.time(), 1.0f);
}

TEST_F(AnimationSpotTest, UnknownDirectionFailsOnTheFirstStep)
{
    AnimationSpot spot;
    start(spot, 1.0f);
    // The setter takes the value without complaint; the exception comes from calculate, which is
    // why the try block starts after this line.
    spot.set_direction(2);
    try
    {
        spot.calculate(0.01f);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
    }
}

TEST_F(AnimationSpotTest, PausedSpotHoldsItsTimeAndStillDraws)
{
    AnimationSpot spot;
    start(spot, 1.0f);
    spot.calculate(0.3f);
    // Pausing is not stopping: the spot is still drawn although hiding when stopped is left at its
    // default.
    spot.pause();
    EXPECT_FALSE(spot.calculate(0.3f));
    EXPECT_FLOAT_EQ(spot.time(), 0.3f);
    spot.draw(&g);
    EXPECT_EQ(screen.calls.size(), 1u);
}

TEST_F(AnimationSpotTest, AlphaAndExactPosition)
{
    AnimationSpot spot;
    // 0.5 * 255 = 127.5 rounds to 128. Alpha is read back from that 8-bit value, so it returns
    // about 0.502, not 0.5. Values above 1 are limited to 1, as the next setting shows.
    spot.set_alpha(0.5f);
    EXPECT_EQ(spot.color().GetAlpha(), 128);
    EXPECT_FLOAT_EQ(spot.alpha(), 128.0f / 255);
    spot.set_alpha(2);
    EXPECT_EQ(spot.alpha(), 1.0f);

    // The whole-pixel position is cut toward zero: -1.25 gives -1, where rounding down would give
    // -2. Setting a whole position later replaces the exact one, fraction included.
    spot.set_exact_position({-1.25f, 3.5f});
    EXPECT_EQ(spot.position(), math::Point2<int>(-1, 3));
    EXPECT_EQ(spot.exact_position(), Vector2<float>(-1.25f, 3.5f));
    spot.set_position({-1, 3});
    EXPECT_EQ(spot.exact_position(), Vector2<float>(-1, 3));
}

TEST_F(AnimationSpotTest, DrawingPathFollowsTheSettings)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(AnimationSpot&);
        const char* call;
    };
    const Case cases[] = {
        {"plain", [](AnimationSpot&) {}, "Blt"},
        // Scale then rotation makes the framework's transform a full matrix.
        {"scaled", [](AnimationSpot& s) { s.set_scale(1.5f); }, "BltMatrix"},
        {"turned", [](AnimationSpot& s) { s.set_angle(0.3f); }, "BltMatrix"},
        {"sub-pixel",
         [](AnimationSpot& s) {
             s.set_exact_position({20.5f, 30});
         },
         "BltMatrix"},
        {"matrix",
         [](AnimationSpot& s)
         {
             // Even a shift by whole pixels is drawn as triangles once it is given as a transform
             // of the spot's own.
             math::Matrix4<float> m(math::identity);
             m.translate({5, 0, 0});
             s.set_transform(m);
         },
         "BltTriangles"},
    };
    for (const Case& c : cases)
    {
        screen.calls.clear();
        AnimationSpot spot;
        start(spot, 1.0f);
        spot.set_position({20, 30});
        c.set(spot);
        spot.draw(&g);
        ASSERT_EQ(screen.calls.size(), 1u) << c.name;
        // The first word of a log line names the drawing call; the coordinates after it are left
        // out of the comparison.
        EXPECT_EQ(screen.calls[0].substr(0, screen.calls[0].find(' ')), c.call) << c.name;
    }
}

TEST_F(AnimationSpotTest, AdditiveAndColourAreRestoredAfterTheDraw)
{
    AnimationSpot spot;
    start(spot, 1.0f);
    spot.set_additive(true);
    spot.set_color(Zest::Color(255, 0, 0));
    // Differs from the spot's red, so the check after the draw can tell a restored colour from one
    // left behind.
    g.SetColor(Zest::Color(1, 2, 3));
    spot.draw(&g);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"Blt  0 0 (0,0,10,10) #ffff0000 1"});
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_EQ(g.GetColor(), Zest::Color(1, 2, 3));
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(AnimationSpotTest, MirroringKeepsTheOpaquePartInPlace)
{
    // One frame in a 40 x 20 box: a 10 x 20 source placed 5 pixels in.
    tavok::test::write_file(dir.path("walk_anim.dat"), frame_file({{0, 0, 10, 20, 5, 0}}, 40, 20));
    RecordingImage sheet(10, 20);
    sheet.mFilePath = dir.path("walk.png");
    AnimationSpot spot;
    spot.set_image(&sheet);
    // The size is the frame box from the file, not the 10 x 20 of the sheet.
    EXPECT_EQ(spot.dimensions(), math::Dimensions2<int>(40, 20));
    spot.set_play_time(1);
    spot.play();
    spot.set_position({100, 50});
    spot.draw(&g);
    spot.set_mirror(true);
    spot.draw(&g);
    ASSERT_EQ(screen.calls.size(), 2u);
    // Unmirrored, the source starts at 100 + 5 = 105. Mirrored, the 5 pixel margin moves to the
    // right side of the box: 100 + 40 - 5 - 10 = 125.
    EXPECT_NE(screen.calls[0].find("walk.png 105 50 (0,0,10,20)"), std::string::npos) << screen.calls[0];
    EXPECT_EQ(screen.calls[1].rfind("BltMirror", 0), 0u);
    EXPECT_NE(screen.calls[1].find("walk.png 125 50 (0,0,10,20)"), std::string::npos) << screen.calls[1];
}

TEST_F(AnimationSpotTest, TransformedBoundsHoldTheTurnedFrame)
{
    AnimationSpot spot;
    start(spot, 1.0f);
    spot.set_position({20, 30});
    math::Rect<float> box = spot.transformed_bounds();
    EXPECT_FLOAT_EQ(box.min().x(), 20);
    EXPECT_FLOAT_EQ(box.max().y(), 40);
    // The 10 pixel frame becomes 20 wide around x = 25, so it reaches from 15 to 35.
    spot.set_scale(2);
    box = spot.transformed_bounds();
    // Scaled about the frame box centre (25, 35).
    EXPECT_FLOAT_EQ(box.min().x(), 15);
    EXPECT_FLOAT_EQ(box.max().x(), 35);
}

TEST_F(AnimationSpotTest, CloneCopiesSettingsButNotMirrorOrTint)
{
    AnimationSpot spot;
    start(spot, 0.5f, true);
    spot.set_mirror(true);
    spot.set_color(Zest::Color(255, 0, 0, 200));
    spot.set_exact_position({3.5f, 4});
    spot.set_scale(2);
    const std::unique_ptr<AnimationSpot> copy = spot.clone();
    // The red tint falls back to white, but the alpha of 200 is carried over.
    EXPECT_EQ(copy->color(), Zest::Color(255, 255, 255, 200));
    EXPECT_TRUE(copy->is_loop());
    EXPECT_FALSE(copy->is_playing());
    EXPECT_EQ(copy->play_time(), 0.5f);
    EXPECT_EQ(copy->exact_position(), Vector2<float>(3.5f, 4));
    EXPECT_EQ(copy->scale(), 2);
    copy->play();
    // Scale and fractional position were copied, and either would send the draw through BltMatrix.
    // With both undone, the space in "Blt " below also rules out BltMirror, which shows that the
    // mirror flag was not copied.
    copy->set_scale(1);
    copy->set_position({0, 0});
    copy->draw(&g);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].substr(0, 4), "Blt ");
}

TEST_F(AnimationSpotTest, SkinFramesAreCachedAndADamagedFileFallsBackToTheGrid)
{
    tavok::test::write_file(dir.path("ant_anim.dat"),
                            frame_file({{0, 0, 5, 5, 1, 1}, {5, 0, 9, 5, 0, 0}}, 8, 8));
    RecordingImage ant(20, 10);
    ant.mFilePath = dir.path("ant.png");
    const auto frames = skin()->animation_data(&ant);
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->frame_count(), 2);
    // Equal pointers: the second request returns the same object instead of reading the file
    // again.
    EXPECT_EQ(skin()->animation_data(&ant), frames);

    // Thirty bytes hold the 26-byte header and 4 bytes of the first record, so the count promises
    // a frame that the data does not deliver. The two frames expected below come from the grid's
    // two columns.
    tavok::test::write_file(dir.path("bee_anim.dat"), frame_file({{0, 0, 5, 5, 1, 1}}, 8, 8).substr(0, 30));
    RecordingImage bee(20, 10);
    bee.mFilePath = dir.path("bee.png");
    bee.mNumCols = 2;
    EXPECT_EQ(skin()->animation_data(&bee)->frame_count(), 2);
    EXPECT_FALSE(skin()->animation_data(nullptr));
}

} // namespace
} // namespace tavok::lumo
