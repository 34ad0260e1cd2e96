/*
 * Drives an application's sound calls on fake services with SDL's dummy audio driver and reads the
 * outcome back from its sound manager. The tests check how muting and the effects volume combine,
 * that a played sample takes up an instance slot, and that calls still succeed with sound turned
 * off. Each test makes its settings before Init and looks at the manager after it.
 */
#include "AppTestSupport.h"
#include "platform/ScratchFolder.h"
#include "zest/sound/DSoundManager.h"
#include "zest/sound/SoundInstance.h"

#include <cstdlib>

namespace
{

using app_test::AppFixture;
using app_test::TestApp;

class AppSoundTest : public AppFixture
{
protected:
    AppSoundTest() : app(app_test::FreshFolder("sound"))
    {
        // SDL reads this variable when audio is opened, so it has to be set before a test calls
        // Init.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The fake window never has the focus; its mute is not what these tests look at.
        app.autoMuteOnFocusLoss = false;
    }

    Zest::DSoundManager& Manager() { return static_cast<Zest::DSoundManager&>(*app.sound.Manager()); }

    TestApp app;
};

TEST_F(AppSoundTest, InitStartsTheSoundManagerAndMutingSilencesEffects)
{
    app.Init();
    ASSERT_NE(app.sound.Manager(), nullptr);
    EXPECT_TRUE(Manager().Initialized()) << "the dummy audio driver opens";
    EXPECT_DOUBLE_EQ(Manager().EffectsVolume(), 0.85);
    app.Mute(true);
    EXPECT_DOUBLE_EQ(Manager().EffectsVolume(), 0.0);
    // A volume set while muted stays silent but is remembered: 0.0 now, 0.5 after Unmute.
    app.SetSfxVolume(0.5);
    EXPECT_DOUBLE_EQ(Manager().EffectsVolume(), 0.0);
    app.Unmute(true);
    EXPECT_DOUBLE_EQ(Manager().EffectsVolume(), 0.5);
    app.SetMasterVolume(0.5);
    EXPECT_NEAR(app.GetMasterVolume(), 0.5, 1e-4);
}

TEST_F(AppSoundTest, PlaySampleStartsAnAutoReleasedInstance)
{
    app.Init();
    ScratchFolder folder;
    // Two seconds of 16-bit mono at 22,050 Hz: still playing when the test looks.
    const uint32_t size = 88200;
    const std::string data(size, '\x10');
    // RIFF stores its lengths with the least significant byte first.
    const auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    folder.write("beep.wav", "RIFF" + le32(size + 4) + "WAVEdata" + le32(size) + data);
    ASSERT_TRUE(Manager().LoadSound(9, folder.path("beep")));
    app.PlaySample(8); // not loaded: nothing happens
    app.PlaySampleWithPan(9, -300);
    // The playing instance holds one of the 32 slots.
    int free = 0;
    while (Zest::SoundInstance* instance = Manager().CreateInstance(9))
    {
        // Playing the instance keeps its slot busy, so the next CreateInstance must find another.
        // The loop ends at null after 32 - 1 = 31 turns.
        instance->Play(true, false);
        ++free;
    }
    EXPECT_EQ(free, 31);
}

TEST_F(AppSoundTest, WithoutSoundEveryCallSucceedsSilently)
{
    app.noSound = true;
    app.Init();
    ASSERT_NE(app.sound.Manager(), nullptr);
    EXPECT_FALSE(Manager().Initialized());
    EXPECT_TRUE(Manager().LoadSound(1, "data/sounds/anything"));
    app.PlaySample(1);
    app.PlaySampleWithPan(1, 500);
    EXPECT_DOUBLE_EQ(app.GetMasterVolume(), 1.0);
}

} // namespace
