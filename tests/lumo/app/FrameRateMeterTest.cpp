/*
 * Drives FrameRateMeter with a fake clock, so that each tick has an exact length and the expected
 * rates are plain arithmetic. Each test builds its meter after the fixture has installed the
 * clock, then alternates time and ticks.
 */
#include "lumo/app/FrameRateMeter.h"

#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace
{

class FrameRateMeterTest : public testing::Test
{
protected:
    // The platform is given a pointer to the member clock, so the destructor takes it back before
    // that member dies.
    FrameRateMeterTest() { platform::set_clock(&clock); }
    ~FrameRateMeterTest() override { platform::set_clock(nullptr); }

    // One tick of the application after ms of frame time.
    void tick(tavok::lumo::FrameRateMeter& meter, uint32_t ms)
    {
        clock.advance_ms(ms);
        meter.tick_done();
        meter.restart_frame();
    }

    platform::FakeClock clock{5000};
};

TEST_F(FrameRateMeterTest, RateIsMeasuredOverMoreThanHalfASecond)
{
    tavok::lumo::FrameRateMeter meter;
    EXPECT_EQ(meter.longest_frame_seconds(), 0.0f);
    for (int i = 0; i < 50; ++i)
        tick(meter, 10);
    EXPECT_EQ(meter.fps(), 0.0f) << "500 ms is not above half a second";
    tick(meter, 10);
    EXPECT_FLOAT_EQ(meter.fps(), 51 * 1000.0f / 510);
    // 26 ticks of 20 ms make 520 ms, the first multiple above 500.
    for (int i = 0; i < 26; ++i)
        tick(meter, 20);
    EXPECT_FLOAT_EQ(meter.fps(), 26 * 1000.0f / 520) << "counted again from the last measurement";
}

TEST_F(FrameRateMeterTest, LongestIntervalCoversTheCurrentTwoSecondWindow)
{
    tavok::lumo::FrameRateMeter meter;
    tick(meter, 10);
    tick(meter, 50);
    tick(meter, 10);
    EXPECT_FLOAT_EQ(meter.longest_frame_seconds(), 0.05f);

    tick(meter, 2500);
    EXPECT_FLOAT_EQ(meter.longest_frame_seconds(), 2.5f)
        << "the first tick after a silence opens a new window";
    tick(meter, 10);
    EXPECT_FLOAT_EQ(meter.longest_frame_seconds(), 2.5f);
    // With the tick before it this makes 202 * 10 = 2020 ms, enough to pass the two seconds and
    // drop the 2.5 s frame.
    for (int i = 0; i < 201; ++i)
        tick(meter, 10);
    EXPECT_FLOAT_EQ(meter.longest_frame_seconds(), 0.01f) << "the window renewed";
}

} // namespace
