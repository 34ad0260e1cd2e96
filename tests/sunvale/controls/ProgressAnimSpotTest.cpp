/*
 * Drives two bar controls against pictures with known flat colours and reads the painted pixels
 * back. The fixture writes small PNG strips into a temporary working folder and registers one
 * strip as a skin image. It then points the skin properties at them, so a control has to be built
 * after its properties are in place. Tests set progress and next progress as fractions of a
 * 200-pixel bar, draw into a cleared image and check where the reached part ends and the pending
 * gain starts and stops. Working folder and resource manager are process-wide, so the fixture
 * restores one and clears the other.
 */
#include "sunvale/controls/ProgressAnimSpot.h"

#include "../../lumo/text/SkinWorld.h"
#include "sunvale/controls/ProgressSpot.h"
#include "sunvale/images/ResourceManager.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/imagefile/PngCodec.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

namespace fs = std::filesystem;
using lumo::test::SkinWorld;

// The top frames get colours of their own, so painting the wrong frame of a strip fails the colour
// check instead of passing unnoticed.
constexpr uint32_t kReachedTop = 0xFF101010;
constexpr uint32_t kReached = 0xFF00C000; // the last frame of the current strip
constexpr uint32_t kGainTop = 0xFF202020;
constexpr uint32_t kGain = 0xFFC00000; // the last frame of the next strip
constexpr uint32_t kGlass = 0xFF0000C0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The blitters round a channel down by up to one step: colours match within two.
bool near(uint32_t actual, uint32_t expected)
{
    // Zero means an untouched pixel and gets no tolerance, so even a faint stray colour outside
    // the bar is caught.
    if (expected == 0)
        return actual == 0;
    // Compares alpha and the colour channels byte by byte: a channel of 0xC0 accepts 0xBE to 0xC2.
    // Comparing whole words would let a borrow from one channel spill into the next.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) -
                     static_cast<int>((expected >> shift) & 0xFF)) > 2)
            return false;
    return true;
}

const std::string progress_set = "root/level_up/progresses/exp/progress";

// Writes a picture of two frames, one above the other, in the given colours.
void write_strip(const std::string& file, int width, int frame_height, uint32_t top, uint32_t bottom)
{
    // The height covers both frames, so a frame_height of 4 gives a picture 8 pixels high whose
    // rows 0 to 3 are the top frame.
    ImageLib::Image picture(width, 2 * frame_height);
    for (int y = 0; y < 2 * frame_height; ++y)
        std::fill_n(picture.GetBits() + y * width, width, y < frame_height ? top : bottom);
    // A failed assertion leaves this helper but not its caller, so the fixture goes on and the
    // test is still marked as failed.
    ASSERT_TRUE(ImageLib::SavePNG(file, picture)) << file;
}

// A started application whose working folder holds the game's level-up pictures, and the
// skin with the current bar's strip.
class ProgressGlass : public app_test::StartedAppFixture
{
protected:
    ProgressGlass()
        : StartedAppFixture("progress_glass"), previous(fs::current_path()), world("<root/>", "<root/>")
    {
        // The folders are made before the working folder changes, and the relative paths below
        // depend on that change.
        fs::create_directories(lockFolder + "/data/game/level_up");
        fs::current_path(lockFolder);
        write_strip("data/game/level_up/next.png", 200, 4, kGainTop, kGain);
        write_strip("data/game/level_up/glass.png", 5, 2, kGlass, kGlass);
        write_strip("data/game/level_up/progress.png", 200, 4, kWhite, kWhite);
        // The whole strip starts in the last frame's colour, then its first 200 x 4 pixels are
        // overwritten to form the top frame. The pixels are written directly through GetBits,
        // which is why the image is told of the change afterwards.
        Zest::MemoryImage* strip = world.resources.add_image("exp_bar", 200, 8, kReached);
        std::fill_n(strip->GetBits(), 200 * 4, kReachedTop);
        strip->MarkBitsChanged();
        SkinWorld::put(world.lang_manager, progress_set, "image", "exp_bar");
        // The property names the picture without its extension, while the file on disk is
        // next.png.
        SkinWorld::put(world.lang_manager, progress_set, "image_next", "data/game/level_up/next");
        // Two rows split the 8-pixel strip into frames of 4 pixels, so the bar covers y 20 to 23
        // when drawn at anim_pos.
        SkinWorld::put(world.lang_manager, progress_set, "rows", "2");
        SkinWorld::put(world.lang_manager, progress_set, "anim_pos", "10; 20");
    }
    ~ProgressGlass() override
    {
        // The instance outlives the test, so it is emptied here to keep pictures of this folder
        // from reaching the next test.
        ResourceManager::instance()->clear();
        fs::current_path(previous);
    }

    // Declared before world and set in the initialiser list, so it holds the old folder before the
    // constructor body moves to the new one.
    fs::path previous;
    SkinWorld world;
};

