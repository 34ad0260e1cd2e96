/*
 * Checks the day dial's ticking, pointer angle and drawing, and the text of the time display. The
 * fixture records sounds in a list instead of playing them and supplies the dial's pictures
 * through a test skin. Tests set the day length and the seconds left, then read the sounds, the
 * angle or the pixels of a drawn frame. Ticks depend on the previous time as well as the new one,
 * so the order of the calls matters.
 */
#include "FarmScreensWorld.h"
#include "sunvale/farmscreens/TimeControl.h"
#include "sunvale/farmscreens/WhetherTimeControl.h"
#include "zest/graphics/Graphics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavok::sunvale::farmscreens_test
{
namespace
{

constexpr double pi = 3.14159265358979;

// The colour within a step of rounding: drawing blends even opaque pixels.
bool near(uint32_t pixel, uint32_t rgb)
{
    // Compares the three colour bytes and leaves out alpha; a difference of up to 2 in each is
    // accepted.
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF)) > 2)
            return false;
    return true;
}

class DayDial : public testing::Test
{
protected:
    DayDial()
    {
        dial.set_sound_player([this](const std::string& name) { sounds.push_back(name); });
        dial.set_dimensions({60, 40});
    }

    // Colours every dial picture apart, so a drawn frame tells which ones were drawn.
    void paint(const char* name, uint32_t argb)
    {
        Zest::Image* image = lumo::skin()->image(std::string("root/whether_time_ctrl/") + name);
        auto* bits = static_cast<Zest::MemoryImage*>(image);
        // The skin world makes these pictures 10 x 10, hence 100 pixels. Another size there needs
        // another count here.
        std::fill(bits->GetBits(), bits->GetBits() + 100, argb);
        bits->MarkBitsChanged();
    }

    // Must stay above the dial: members are built in order, and the dial's constructor fails when
    // the skin lacks its pictures.
    FarmScreensWorld world;
    WhetherTimeControl dial{nullptr, "root/game_screen/whether_time_ctrl"};
    std::vector<std::string> sounds;
};

TEST_F(DayDial, TicksOncePerWholeSecondOfTheLastFive)
{
    dial.set_day_length(60);
    int ticks_at_whole_seconds = 0;
    // Steps of about one frame rarely land on a whole second, so the ticks have to come from
    // passing into a new one. The sum covers only sounds made inside the loop.
    for (float left = 60; left >= 0; left -= 0.032f)
    {
        const size_t before = sounds.size();
        dial.set_seconds_left(std::max(0.0f, left));
        ticks_at_whole_seconds += static_cast<int>(sounds.size() - before);
    }
    dial.set_seconds_left(0);
    EXPECT_EQ(ticks_at_whole_seconds, 5) << "at 4, 3, 2, 1 and 0";
    EXPECT_EQ(sounds.front(), "data/sounds/tick");
}

TEST_F(DayDial, AJumpOverSeveralSecondsTicksOnce)
{
    // Six seconds is still outside the ticking range. Going to 3.5 passes more than one whole
    // second but gives one tick, and 3.1 is within the same second, so it stays silent.
    dial.set_seconds_left(6);
    EXPECT_TRUE(sounds.empty());
    dial.set_seconds_left(3.5f);
    EXPECT_EQ(sounds.size(), 1u);
    dial.set_seconds_left(3.1f);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(DayDial, ThePointerSweepsFromTheMinimumToTheMaximumAngle)
{
    struct Case
    {
        float day;
        float left;
        double angle;
    };
    // The angle grows with the part of the day that has passed: 50 of 100 seconds left gives half
    // a turn. More time left than the day has is held at the start, and a day of length 0 puts the
    // pointer at the end.
    const Case cases[] = {
        {100, 100, 0}, {100, 50, pi}, {100, 0, 2 * pi}, {100, 130, 0}, {0, 0, 2 * pi},
    };
    for (const Case& c : cases)
    {
        dial.set_day_length(c.day);
        dial.set_seconds_left(c.left);
        EXPECT_NEAR(dial.pointer_angle(), c.angle, 1e-5) << "day " << c.day << " left " << c.left;
    }
    lumo::test::SkinWorld::put(world.lang_manager, "root/controls/time", "min_angle", "1");
    lumo::test::SkinWorld::put(world.lang_manager, "root/controls/time", "max_angle", "2");
    dial.set_day_length(10);
    dial.set_seconds_left(5);
    // Halfway from 1 to 2 is 1.5.
    EXPECT_NEAR(dial.pointer_angle(), 1.5, 1e-6) << "edited angles apply at once";
}

TEST_F(DayDial, TheSmallFormDrawsNoPointerAndTheIconFollowsTheWeather)
{
    paint("small_back", 0xFF0000FFu);
    // The front pictures and the normal weather icon are transparent, so they cannot hide the back
    // or the pointer beneath them.
    paint("small_fore", 0x00000000u);
    paint("back", 0xFF00FF00u);
    paint("fore", 0x00000000u);
    paint("pointer", 0xFFFF0000u);
    paint("normal", 0x00000000u);
    paint("rain", 0xFFFFFF00u);
    Zest::MemoryImage frame;
    const auto draw = [&]
    {
        frame.Create(60, 40);
        frame.ClearBits();
        Zest::Graphics graphics(&frame);
        dial.on_draw(&graphics);
    };
    dial.set_day_length(10);
    dial.set_seconds_left(10);
    draw();
    // The index is row times 60 plus column, here row 2 and column 2.
    EXPECT_TRUE(near(frame.GetBits()[2 * 60 + 2], 0xFF0000u)) << "the pointer lies at its pivot (0, 0)";
    dial.set_small(true);
    draw();
    EXPECT_EQ(frame.GetBits()[2 * 60 + 2], 0u) << "no back and no pointer at the left";
    // Row 0, column 52: a 10 pixel picture at the right edge of a 60 pixel frame covers columns 50
    // to 59.
    EXPECT_TRUE(near(frame.GetBits()[52], 0x0000FFu)) << "the small back sits at the right edge";
    dial.set_weather(2);
    draw();
    EXPECT_TRUE(near(frame.GetBits()[52], 0xFFFF00u)) << "the rain icon, loaded at the draw";
}

TEST(DayDialSkin, AMissingPictureIsTheSkinsError)
{
    // This skin world holds none of the dial's pictures, so building the dial already throws.
    lumo::test::SkinWorld world("<root/>", "<root/>");
    EXPECT_THROW(WhetherTimeControl(nullptr, "root/game_screen/whether_time_ctrl"), std::exception);
}

TEST(TimeText, ShowsMinutesAndTwoDigitSeconds)
{
    lumo::test::SkinWorld world("<root/>", "<root/>");
    world.resources.add_font("root/time/font");
    TimeControl time;
    time.set_dimensions({100, 20});
    struct Case
    {
        float seconds;
        const wchar_t* text;
    };
    // Fractions are cut off, not rounded, so 59.9 stays at 0:59. Seconds are padded to two digits
    // and minutes are not: 61 gives 1:01 and 600 gives 10:00.
    for (const Case c :
         {Case{125, L"2:05"}, Case{59.9f, L"0:59"}, Case{0, L"0:00"}, Case{600, L"10:00"}, Case{61, L"1:01"}})
    {
        time.set_seconds(c.seconds);
        EXPECT_EQ(time.text(), c.text) << c.seconds;
    }
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test
