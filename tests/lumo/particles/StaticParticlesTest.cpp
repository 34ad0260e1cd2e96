/*
 * Runs the particle widget with both sources of time: its own clock readings at each draw, and
 * seconds passed to calculate. A fake clock is installed for the length of each test, so elapsed
 * time changes only when a test advances it.
 */
#include "lumo/particles/StaticParticles.h"

#include "../../zest/graphics/RecordingImage.h"
#include "lumo/controls/Control_Impl_.h"
#include "platform/system/Clock.h"
#include "zest/graphics/Graphics.h"
#include "zest/widget/WidgetFlags.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

// Ten seconds outlasts every test here, so the emitter pointer stays valid.
ParticleSettings long_lived()
{
    ParticleSettings s;
    s.lifetime = 10;
    return s;
}

struct StaticParticlesTest : ::testing::Test
{
    StaticParticlesTest() { platform::set_clock(&clock); }
    // The clock is a member of the fixture, so it must be uninstalled before it is destroyed.
    ~StaticParticlesTest() override { platform::set_clock(nullptr); }

    platform::FakeClock clock{1000};
    RecordingImage screen{100, 100};
    Zest::Graphics g{&screen};
};

TEST_F(StaticParticlesTest, SelfTimedDrawsAdvanceOnlyAfterFiveMilliseconds)
{
    StaticParticles particles;
    particles.set_self_timed(true);
    ParticleEmitter* emitter = particles.add_emitter(nullptr, long_lived(), 0, 0);
    ASSERT_TRUE(particles.has_emitter(emitter));
    const float start = emitter->age();

    clock.advance_ms(5);
    particles.on_draw(&g); // not more than 5 ms: nothing, the time keeps counting
    EXPECT_EQ(emitter->age(), start);
    clock.advance_ms(2);
    particles.on_draw(&g); // 7 ms: runs 0.007 s, that is no whole step yet
    clock.advance_ms(500);
    // 0.1 + 0.007 = 0.107 s, which holds ten whole steps of 0.01 s.
    particles.on_draw(&g); // capped at 0.1 s: with the kept 0.007, 10 steps
    EXPECT_NEAR(emitter->age(), 0.10f, 1e-4f);
}

TEST_F(StaticParticlesTest, LetsTheMouseThroughAndDeletesFinishedEffects)
{
    StaticParticles particles;
    EXPECT_EQ(particles.impl()->mWidgetFlagsMod.remove, static_cast<uint32_t>(Zest::WidgetFlag_AllowMouse));
    ParticleSettings once;
    once.lifetime = 0.01f;
    ParticleEmitter* emitter = particles.add_emitter(nullptr, once, 0, 0);
    // Two steps pass the lifetime of 0.01 s with no particle alive, so the emitter is deleted. Its
    // pointer is then used only for the lookup.
    particles.calculate(0.02f);
    EXPECT_FALSE(particles.has_emitter(emitter));
    particles.add_emitter(nullptr, long_lived(), 0, 0);
    particles.clear();
    EXPECT_FALSE(particles.effects().is_alive());
}

} // namespace
} // namespace tavok::lumo