TEST_F(ProgressGlass, DrawsTheReachedAndThePendingSegmentsUnderTheGlass)
{
    // The bar is 200 pixels wide at (10, 20): each case gives the pixels of both segments.
    struct Case
    {
        float progress;
        float next;
        int reached;
        int gain;
    };
    const Case cases[] = {
        {0, 0, 0, 0},          {0.25f, 0.5f, 50, 50}, {0.5f, 0.5f, 100, 0}, // nothing pending
        {0.5f, 0.25f, 100, 0},                        // a next value below the progress adds nothing
        {1, 1, 200, 0},        {0.8f, 1.4f, 160, 40}, // a gain past full stops at the bar's end
        {1.5f, 1.5f, 200, 0},
    };
    ProgressAnimSpot spot(nullptr, "exp");
    EXPECT_EQ(spot.dimensions(), math::Dimensions2<int>(200, 8)) << "the progress picture's size";
    EXPECT_EQ(spot.bar_position(), math::Point2<int>(10, 20));
    // One spot serves all the cases while the target is new and cleared, so leftovers of an
    // earlier case can come only from the spot's own state.
    for (const Case& c : cases)
    {
        Zest::MemoryImage target;
        target.Create(240, 30);
        target.ClearBits();
        Zest::Graphics graphics(&target);
        spot.set_progress(c.progress);
        spot.set_next_progress(c.next);
        spot.draw(&graphics);
        const uint32_t* bits = target.GetBits();
        const auto at = [&](int x, int y) { return bits[y * 240 + x]; };
        EXPECT_TRUE(near(at(2, 1), kGlass)) << "glass at the spot's own position";
        for (int x = 0; x < 240; ++x)
        {
            // Shifts x to the bar's own origin. For 0.25 to 0.5, x 10 to 59 must be reached, 60 to
            // 109 gain, and the rest untouched.
            const int bar = x - 10;
            const uint32_t expected = bar < 0                    ? 0u
                                      : bar < c.reached          ? kReached
                                      : bar < c.reached + c.gain ? kGain
                                                                 : 0u;
            ASSERT_TRUE(near(at(x, 21), expected)) << std::hex << at(x, 21) << std::dec << " " << c.progress
                                                   << " to " << c.next << " at x " << x;
        }
        EXPECT_EQ(at(12, 24), 0u) << "the bar is one frame high";
    }

    // The two values are set apart first, so the reset has a difference to remove: the next value
    // falls from 0.9 to the current 0.3.
    spot.set_next_progress(0.9f);
    spot.set_progress(0.3f);
    spot.reset_next_progress();
    EXPECT_EQ(spot.next_progress(), 0.3f);
}

TEST_F(ProgressGlass, AMissingNextPictureLeavesTheGainOut)
{
    SkinWorld::put(world.lang_manager, progress_set, "image_next", "data/game/level_up/none");
    ProgressAnimSpot spot(nullptr, "exp");
    Zest::MemoryImage target;
    target.Create(240, 30);
    target.ClearBits();
    Zest::Graphics graphics(&target);
    spot.set_progress(0.25f);
    spot.set_next_progress(0.75f);
    spot.draw(&graphics);
    // A quarter of 200 is 50 pixels, so x 59 is the last reached one. Pixel 60 would begin the
    // gain and must stay clear, as no none.png exists.
    EXPECT_TRUE(near(target.GetBits()[21 * 240 + 59], kReached));
    EXPECT_EQ(target.GetBits()[21 * 240 + 60], 0u);
}

TEST_F(ProgressGlass, AnUnknownBarImageIsRefusedByName)
{
    SkinWorld::put(world.lang_manager, progress_set, "image", "no_such_bar");
    // A try block is used because the message matters here, not just the throw: it has to name the
    // image that was not found.
    try
    {
        ProgressAnimSpot spot(nullptr, "exp");
        FAIL() << "built without its bar";
    }
    catch (const std::exception& error)
    {
        EXPECT_NE(std::string(error.what()).find("Image resource not found: no_such_bar"), std::string::npos)
            << error.what();
    }
}

TEST_F(ProgressGlass, ThePlainGlassTintsTheBarInTwoSegments)
{
    SkinWorld::put(world.lang_manager, progress_set, "progress_color", "0; 255; 0; 255");
    ProgressSpot spot(nullptr, "exp");
    EXPECT_EQ(spot.dimensions(), math::Dimensions2<int>(200, 8));
    Zest::MemoryImage target;
    target.Create(240, 30);
    target.ClearBits();
    Zest::Graphics graphics(&target);
    // The spot draws at the origin it is given, so its bar starts at x 20 and y 10, without the
    // anim_pos offset used by the animated one.
    graphics.Translate(20, 10);
    // The white progress picture takes each segment's tint; the glass covers the top rows.
    spot.set_progress(0.25f);
    spot.set_next_progress(2);
    spot.draw(&graphics);
    // Row 15 lies 5 rows into the picture, just below the 4-pixel-high glass, so the tints show
    // uncovered.
    const uint32_t* row = target.GetBits() + 15 * 240;
    EXPECT_EQ(row[19], 0u);
    EXPECT_TRUE(near(row[20], 0xFF00FF00u));
    // The border falls at 20 + 0.25 x 200 = 70, making 69 the last reached pixel and 70 the first
    // pending one.
    EXPECT_TRUE(near(row[69], 0xFF00FF00u));
    EXPECT_TRUE(near(row[70], 0xFFFF0000u)) << "the default red of the pending gain";
    EXPECT_TRUE(near(row[219], 0xFFFF0000u));
    EXPECT_EQ(row[220], 0u) << "a gain past full stops at the bar's end";
}

} // namespace
} // namespace tavok::sunvale
