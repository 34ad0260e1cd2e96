/*
 * Checks how particle settings files are read and how emitters age, give birth, move and draw.
 * Settings files are built byte by byte, written to a temporary folder and loaded back, while the
 * emitter tests fill their settings in memory. Time comes only from the seconds handed to update,
 * so ages and particle counts can be worked out by hand from steps of 0.01 s. Draw tests send the
 * particles through a Graphics to an image that notes mode and colour, and compare those with the
 * settings.
 */
#include "../../zest/graphics/RecordingImage.h"
#include "lumo/particles/ParticleEffects.h"
#include "lumo/particles/ParticleSettings.h"
#include "tavok/properties/TempFiles.h"
#include "zest/graphics/Graphics.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

using test::TempDir;
using test::write_file;

// A settings file laid out by hand, field by field.
class SettingsBytes
{
public:
    // Starts with 128 zero bytes, the one size the loader accepts, so a test sets just the fields
    // it looks at and the rest read as 0.
    SettingsBytes() : bytes_(128, '\0') {}
    // Writes the value lowest byte first, whatever the byte order of the host: 30 at offset 4
    // gives the bytes 1E 00 00 00. The offset is in bytes and is not checked, so it must be at
    // most 124.
    SettingsBytes& u32(std::size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return *this;
    }
    // The bit pattern is stored as it is, so NaN and infinity reach the file unchanged for the
    // refusal tests.
    SettingsBytes& f32(std::size_t at, float value) { return u32(at, std::bit_cast<uint32_t>(value)); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// White particles with a fixed life. A negative lifetime makes an emitter that never ends, and an
// emission of 0 makes one that ages without giving birth.
ParticleSettings emitting(int32_t per_second, float lifetime, float life)
{
    ParticleSettings s;
    s.emission = per_second;
    s.lifetime = lifetime;
    // Equal ends of the range leave nothing to chance, so a test can tell in which step a particle
    // dies.
    s.particle_life_min = s.particle_life_max = life;
    s.color_start = {1, 1, 1, 1};
    s.color_end = {1, 1, 1, 1};
    return s;
}

// Records the draw mode and colour of each image draw.
class ModeImage : public RecordingImage
{
public:
    ModeImage() : RecordingImage(200, 200) {}
    std::vector<int> modes;
    std::vector<Zest::Color> colors;
    // Both draw calls are recorded in the same way, so the tests don't depend on which of them
    // Graphics picks for a particle.
    void BltRotated(Zest::Image*, float, float, const Zest::Rect&, const Zest::Rect&, const Zest::Color& c,
                    int mode, double, float, float) override
    {
        modes.push_back(mode);
        colors.push_back(c);
    }
    void Blt(Zest::Image*, int, int, const Zest::Rect&, const Zest::Color& c, int mode) override
    {
        modes.push_back(mode);
        colors.push_back(c);
    }
};

TEST(ParticleSettingsFile, ReadsEachFieldIntoTheRecord)
{
    TempDir dir;
    SettingsBytes b;
    // Bit 17 and the low byte are set together, 0x200FF, to show that the flags come through whole
    // while the image pointer stays null.
    b.u32(0, (1u << 17) | 0xFF)
        .u32(4, 30)
        .f32(8, -1)
        .f32(12, 0.5f)
        .f32(16, 1.5f)
        .f32(20, 0.25f)
        .f32(24, 3.0f);
    b.u32(28, 0xFFFFFF01); // only the first byte counts
    // The values at 32, 36, 40 and 60 come out divided by 100: 100, 200, 300 and -50 become 1, 2,
    // 3 and -0.5. The sizes at 64 and 72 are taken as written.
    b.f32(32, 100).f32(36, 200).f32(40, 300).f32(60, -50).f32(64, 8).f32(72, 0.5f);
    // A colour is four floats in a row, so offset 100 is the fourth part of the start colour that
    // begins at 88, and 104 begins the end colour.
    b.f32(88, 0.25f).f32(100, 1).f32(104, 0.75f).f32(124, 0.125f);
    write_file(dir.path("fx.psi"), b.bytes());

    const ParticleSettings s = load_particle_settings(dir.path("fx.psi"));
    EXPECT_EQ(s.flags, (1u << 17) | 0xFF);
    EXPECT_EQ(s.image, nullptr);
    EXPECT_EQ(s.emission, 30);
    EXPECT_EQ(s.lifetime, -1);
    EXPECT_EQ(s.particle_life_max, 1.5f);
    EXPECT_EQ(s.spread, 3.0f);
    EXPECT_TRUE(s.relative);
    EXPECT_FLOAT_EQ(s.speed_min, 1);
    EXPECT_FLOAT_EQ(s.speed_max, 2);
    EXPECT_FLOAT_EQ(s.gravity_min, 3);
    EXPECT_FLOAT_EQ(s.tangential_accel_max, -0.5f);
    EXPECT_EQ(s.size_start, 8);
    EXPECT_EQ(s.size_var, 0.5f);
    EXPECT_EQ(s.color_start[0], 0.25f);
    EXPECT_EQ(s.color_start[3], 1);
    EXPECT_EQ(s.color_end[0], 0.75f);
    EXPECT_EQ(s.alpha_var, 0.125f);
}

// Each refusal must throw a runtime_error whose text begins with the file's path and names the
// fault, so that a user can tell which file to mend.
TEST(ParticleSettingsFile, RefusesCutLongAndNonNumericFilesNamingThem)
{
    TempDir dir;
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    // All zeros is a valid file, so each case below fails for its own fault alone.
    const std::string good = SettingsBytes().bytes();
    const Case cases[] = {
        {"cut.psi", good.substr(0, 127), "must be 128 bytes, the file has 127"},
        {"empty.psi", "", "the file has 0"},
        {"long.psi", good + "x", "the file has more"},
        {"nan.psi", SettingsBytes().f32(68, std::numeric_limits<float>::quiet_NaN()).bytes(),
         "field size_end at byte 68"},
        {"inf.psi", SettingsBytes().f32(8, std::numeric_limits<float>::infinity()).bytes(), "field lifetime"},
    };
    for (const Case& c : cases)
    {
        write_file(dir.path(c.name), c.bytes);
        // Caught by hand because the message is examined too. The failure added after the load is
        // reached only when nothing was thrown.
        try
        {
            load_particle_settings(dir.path(c.name));
            ADD_FAILURE() << c.name << " was read";
        }
        catch (const std::runtime_error& e)
        {
            const std::string message = e.what();
            // A search backwards from position 0 can match only at the very start, so this tests
            // for the prefix.
            EXPECT_EQ(message.rfind(dir.path(c.name) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
    // A file that is not there gives settings that emit nothing.
    EXPECT_EQ(load_particle_settings(dir.path("none.psi")).emission, 0);
}

TEST(ParticleSettingsFile, AFolderHoldsNoSettingsAndGivesZeros)
{
    // A skin node without "psi" names the data folder alone; a folder opens for reading here
    // but can't be read, as on a system where it does not open at all.
    TempDir dir;
    write_file(dir.path("Data/fx.psi"), SettingsBytes().u32(4, 30).bytes());
    // The last spelling differs from the folder on disk in case alone, and has to behave like the
    // others.
    for (const std::string& folder : {dir.path("Data/"), dir.path("Data"), dir.path("data/")})
    {
        SCOPED_TRACE(folder);
        ParticleSettings s;
        // Assigned inside the macro so that a throw is reported together with the folder named by
        // the trace.
        ASSERT_NO_THROW(s = load_particle_settings(folder));
        EXPECT_EQ(s.emission, 0);
        EXPECT_EQ(s.color_start[3], 0);
    }
    EXPECT_EQ(load_particle_settings(dir.path("data/fx.psi")).emission, 30) << "files in it still read";
}

TEST(ParticleEffects, StepsOfAHundredthWithTheRestKept)
{
    ParticleEffects effects;
    // No births, and a lifetime of 10 s that outlasts the 1.04 s run here, so the age shows just
    // the number of steps taken.
    ParticleEmitter* emitter = effects.add(emitting(0, 10, 1), nullptr, 0, 0);
    // Three whole steps fit into 0.035 s, and the remaining 0.005 s waits for the next call.
    effects.update(0.035f);
    EXPECT_NEAR(emitter->age(), 0.03f, 1e-5f);
    effects.update(0.006f); // with the kept 0.005 a fourth step
    EXPECT_NEAR(emitter->age(), 0.04f, 1e-5f);
    effects.update(5); // capped at one second
    // One second is 100 steps, so the age goes from 0.04 to 1.04. The tolerance is wider because
    // rounding adds up over the steps.
    EXPECT_NEAR(emitter->age(), 1.04f, 1e-4f);
}

TEST(ParticleEffects, EmissionCarriesItsResidue)
{
    ParticleEffects effects;
    // 30 per second is 0.3 of a particle per step. The sum runs 0.3, 0.6, 0.9, 1.2, so the first
    // birth comes in the fourth step; without the carried part none would ever come.
    ParticleEmitter* emitter = effects.add(emitting(30, -1, 10), nullptr, 0, 0);
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i)
    {
        effects.update(0.01f);
        counts.push_back(emitter->particle_count());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 1}));
}

TEST(ParticleEffects, PoolAndListHaveTheirCaps)
{
    ParticleEffects effects;
    // Two steps at this rate ask for 20,000 particles, and the pool must stop at its limit.
    ParticleEmitter* flood = effects.add(emitting(1000000, -1, 10), nullptr, 0, 0);
    effects.update(0.02f);
    EXPECT_EQ(flood->particle_count(), ParticleEmitter::max_particles);
    // Counts from 1 because the flooding emitter already holds one place.
    for (int i = 1; i < ParticleEffects::max_emitters; ++i)
        ASSERT_NE(effects.add(emitting(0, -1, 1), nullptr, 0, 0), nullptr);
    // A full list answers null and leaves the count as it was, so callers have to check what add
    // returns.
    EXPECT_EQ(effects.add(emitting(0, -1, 1), nullptr, 0, 0), nullptr);
    EXPECT_EQ(effects.count(), ParticleEffects::max_emitters);
    effects.remove(flood);
    EXPECT_FALSE(effects.contains(flood));
    EXPECT_EQ(effects.count(), ParticleEffects::max_emitters - 1);
}

TEST(ParticleEffects, ParticlesLiveTheirLifeAndFinishedEffectsGo)
{
    ParticleEffects effects;
    // One birth per step, each particle living 0.055 s. The second emitter gives no births and is
    // done after 0.02 s.
    ParticleEmitter* endless = effects.add(emitting(100, -1, 0.055f), nullptr, 0, 0);
    ParticleEmitter* last = effects.add(emitting(0, 0.02f, 1), nullptr, 0, 0);
    effects.update(0.01f); // one particle born
    effects.update(0.04f);
    EXPECT_EQ(endless->age(), ParticleEmitter::endless);
    // Particle 0 is the oldest. It was born in the first step and has aged through the four steps
    // after it.
    EXPECT_NEAR(endless->particle(0).age, 0.04f, 1e-6f);
    EXPECT_FALSE(effects.contains(last)); // stopped emitting with no particle

    // With false the living particles stay and only the births end, so the effect lasts until its
    // last particle dies.
    endless->stop(false);
    effects.update(0.01f); // the oldest is 0.05 old: still alive
    EXPECT_TRUE(effects.contains(endless));
    // Ten more steps take every remaining particle past 0.055 s. The empty emitter is then
    // removed, which leaves no effect alive.
    effects.update(0.1f);
    EXPECT_FALSE(effects.is_alive());
}

// The first emitter ends in its first step and the last one takes over its slot. The update has to
// visit that slot again, or the moved emitter would miss the step and stay at age 0.
TEST(ParticleEffects, TheMovedLastEmitterIsUpdatedInTheSameStep)
{
    ParticleEffects effects;
    effects.add(emitting(0, 0.005f, 1), nullptr, 0, 0);
    ParticleEmitter* moved = effects.add(emitting(0, 10, 1), nullptr, 0, 0);
    effects.update(0.01f);
    ASSERT_EQ(effects.count(), 1);
    EXPECT_NEAR(moved->age(), 0.01f, 1e-6f);
}

TEST(ParticleEmitter, FireAtAJumpDoesNotSmearAndMovesFollow)
{
    // 1000 per second gives exactly ten births in the single step below.
    ParticleEmitter emitter(emitting(1000, -1, 10));
    emitter.fire_at(0, 0);
    emitter.stop(false);
    // The emitter was last at (0, 0). Firing elsewhere must forget that place, or the births would
    // be strewn along the line between the two points.
    emitter.fire_at(100, 50);
    emitter.update(0.01f);
    ASSERT_EQ(emitter.particle_count(), 10);
    for (int i = 0; i < emitter.particle_count(); ++i)
    {
        // Births may scatter by up to 2 pixels on each axis; the small extra allows for rounding.
        EXPECT_NEAR(emitter.particle(i).position.x(), 100, 2.001f);
        EXPECT_NEAR(emitter.particle(i).position.y(), 50, 2.001f);
    }
    const math::Vector2<float> before = emitter.particle(3).position;
    // With true the living particles shift by the emitter's own movement, here from (100, 50) to
    // (110, 40), so by (10, -10). With false they stay where they are.
    emitter.move_to(110, 40, true);
    EXPECT_EQ(emitter.particle(3).position, before + math::Vector2<float>(10, -10));
    emitter.move_to(0, 0, false);
    EXPECT_EQ(emitter.particle(3).position, before + math::Vector2<float>(10, -10));
}

TEST(ParticleEmitter, BlendBitChoosesTheModeAndTheGraphicsIsRestored)
{
    ModeImage screen;
    RecordingImage dot(4, 4);
    Zest::Graphics g(&screen);
    ParticleEffects effects;
    ParticleSettings normal = emitting(100, -1, 10);
    // Only the first emitter carries the bit. The second keeps the default flags and has to draw
    // additively.
    normal.flags = ParticleSettings::normal_blend_bit;
    normal.color_start = normal.color_end = {1, 0.5f, 0, 1};
    effects.add(normal, &dot, 50, 50);
    effects.add(emitting(100, -1, 10), &dot, 50, 50);
    effects.update(0.01f);
    // The mode and colour set here are the state that must be found again after the draw.
    g.SetDrawMode(Zest::DRAWMODE_ADDITIVE);
    g.SetColor(Zest::Color(9, 9, 9));
    effects.draw(&g);
    ASSERT_EQ(screen.modes.size(), 2u);
    EXPECT_EQ(screen.modes[0], Zest::DRAWMODE_NORMAL);
    EXPECT_EQ(screen.modes[1], Zest::DRAWMODE_ADDITIVE);
    // Half of 255 is 127.5, which is cut to 127 and not rounded up.
    EXPECT_EQ(screen.colors[0], Zest::Color(255, 127, 0, 255));
    EXPECT_EQ(g.GetDrawMode(), Zest::DRAWMODE_ADDITIVE);
    EXPECT_EQ(g.GetColor(), Zest::Color(9, 9, 9));
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST(ParticleEmitter, ParticlesWithoutLifeOrWithRunawaySpeedsDrawSafely)
{
    ModeImage screen;
    RecordingImage dot(4, 4);
    Zest::Graphics g(&screen);
    // A life of 0 leaves no span over which to blend size, spin or colour, so the draw must not
    // depend on dividing by it.
    ParticleSettings lifeless = emitting(100, -1, 0);
    lifeless.spin_end = 1.0e30f;
    lifeless.spin_var = 1;
    ParticleSettings runaway = emitting(100, -1, 10);
    // Close to the largest float, so one step already moves a particle far beyond the range of an
    // int.
    runaway.speed_min = runaway.speed_max = 3.0e38f;
    ParticleEffects effects;
    effects.add(lifeless, &dot, 0, 0);
    effects.add(runaway, &dot, 0, 0);
    for (int i = 0; i < 3; ++i)
    {
        effects.update(0.01f);
        effects.draw(&g);
    }
    // Start and end colour are both white, so whatever the blend does, a recorded draw has to be
    // plain white.
    for (const Zest::Color& c : screen.colors)
        EXPECT_EQ(c, Zest::Color(255, 255, 255, 255));
}

} // namespace
} // namespace tavok::lumo
